// SPDX-License-Identifier: MIT
// The countdown of the time limit; it ticks once a second, also while a modal box is up.
#include "testrun/testrun.h"
#include "testrun/testview.h"

namespace {

QString timeLeftText(std::int64_t minutes, int seconds)
{
    return TestRun::tr("%1:%2 Min").arg(static_cast<long long>(minutes)).arg(seconds, 2);
}

QString endingText(int seconds)
{
    return TestRun::tr("The test end's: %1 sec.").arg(seconds);
}

} // namespace

void TestRun::Timer2Timer()
{
    brimlow::PoolState& s = *st;
    if (s.TimeOver || s.NoLimit || !s.Started)
        return;
    if (s.MinutesLeft == 0 && s.SecondsLeft <= 30)
        view.setLabel(TestLabel::Countdown, endingText(s.SecondsLeft - 1));
    if (s.MinutesLeft == 0 && s.SecondsLeft == 0) {
        // Set first: the ticks that arrive while the boxes below are up must do nothing.
        s.TimeOver = true;
        view.setLabel(TestLabel::Countdown, tr("The test is over Time out."));
        box(BoxKind::Information, tr("The time is over. Test end."));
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
        view.setPanel(StatusPanel::TimeLeft, timeLeftText(s.MinutesLeft, s.SecondsLeft));
    }
}

void TestRun::restoreCountdown()
{
    const brimlow::PoolState& s = *st;
    if (s.NoLimit) {
        view.setPanel(StatusPanel::TimeLeft, tr("No limit"));
    } else if (s.SecondsLeft != 59) {
        view.setPanel(StatusPanel::TimeLeft, timeLeftText(s.MinutesLeft, s.SecondsLeft));
    } else if (s.MinutesLeft == std::int64_t{limitMinutes} - 1) {
        view.setPanel(StatusPanel::TimeLeft, QString::number(limitMinutes) + QStringLiteral(":00")); // no tick yet
    } else {
        view.setPanel(StatusPanel::TimeLeft, timeLeftText(s.MinutesLeft + 1, 0)); // the minute just rolled over
    }
    const bool ending = !s.NoLimit && !s.TimeOver && s.MinutesLeft == 0 && s.SecondsLeft < 30;
    view.setLabel(TestLabel::Countdown, ending ? endingText(s.SecondsLeft) : QString());
}
