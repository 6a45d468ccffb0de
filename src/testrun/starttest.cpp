// SPDX-License-Identifier: MIT
#include <QDateTime>
#include <QTime>

#include "random/rengine.h"
#include "testrun/testrun.h"
#include "testrun/testview.h"
#include "testrun/displaytext.h"

void TestRun::StartClick()
{
    const Notify notify(*this);
    brimlow::PoolState& s = *st;
    // Cleared before the dialog: a test without a limit counts down while the dialog is open.
    s.NoLimit = false;
    if (s.QuestionCount == 0 && !s.Started) {
        box(BoxKind::Error, tr("Please Open database first"));
        return;
    }
    {
        // The dialog's Random box switches the order at once; however it ends, its closing decides
        // ShowInterim.
        const StartOptions option = view.askStartOptions([this](bool on) { view.setRandomOrder(on); },
                                                         [this](bool on) { st->ShowInterim = on; });
        const int m = option.minutes;
        limitMinutes = m;
        if (m != 0) {
            s.NoLimit = false;
            s.MinutesLeft = std::int64_t{m} - 1;
            s.SecondsLeft = 59;
            view.setPanel(StatusPanel::TimeLeft, QString::number(m) + QStringLiteral(":00"));
        } else {
            view.setPanel(StatusPanel::TimeLeft, tr("No limit"));
            s.NoLimit = true;
        }
        // An unticked box leaves testing mode on; only Open clears it.
        if (option.testingMode)
            s.TestingMode = true;
        const bool certaintyWasAsked = askCertainty;
        askCertainty = option.certainty;
        studyMode = option.studyMode && !option.testingMode;
        if (askCertainty)
            showCertaintyOf(s.CurQuestion);
        else if (certaintyWasAsked)
            view.showCertainty(false);
    }
    s.TimeOver = false;
    s.Started = true;
    newTest();
    startedAtMs = QDateTime::currentMSecsSinceEpoch();
    view.setButtonVisible(QuestionButton::Interim, s.ShowInterim);
    view.setPanel(StatusPanel::StartTime, tr("Test started at: %1").arg(LongTimeText(QTime::currentTime())));
    if (view.randomOrder())
        chanceClick();
}

void TestRun::chanceClick()
{
    brimlow::PoolState& s = *st;
    if (s.QuestionCount == 0)
        return;
    brimlow::TRandomEngine engine;
    engine.SetMin(1);
    engine.SetMax(s.QuestionCount);
    engine.FUnique = true;
    // Mended: never past the table's end, whatever the engine yields.
    for (int i = 1; i <= brimlow::MaxQuestions; ++i) {
        s.Order[i] = engine.Next();
        if (engine.Remaining() == 0)
            break;
    }
}
