// SPDX-License-Identifier: MIT
// The ticks of the question on show and the answers they store.
#include "pool/questiontext.h"
#include "testrun/testrun.h"
#include "testrun/testview.h"

namespace {

std::size_t slot(int answer)
{
    return static_cast<std::size_t>(answer - 1);
}

// Stores `ticks` as the answer to question k.
void storeTicks(brimlow::PoolState& s, int k, const AnswerTicks& ticks)
{
    brimlow::TAnswerRec& a = s.Answers[k];
    a.Chosen.fill(0);
    a.Answered = 1;
    for (int j = 1; j <= 8; ++j)
        if (ticks[slot(j)])
            a.Chosen[j] = 1;
}

} // namespace

AnswerTicks& TestRun::ticksOf(AnswerGroup group)
{
    return group == AnswerGroup::Radios ? radioTicks : checkTicks;
}

const AnswerTicks& TestRun::ticks(AnswerGroup group) const
{
    return group == AnswerGroup::Radios ? radioTicks : checkTicks;
}

bool TestRun::answerGroupShown(AnswerGroup group) const
{
    return group == AnswerGroup::Radios ? radiosShown : group == AnswerGroup::Checks && checksShown;
}

void TestRun::hideAnswerGroups()
{
    radiosShown = false;
    checksShown = false;
    view.hideAnswerGroups();
    if (askCertainty)
        view.showCertainty(false);
}

void TestRun::ShowAnswerControls()
{
    radioTicks.fill(false);
    checkTicks.fill(false);
    view.setTicks(AnswerGroup::Radios, radioTicks);
    view.setTicks(AnswerGroup::Checks, checkTicks);

    const brimlow::dbrec* q = st->currentQuestion();
    if (!q)
        return;
    int marks = 0;
    for (int j = 1; j <= brimlow::MaxAnswerMarks; ++j)
        marks += q->Right[j] == 1 ? 1 : 0;
    st->RightMarks = static_cast<std::uint8_t>(marks);

    if (marks == 1) {
        radiosShown = true;
        view.showAnswerGroup(AnswerGroup::Radios, q->AnswerCount);
    } else if (marks >= 2) {
        checksShown = true;
        view.showAnswerGroup(AnswerGroup::Checks, q->AnswerCount);
    }
}

// Turns radio button `answer` on, the others off, and stores the answer as a click would.
void TestRun::tickRadio(int answer)
{
    if (radioTicks[slot(answer)])
        return; // already on: nothing toggles
    radioTicks.fill(false);
    radioTicks[slot(answer)] = true;
    view.setTicks(AnswerGroup::Radios, radioTicks);
    rb_aClick();
}

void TestRun::RestoreAnswers()
{
    if (!st->isLoadedQuestion(st->CurQuestion))
        return;
    const brimlow::TAnswerRec& a = st->Answers[st->CurQuestion];
    if (a.Answered == 0)
        return;
    for (int j = 1; j <= 8; ++j) {
        // Ticking a radio button stores the answer, which rewrites this record as the loop goes.
        if (a.Chosen[j] != 1)
            continue;
        if (st->RightMarks == 1) {
            tickRadio(j);
        } else {
            checkTicks[slot(j)] = true;
            view.setTicks(AnswerGroup::Checks, checkTicks);
        }
    }
}

void TestRun::answerToggled(AnswerGroup group, int answer, bool on)
{
    if (group == AnswerGroup::None || answer < 1 || answer > 8)
        return;
    AnswerTicks& t = ticksOf(group);
    if (t[slot(answer)] == on)
        return; // what the test itself put on show
    t[slot(answer)] = on;
    if (group == AnswerGroup::Radios && on)
        rb_aClick();
}

void TestRun::rb_aClick()
{
    const Notify notify(*this);
    if (!st->isLoadedQuestion(st->CurQuestion))
        return;
    storeTicks(*st, st->CurQuestion, radioTicks);
}

void TestRun::StoreCheckAnswers()
{
    if (!st->isLoadedQuestion(st->CurQuestion) || st->RightMarks == 1)
        return;
    storeTicks(*st, st->CurQuestion, checkTicks);
}

void TestRun::checkClick()
{
    const Notify notify(*this);
}

QStringList answerDescriptions(const brimlow::dbrec& q)
{
    QStringList out;
    int j = 0;
    for (const std::string& line : brimlow::SplitQuestion(q).answerLines) {
        QString text = QString::fromStdString(brimlow::AnswerContent(line)).trimmed();
        const QString label = QChar(u'A' + j++) + QStringLiteral(":");
        if (text.startsWith(label))
            text = text.mid(label.size()).trimmed();
        out << text;
    }
    return out;
}
