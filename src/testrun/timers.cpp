// SPDX-License-Identifier: MIT
// The clock and the countdown of the time limit; both timers tick once a second, also while a
// modal box is up.
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QStatusBar>
#include <QTime>

#include "app/mainwindow.h"

void TForm1::Timer1Timer()
{
    const QLocale locale;
    setPanel(0, LongTimeText(QTime::currentTime()));
    setPanel(1, locale.toString(QDate::currentDate(), QLocale::ShortFormat));
    if (StatusBar1)
        StatusBar1->repaint();
}

void TForm1::Timer2Timer()
{
    brimlow::PoolState& s = *st;
    if (s.TimeOver || s.NoLimit || !s.Started)
        return;
    if (s.MinutesLeft == 0 && s.SecondsLeft <= 30)
        Label1->setText(QString::asprintf("The test end's: %d sec.", s.SecondsLeft - 1));
    if (s.MinutesLeft == 0 && s.SecondsLeft == 0) {
        // Set first: the ticks that arrive while the boxes below are up must do nothing.
        s.TimeOver = true;
        Label1->setText(QStringLiteral("The test is over Time out."));
        dialogs().informationBox(this, QStringLiteral("The time is over. Test end."));
        auswertungClick();
        Label1->clear();
        return;
    }
    if (s.SecondsLeft == 0) {
        // The panel keeps its text on the tick that rolls the minute over.
        --s.MinutesLeft;
        s.SecondsLeft = 59;
    } else {
        --s.SecondsLeft;
        setPanel(2, QString::asprintf("%d:%2d Min", s.MinutesLeft, s.SecondsLeft));
    }
}
