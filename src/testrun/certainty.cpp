// SPDX-License-Identifier: MIT
// How sure the learner is of each answer, and study mode's verdict on moving on.
#include "pool/questiontext.h"
#include "pool/scoring.h"
#include "testrun/displaytext.h"
#include "testrun/testrun.h"
#include "testrun/testview.h"

// Notify is built only after the checks, so an ignored click or a repeat of the level already
// stored never reaches it.
void TestRun::certaintyClick(brimlow::Certainty c)
{
    if (!askCertainty || !st->isLoadedQuestion(st->CurQuestion) || certainties[st->CurQuestion] == c)
        return; // what the test itself put on show
    const Notify notify(*this);
    certainties[st->CurQuestion] = c;
}

brimlow::Certainty TestRun::certainty(int question) const
{
    // Any number that isLoadedQuestion rejects yields NotAsked without indexing certainties, so
    // callers need not check the range first.
    return st->isLoadedQuestion(question) ? certainties[question] : brimlow::Certainty::NotAsked;
}

bool TestRun::studyModeOn() const
{
    // The study flag alone is not enough: testing mode switches study notes off whatever the flag
    // says.
    return studyMode && !st->TestingMode;
}

void TestRun::showCertaintyOf(int question)
{
    if (!askCertainty)
        return;
    // With no loaded question, or neither answer group on show, the control is hidden and reset to
    // NotAsked, so the level of the question left does not linger.
    const bool shown = st->isLoadedQuestion(question) && (radiosShown || checksShown);
    view.showCertainty(shown);
    view.setCertainty(shown ? certainties[question] : brimlow::Certainty::NotAsked);
}

void TestRun::studyNote(int left)
{
    if (!studyModeOn())
        return;
    // An empty, hidden note clears an earlier one when the question left is still current, is not
    // loaded or was not answered.
    if (left == st->CurQuestion || !st->isLoadedQuestion(left) || st->Answers[left].Answered == 0) {
        view.showStudyNote({}, false);
        return;
    }
    const brimlow::dbrec& q = st->Questions[left];
    const bool right = brimlow::IsAnsweredRight(*st, left);
    // simplified() trims the right letters and collapses their inner whitespace runs to single
    // spaces.
    QString text = right ? tr("Question %1: right.").arg(left)
                         : tr("Question %1: wrong. The right answer: %2")
                               .arg(left)
                               .arg(QString::fromStdString(brimlow::RightLetters(q)).simplified());
    // The remark goes on its own line, with its CR LF breaks turned into LF and the ends trimmed.
    if (!q.Remark.empty())
        text += QLatin1Char('\n') + toDisplayText(QString::fromStdString(q.Remark)).trimmed();
    view.showStudyNote(text, right);
}
