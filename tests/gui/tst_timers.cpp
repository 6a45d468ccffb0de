// SPDX-License-Identifier: MIT
// The clock, the countdown of the time limit and its time-out, also inside a modal box.
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QTime>
#include <QTimer>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

#include "app/mainwindow.h"
#include "support/controls.h"
#include "testrun/testrun.h"
#include "widgets/spinedit.h"
#include <QStatusBar>
#include <QPushButton>
#include "support/fakedialogs.h"
#include "testrun/windows/optiondialog.h"
#include "testrun/windows/wronganswers.h"

namespace {

// The text the fake dialogs record for the time-out box: the box's kind, a colon, then its
// message. The tests count or compare it in the recorded list.
const QString TimeOverBox = QStringLiteral("information: The time is over. Test end.");

// A pool of two questions, the first answered right: the evaluation gives 50.00 per cent.
void setHalfRightPool(TForm1& f)
{
    // Question 1's right answer is answer 1 and question 2's is answer 2. Only question 1 is
    // answered, with answer 1, so 1 of 2 is right. That gives the "50.00%" the time-out's
    // evaluation shows.
    brimlow::PoolState& s = f.state();
    s.QuestionCount = 2;
    s.Questions[1].Right[1] = 1;
    s.Questions[2].Right[2] = 1;
    s.Answers[1].Answered = 1;
    s.Answers[1].Chosen[1] = 1;
}

// Start with m minutes typed into the option dialog.
void startLimit(FakeDialogs::Script& script, TForm1& f, int m)
{
    // Types the minutes and then rejects the dialog. The "1:00" of the first countdown row shows
    // that the field is read even when the dialog is rejected.
    script.onExec = [m](QDialog& d) {
        static_cast<Toption&>(d).SpinEdit1->setText(QString::number(m));
        d.reject();
        return 0;
    };
    f.StartClick();
    // Clears the hook so that a later Start in the same test does not run it again with the old
    // minutes.
    script.onExec = nullptr;
}

// Calls the countdown handler directly and synchronously, with no event loop involved; a count of
// 0 does nothing.
void tick(TForm1& f, int times)
{
    for (int i = 0; i < times; ++i)
        f.Timer2Timer();
}

} // namespace

class TestTimers : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void countdown_data();
    void countdown();
    void timeOutRunsTheEvaluationOnce();
    void newStartCountsAgain();
    void idleCountdown_data();
    void idleCountdown();
    void tickInsideAModalBox();
    void clock_data();
    void clock();
    void timersDriveTheHandlers();

private:
    // Shared by the test and the fake dialogs: it records each box shown and each caption, and
    // runs the onExec and duringBox hooks.
    FakeDialogs::Script script;
    std::unique_ptr<TForm1> form;
};

void TestTimers::init()
{
    // The C locale keeps texts such as "50.00%" the same on every machine. clock() changes the
    // default, and cleanup() puts it back.
    QLocale::setDefault(QLocale::c());
    // The script is reset before the form is built. This keeps boxes recorded by an earlier test
    // out of this one.
    script = {};
    // The fake dialogs get the address of the script member, so the form must be destroyed before
    // the script; cleanup() resets the form first.
    form = std::make_unique<TForm1>(std::make_unique<FakeDialogs>(&script));
    // Ticks come from the tests alone.
    ctl<QTimer>(*form, "Timer1")->stop();
    ctl<QTimer>(*form, "Timer2")->stop();
    form->show();
    // The pool is filled after the form is built and shown, so the time-out's evaluation works on
    // these two questions.
    setHalfRightPool(*form);
}

void TestTimers::cleanup()
{
    form.reset();
    QLocale::setDefault(QLocale::c());
}

