// SPDX-License-Identifier: MIT
// A test cut off by a crash or a power cut: what is saved of it, and continuing it.
#include <QDateTime>
#include <QFileInfo>
#include <QTime>

#include "testrun/displaytext.h"
#include "testrun/resumefile.h"
#include "testrun/testrun.h"
#include "testrun/testview.h"

bool TestRun::resumable() const
{
    // A retake holds part of its file, which a restart could not rebuild; an evaluated test is over.
    return st->Started && st->QuestionCount > 0 && !evaluation && kind == brimlow::PoolKind::Whole &&
           !path.isEmpty() && !poolHash.isEmpty();
}

brimlow::ResumeState TestRun::resumeState() const
{
    const brimlow::PoolState& s = *st;
    std::vector<bool> flagged;
    for (int k = 1; s.isLoadedQuestion(k); ++k)
        flagged.push_back(flags[k]);
    brimlow::ResumeOptions options;
    options.limitMinutes = limitMinutes;
    options.randomOrder = view.randomOrder();
    options.certainty = askCertainty;
    options.studyMode = studyMode;
    brimlow::ResumeState r =
        brimlow::captureResume(s, flagged, options, QFileInfo(path).absoluteFilePath(), poolHash);
    if (startedAtMs != 0)
        r.startedAt = QDateTime::fromMSecsSinceEpoch(startedAtMs, Qt::UTC);
    if (askCertainty) {
        for (int k = 1; s.isLoadedQuestion(k); ++k)
            r.certainties.push_back(static_cast<std::uint8_t>(certainties[k]));
    }

    if (s.isLoadedQuestion(s.CurQuestion) && s.RightMarks >= 2 && checksShown) {
        brimlow::ResumeAnswer& a = r.answers[static_cast<std::size_t>(s.CurQuestion - 1)];
        for (int j = 1; j <= brimlow::MaxAnswerMarks; ++j) {
            const bool ticked = checkTicks[static_cast<std::size_t>(j - 1)];
            a.chosen[static_cast<std::size_t>(j - 1)] = ticked;
            a.answered = a.answered || ticked;
        }
    }
    return r;
}

bool TestRun::resumeTest(const brimlow::ResumeState& r)
{
    const Notify notify(*this);
    brimlow::PoolState& s = *st;
    if (r.questionCount != s.QuestionCount)
        return false;
    // The switch first: turning it on reshuffles, and the saved order then replaces that shuffle.
    view.setRandomOrder(r.options.randomOrder);
    std::vector<bool> flagged;
    if (!brimlow::applyResume(r, s, flagged))
        return false;
    flags.fill(false);
    for (int k = 1; s.isLoadedQuestion(k); ++k)
        flags[k] = flagged[static_cast<std::size_t>(k - 1)];
    // A file from before certainties were kept resumes as a test that does not ask for them.
    askCertainty = r.options.certainty;
    studyMode = r.options.studyMode && !r.options.testingMode;
    certainties.fill(brimlow::Certainty::NotAsked);
    for (int k = 1;
         askCertainty && s.isLoadedQuestion(k) && static_cast<std::size_t>(k) <= r.certainties.size(); ++k)
        certainties[k] = static_cast<brimlow::Certainty>(r.certainties[static_cast<std::size_t>(k - 1)]);
    newTest();
    limitMinutes = r.options.limitMinutes;
    const QDateTime started = r.startedAt.isValid() ? r.startedAt : QDateTime::currentDateTimeUtc();
    startedAtMs = started.toMSecsSinceEpoch();

    // What Start, the moves, the checks and the ticks so far have put on show.
    restoreCountdown();
    view.setButtonVisible(QuestionButton::Interim, s.ShowInterim);
    view.setPanel(StatusPanel::StartTime, tr("Test started at: %1").arg(LongTimeText(started.toLocalTime().time())));
    view.setLabel(TestLabel::Progress, view.randomOrder() && s.Progress > 0
                                           ? tr("You have answer %1 question").arg(s.Progress)
                                           : QString());
    view.setLabel(TestLabel::WrongAnswers, s.WrongCount > 0 ? tr("%1 wrong answers").arg(s.WrongCount) : QString());
    // Only Next shows the Solution button, and only Next counts Progress up.
    view.setButtonVisible(QuestionButton::Solution, !s.TestingMode && s.Progress > 0);
    view.setRemarkHighlighted(false);
    if (s.isLoadedQuestion(s.CurQuestion)) {
        view.setQuestionRange(1, s.QuestionCount);
        hidingStep();
        writeSpinFromMove();
        ShowQuestion();
    }
    return true;
}
