// SPDX-License-Identifier: MIT
// The answer controls of the question on show and the answers they store.
#include <QCheckBox>
#include <QRadioButton>

#include "testrun/answercontrols.h"
#include "testrun/testrun.h"
#include "testrun/testview.h"

void TestRun::ShowAnswerControls()
{
    AnswerControls& controls = view.answerControls();
    controls.clearTicks();

    const brimlow::dbrec* q = st->currentQuestion();
    if (!q)
        return;
    int marks = 0;
    for (int j = 1; j <= brimlow::MaxAnswerMarks; ++j)
        marks += q->Right[j] == 1 ? 1 : 0;
    st->RightMarks = static_cast<std::uint8_t>(marks);

    if (marks == 1)
        controls.showRadios(q->AnswerCount);
    else if (marks >= 2)
        controls.showChecks(q->AnswerCount);
}

void TestRun::RestoreAnswers()
{
    if (!st->isLoadedQuestion(st->CurQuestion))
        return;
    const brimlow::TAnswerRec& a = st->Answers[st->CurQuestion];
    if (a.Answered == 0)
        return;
    AnswerControls& controls = view.answerControls();
    for (int j = 1; j <= 8; ++j) {
        // Checking a radio button runs rb_aClick, which rewrites this record as the loop goes.
        if (a.Chosen[j] != 1)
            continue;
        if (st->RightMarks == 1)
            controls.radio(j)->setChecked(true);
        else
            controls.check(j)->setChecked(true);
    }
}

namespace {

// Stores the ticks of one group as the answer to question k.
template <typename Control>
void storeTicks(brimlow::PoolState& s, int k, Control* (AnswerControls::*control)(int) const,
                const AnswerControls& controls)
{
    brimlow::TAnswerRec& a = s.Answers[k];
    a.Chosen.fill(0);
    a.Answered = 1;
    for (int j = 1; j <= 8; ++j)
        if ((controls.*control)(j)->isChecked())
            a.Chosen[j] = 1;
}

} // namespace

void TestRun::rb_aClick()
{
    const Notify notify(*this);
    if (!st->isLoadedQuestion(st->CurQuestion))
        return;
    storeTicks(*st, st->CurQuestion, &AnswerControls::radio, view.answerControls());
}

void TestRun::StoreCheckAnswers()
{
    if (!st->isLoadedQuestion(st->CurQuestion) || st->RightMarks == 1)
        return;
    storeTicks(*st, st->CurQuestion, &AnswerControls::check, view.answerControls());
}

void TestRun::checkClick()
{
    const Notify notify(*this);
}