void TestTimers::countdown_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("panel2");
    QTest::addColumn<QString>("label1");
    QTest::addColumn<bool>("timedOut");

    // An empty expected text means Label1 shows no warning.
    const QString none;
    // Start sets the count to m-1 minutes and 59 seconds and shows "m:00". Each tick takes one
    // second off and shows "minutes:seconds Min", with the seconds padded by a space to two
    // places. For example, tick 1 of 1 min gives 0:59-1 = "0:58", and tick 50 gives "0: 9".
    QTest::newRow("1 min, no tick") << 1 << 0 << "1:00" << none << false;
    QTest::newRow("1 min, tick 1") << 1 << 1 << "0:58 Min" << none << false;
    QTest::newRow("1 min, tick 29") << 1 << 29 << "0:30 Min" << none << false;
    // The warning comes only in the last minute, once the seconds fall below 30; tick 89 of 2 min
    // still shows 0:30 without it.
    QTest::newRow("1 min, tick 30") << 1 << 30 << "0:29 Min"
                                    << "The test end's: 29 sec." << false;
    QTest::newRow("1 min, tick 50") << 1 << 50 << "0: 9 Min"
                                    << "The test end's: 9 sec." << false;
    QTest::newRow("1 min, tick 59") << 1 << 59 << "0: 0 Min"
                                    << "The test end's: 0 sec." << false;
    // At tick 60 the count is already at 0:00. The time-out then fires: the warning is cleared,
    // the panel keeps "0: 0 Min", and the box is shown once.
    QTest::newRow("1 min, tick 60") << 1 << 60 << "0: 0 Min" << none << true;
    QTest::newRow("2 min, tick 1") << 2 << 1 << "1:58 Min" << none << false;
    QTest::newRow("2 min, tick 54") << 2 << 54 << "1: 5 Min" << none << false;
    QTest::newRow("2 min, tick 59") << 2 << 59 << "1: 0 Min" << none << false;
    // With seconds at 0 and minutes left, the tick moves the minute down and sets the seconds back
    // to 59 without redrawing the panel. The next tick shows 0:58.
    QTest::newRow("2 min, tick 60 rolls the minute") << 2 << 60 << "1: 0 Min" << none << false;
    QTest::newRow("2 min, tick 61") << 2 << 61 << "0:58 Min" << none << false;
    QTest::newRow("2 min, tick 89") << 2 << 89 << "0:30 Min" << none << false;
    QTest::newRow("2 min, tick 90") << 2 << 90 << "0:29 Min"
                                    << "The test end's: 29 sec." << false;
    QTest::newRow("2 min, tick 119") << 2 << 119 << "0: 0 Min"
                                     << "The test end's: 0 sec." << false;
    QTest::newRow("2 min, tick 120") << 2 << 120 << "0: 0 Min" << none << true;
    // A negative limit counts on below zero and never ends.
    QTest::newRow("-5 min, tick 121") << -5 << 121 << "-8:58 Min" << none << false;
    // The lowest limit the dialog takes: the count goes below the 32-bit range after a minute.
    QTest::newRow("lowest limit, tick 61") << -2147483647 << 61 << "-2147483649:58 Min" << none << false;
}

void TestTimers::countdown()
{
    QFETCH(int, minutes);
    QFETCH(int, ticks);
    QFETCH(QString, panel2);
    QFETCH(QString, label1);
    QFETCH(bool, timedOut);

    startLimit(script, *form, minutes);
    tick(*form, ticks);

    QCOMPARE(form->panelText(StatusPanel::TimeLeft), panel2);
    QCOMPARE(ctl<QLabel>(*form, "Label1")->text(), label1);
    QCOMPARE(form->state().TimeOver, timedOut);
    // The time-out box appears exactly once on a time-out and never before one.
    QCOMPARE(script.shown.count(TimeOverBox), timedOut ? 1 : 0);
}

