// SPDX-License-Identifier: MIT
// The countdown of the time limit; it ticks once a second, also while a modal box is up.
#include "testrun/testrun.h"
#include "testrun/testview.h"
#include "widgets/dialogs.h"

void TestRun::Timer2Timer()
{
    brimlow::PoolState& s = *st;
    if (s.TimeOver || s.NoLimit || !s.Started)
        return;
    if (s.MinutesLeft == 0 && s.SecondsLeft <= 30)
        view.setLabel(TestLabel::Countdown, tr("The test end's: %1 sec.").arg(s.SecondsLeft - 1));
    if (s.MinutesLeft == 0 && s.SecondsLeft == 0) {
        // Set first: the ticks that arrive while the boxes below are up must do nothing.
        s.TimeOver = true;
        view.setLabel(TestLabel::Countdown, tr("The test is over Time out."));
        view.dialogs().informationBox(view.boxParent(), tr("The time is over. Test end."));
        auswertungClick();
        view.setLabel(TestLabel::Countdown, {});
        return;
    }
    if (s.SecondsLeft == 0) {
        // The panel keeps its text on the tick that rolls the minute over.
        --s.MinutesLeft;
        s.SecondsLeft = 59;
    } else {
        --s.SecondsLeft;
        view.setPanel(StatusPanel::TimeLeft,
                      tr("%1:%2 Min").arg(static_cast<long long>(s.MinutesLeft)).arg(static_cast<int>(s.SecondsLeft), 2));
    }
}
