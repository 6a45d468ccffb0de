// SPDX-License-Identifier: MIT
#include <QCheckBox>
#include <QLocale>
#include <QPushButton>
#include <QTime>

#include "app/mainwindow.h"
#include "widgets/spinedit.h"
#include "random/rengine.h"
#include "testrun/optiondialog.h"

void TForm1::StartClick()
{
    brimlow::PoolState& s = *st;
    // Cleared before the dialog: a test without a limit counts down while the dialog is open.
    s.NoLimit = false;
    if (s.QuestionCount == 0 && !s.Started) {
        dialogs().errorBox(this, QStringLiteral("Please Open database first"));
        return;
    }
    {
        Toption option(this);
        dialogs().exec(option);
        // However the dialog ended, its closing decides ShowInterim.
        option.FormClose();
        const int m = option.minutes();
        if (m != 0) {
            s.NoLimit = false;
            s.MinutesLeft = m - 1;
            s.SecondsLeft = 59;
            setPanel(2, QString::number(m) + QStringLiteral(":00"));
        } else {
            setPanel(2, QStringLiteral("No limit"));
            s.NoLimit = true;
        }
        // An unticked box leaves testing mode on; only Open clears it.
        if (option.testingmode->isChecked())
            s.TestingMode = true;
    }
    s.TimeOver = false;
    s.Started = true;
    zwischen->setVisible(s.ShowInterim);
    setPanel(4, QStringLiteral("Test started at: %1").arg(LongTimeText(QTime::currentTime())));
    if (RandomOrder())
        chanceClick();
}

void TForm1::chanceClick()
{
    brimlow::PoolState& s = *st;
    if (s.QuestionCount == 0)
        return;
    brimlow::TRandomEngine engine;
    engine.SetMin(1);
    engine.SetMax(s.QuestionCount);
    engine.FUnique = true;
    // Never past the table's end, whatever the engine yields.
    for (int i = 1; i <= brimlow::MaxQuestions; ++i) {
        s.Order[i] = engine.Next();
        if (engine.Remaining() == 0)
            break;
    }
}