void TestTimers::timeOutRunsTheEvaluationOnce()
{
    startLimit(script, *form, 1);
    // After 59 ticks the count stands at 0:00, so the next tick is the one that times out.
    tick(*form, 59);
    QString labelDuringBox;
    // Runs while a box is open. This captures Label1 between the time-out text being set and its
    // clearing after the boxes.
    script.duringBox = [&] { labelDuringBox = ctl<QLabel>(*form, "Label1")->text(); };

    form->Timer2Timer();

    QCOMPARE(labelDuringBox, QStringLiteral("The test is over Time out."));
    QCOMPARE(script.captions, QStringList{QString()}); // the application's name
    // The time-out box comes first, then the result box of the evaluation it runs.
    QCOMPARE(script.shown, (QStringList{TimeOverBox, QStringLiteral("message: Your result are 50.00%")}));
    QCOMPARE(form->panelText(StatusPanel::Result), QStringLiteral("1 from 2 are right --> 50.00%"));
    QVERIFY(form->wrongAnswerWindow()->isVisible());
    QVERIFY(ctl<QLabel>(*form, "Label1")->text().isEmpty());

    // Later ticks change nothing; the test itself goes on.
    const QStringList shown = script.shown;
    tick(*form, 200);
    QCOMPARE(script.shown, shown);
    QCOMPARE(form->panelText(StatusPanel::TimeLeft), QStringLiteral("0: 0 Min"));
    QVERIFY(ctl<QLabel>(*form, "Label1")->text().isEmpty());
    // The count stays at 0:00 after the time-out instead of going below zero.
    QCOMPARE(form->state().MinutesLeft, 0);
    QCOMPARE(form->state().SecondsLeft, 0);
    QVERIFY(form->state().TimeOver);
    QVERIFY(form->state().Started);
}

void TestTimers::newStartCountsAgain()
{
    startLimit(script, *form, 1);
    tick(*form, 60);
    QVERIFY(form->state().TimeOver);

    // This time the dialog is accepted with the field's value set, and the field is found by its
    // object name.
    script.onExec = [](QDialog& option) {
        option.findChild<TSpinEdit*>(QStringLiteral("SpinEdit1"))->setValue(2);
        return QDialog::Accepted;
    };
    form->StartClick();
    QCOMPARE(form->panelText(StatusPanel::TimeLeft), QStringLiteral("2:00"));
    QVERIFY(!form->state().TimeOver);

    tick(*form, 1);
    QCOMPARE(form->panelText(StatusPanel::TimeLeft), QStringLiteral("1:58 Min"));
    // 1 + 119 = 120 ticks uses up the two minutes. The recorded list is not cleared between
    // starts, so it now holds the box twice.
    tick(*form, 119);
    QCOMPARE(script.shown.count(TimeOverBox), 2);
}

void TestTimers::idleCountdown_data()
{
    // Each row sets just one of the three states that should keep the countdown from running.
    QTest::addColumn<bool>("started");
    QTest::addColumn<bool>("noLimit");
    QTest::addColumn<bool>("timeOver");
    QTest::newRow("no limit") << true << true << false;
    QTest::newRow("not started") << false << false << false;
    QTest::newRow("time over") << true << false << true;
}

void TestTimers::idleCountdown()
{
    QFETCH(bool, started);
    QFETCH(bool, noLimit);
    QFETCH(bool, timeOver);
    brimlow::PoolState& s = form->state();
    s.Started = started;
    s.NoLimit = noLimit;
    s.TimeOver = timeOver;
    s.MinutesLeft = 0;
    s.SecondsLeft = 10; // any countdown tick would write the warning
    // A marker text: it is still there after 200 ticks only if no tick wrote the panel.
    form->setPanel(StatusPanel::TimeLeft, QStringLiteral("No limit"));

    tick(*form, 200);

    QCOMPARE(form->panelText(StatusPanel::TimeLeft), QStringLiteral("No limit"));
    QVERIFY(ctl<QLabel>(*form, "Label1")->text().isEmpty());
    QVERIFY(script.shown.isEmpty());
    // The seconds left untouched prove no tick counted, not just that nothing was drawn.
    QCOMPARE(s.SecondsLeft, 10);
}

