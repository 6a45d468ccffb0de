// SPDX-License-Identifier: MIT
// Flags: questions the learner marks to come back to.
#include "testrun/testrun.h"
#include "testrun/testview.h"

bool TestRun::isFlagged(int question) const
{
    return st->isLoadedQuestion(question) && flags[question];
}

void TestRun::flagClick(bool on)
{
    const Notify notify(*this);
    if (!st->isLoadedQuestion(st->CurQuestion)) {
        view.setFlagShown(false);
        return;
    }
    flags[st->CurQuestion] = on;
    view.setFlagShown(on);
}

void TestRun::jumpTo(int question)
{
    // Through the spin field, so the jump stores the ticks and shows the question as a typed
    // number does.
    view.writeQuestionNumber(question);
}

void TestRun::nextFlaggedClick()
{
    for (int k = st->CurQuestion + 1; st->isLoadedQuestion(k); ++k) {
        if (flags[k]) {
            jumpTo(k);
            return;
        }
    }
}

void TestRun::previousFlaggedClick()
{
    for (int k = st->CurQuestion - 1; st->isLoadedQuestion(k); --k) {
        if (flags[k]) {
            jumpTo(k);
            return;
        }
    }
}
