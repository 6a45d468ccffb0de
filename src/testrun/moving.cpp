// SPDX-License-Identifier: MIT
#include "testrun/displaytext.h"
#include "testrun/testrun.h"
#include "testrun/testview.h"

void TestRun::hidingStep()
{
    view.setButtonVisible(QuestionButton::Remark, false);
    hideAnswerGroups();
    view.setButtonVisible(QuestionButton::Picture, false);
    view.setFlagShown(false);
}

void TestRun::ShowQuestion()
{
    const brimlow::dbrec* q = st->currentQuestion();
    if (!q)
        return;
    if (!q->Picture.empty())
        view.setButtonVisible(QuestionButton::Picture, true);
    ShowAnswerControls();
    view.setAnswerDescriptions(answerDescriptions(*q));
    RestoreAnswers();
    showCertaintyOf(st->CurQuestion);
    view.setFlagShown(flags[st->CurQuestion]);
    view.setPanel(StatusPanel::Question, tr("Question %1 of %2").arg(st->CurQuestion).arg(st->QuestionCount));
    view.setQuestionText(toDisplayText(QString::fromStdString(q->Text)));
}

// Next and Previous write the new number into the field; its change handler then runs inside the write.
void TestRun::writeSpinFromMove()
{
    writingSpin = true;
    view.writeQuestionNumber(st->CurQuestion);
    writingSpin = false;
}

bool TestRun::moveAllowed()
{
    view.setQuestionRange(1, st->QuestionCount);
    hidingStep();
    if (!st->Started) {
        box(BoxKind::Error, PleaseStartTestFirst());
        return false;
    }
    return true;
}

void TestRun::nextClick()
{
    const Notify notify(*this);
    brimlow::PoolState& s = *st;
    view.setRemarkHighlighted(false);
    // The end is where the walk really is: the question number, or the place in the random order.
    const bool random = view.randomOrder();
    const bool atEnd = random ? s.OrderPos >= s.QuestionCount : s.CurQuestion >= s.QuestionCount;
    if (atEnd) {
        box(BoxKind::Message, tr("End of Database"));
        return;
    }
    if (!s.TestingMode)
        view.setButtonVisible(QuestionButton::Solution, true);
    if (!moveAllowed())
        return;
    StoreCheckAnswers();
    const int left = s.CurQuestion;
    if (random) {
        if (s.OrderPos == s.Progress)
            ++s.Progress;
        ++s.OrderPos;
        s.CurQuestion = s.Order[s.OrderPos];
        view.setLabel(TestLabel::Progress, tr("You have answer %1 question").arg(s.Progress));
    } else {
        ++s.CurQuestion;
        ++s.Progress;
    }
    if (!s.isLoadedQuestion(s.CurQuestion))
        s.CurQuestion = 0;
    writeSpinFromMove();
    ShowQuestion();
    ++s.StepCount;
    studyNote(left);
}

void TestRun::previewClick()
{
    const Notify notify(*this);
    brimlow::PoolState& s = *st;
    const bool random = view.randomOrder();
    if (random ? s.OrderPos <= 1 : s.CurQuestion <= 1)
        return;
    if (!moveAllowed())
        return;
    StoreCheckAnswers();
    const int left = s.CurQuestion;
    if (random) {
        --s.OrderPos;
        s.CurQuestion = s.OrderPos <= s.QuestionCount ? s.Order[s.OrderPos] : 0;
    } else {
        --s.CurQuestion;
    }
    if (!s.isLoadedQuestion(s.CurQuestion))
        s.CurQuestion = 0;
    writeSpinFromMove();
    ShowQuestion();
    --s.StepCount;
    studyNote(left);
}

void TestRun::SpinEdit1Change(bool byUser)
{
    const Notify notify(*this);
    (void)byUser; // what counts is whether Next or Previous is writing
    brimlow::PoolState& s = *st;
    view.setRemarkHighlighted(false);
    hidingStep();
    // Mended: a jump keeps the ticks of the question being left, as Next and Previous do. Inside their own
    // write CurQuestion already names the new question while the boxes still show the old one.
    if (!writingSpin && s.Started)
        StoreCheckAnswers();
    const int left = s.CurQuestion;
    const int v = view.questionNumber();
    s.CurQuestion = s.isLoadedQuestion(v) ? v : 0;
    if (!s.Started) {
        box(BoxKind::Error, PleaseStartTestFirst());
        return;
    }
    if (s.CurQuestion != 0)
        ShowQuestion();
    // Next and Previous give their own verdict once the move is complete.
    if (!writingSpin)
        studyNote(left);
}