// Ticks arrive inside any modal box's loop, so the time-out can end a test while a box waits.
void TestTimers::tickInsideAModalBox()
{
    startLimit(script, *form, 1);
    tick(*form, 59);

    bool tickedInsideBox = false;
    // A real message box that bypasses the fake dialogs, so its own event loop runs.
    QMessageBox box(QMessageBox::Information, QStringLiteral("brimlow"), QStringLiteral("Waiting"),
                    QMessageBox::Ok, form.get());
    // Both zero-delay callbacks are queued before exec(), so they run only once the box's loop is
    // spinning. The second closes the active modal widget, which ends exec().
    QTimer::singleShot(0, form.get(), [&] {
        tickedInsideBox = QApplication::activeModalWidget() == &box;
        form->Timer2Timer();
    });
    QTimer::singleShot(0, form.get(), [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    box.exec();

    // Proves the tick ran while this box was the active modal widget.
    QVERIFY(tickedInsideBox);
    QVERIFY(form->state().TimeOver);
    QCOMPARE(script.shown, (QStringList{TimeOverBox, QStringLiteral("message: Your result are 50.00%")}));
    QVERIFY(form->wrongAnswerWindow()->isVisible());
}

void TestTimers::clock_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("timeFormat");
    QTest::addColumn<QString>("dateFormat");
    // As a user of each locale reads them, with no time zone after the time.
    QTest::newRow("C") << "C" << "HH:mm:ss" << "d MMM yyyy";
    QTest::newRow("German") << "de_DE" << "HH:mm:ss" << "dd.MM.yy";
    QTest::newRow("US English") << "en_US" << "h:mm:ss AP" << "M/d/yy";
}

// Long time and short date of the user's locale (the C locale spells them unlike German or US English).
void TestTimers::clock()
{
    QFETCH(QString, locale);
    QFETCH(QString, timeFormat);
    QFETCH(QString, dateFormat);
    const QLocale loc = locale == QLatin1String("C") ? QLocale::c() : QLocale(locale);
    // The form's clock reads the default locale, so each row sets it before the tick.
    QLocale::setDefault(loc);

    // The tick is bracketed by two readings of the clock; the form's text must match one of them.
    const QDateTime before = QDateTime::currentDateTime();
    form->Timer1Timer();
    const QDateTime after = QDateTime::currentDateTime();

    // The second may turn during the tick.
    const QString time = form->panelText(StatusPanel::Clock);
    const QString date = form->panelText(StatusPanel::Date);
    // The expected texts come from each row's explicit formats, formatted in that row's locale.
    const QStringList times{loc.toString(before.time(), timeFormat), loc.toString(after.time(), timeFormat)};
    const QStringList dates{loc.toString(before.date(), dateFormat), loc.toString(after.date(), dateFormat)};
    // On failure, the message prints the text the form actually showed.
    QVERIFY2(times.contains(time), qPrintable(time));
    QVERIFY2(dates.contains(date), qPrintable(date));
}

// The real timers reach the handlers (a zero interval lets the event loop fire them at once).
void TestTimers::timersDriveTheHandlers()
{
    startLimit(script, *form, 1);
    ctl<QTimer>(*form, "Timer1")->start(0);
    ctl<QTimer>(*form, "Timer2")->start(0);
    // The loop is bounded at 1000 passes, so a handler that never fires fails the check instead of
    // hanging. It stops once the clock has text and the countdown has moved off Start's "1:00".
    for (int i = 0;
         i < 1000 && (form->panelText(StatusPanel::Clock).isEmpty() || form->panelText(StatusPanel::TimeLeft) == QStringLiteral("1:00")); ++i)
        QCoreApplication::processEvents();
    QVERIFY(!form->panelText(StatusPanel::Clock).isEmpty());
    // Only a countdown tick writes the " Min" suffix; Start wrote "1:00".
    QVERIFY(form->panelText(StatusPanel::TimeLeft).endsWith(QStringLiteral(" Min")));
}

// Runs each private slot as a test, with init() before and cleanup() after each, once per data row
// where a _data slot exists.
QTEST_MAIN(TestTimers)
#include "tst_timers.moc"
