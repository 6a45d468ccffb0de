// SPDX-License-Identifier: MIT
// The countdown of the time limit and its time-out, also while a box is up.
#include <QLocale>
#include <QtTest>
#include <memory>

#include "support/faketestview.h"

namespace {

// The fake view records each box as its kind, a colon and its text.
const QString TimeOverBox = QStringLiteral("information: The time is over. Test end.");

// A pool of two questions, the first answered right: the evaluation gives 50.00 per cent.
void setHalfRightPool(brimlow::PoolState& s)
{
    // Arrays count from 1: question 1 is right at answer 1 and question 2 at answer 2; only
    // question 1 is answered, with answer 1.
    s.QuestionCount = 2;
    s.Questions[1].Right[1] = 1;
    s.Questions[2].Right[2] = 1;
    s.Answers[1].Answered = 1;
    s.Answers[1].Chosen[1] = 1;
}

} // namespace

// init and cleanup run around every test slot, so each gets a fresh fixture with the half-right
// pool.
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
    void timeOutWhileABoxIsUp();

private:
    // Start with m minutes given in the option dialog.
    void startLimit(int m)
    {
        FakeTestView::Options o;
        o.minutes = m;
        fx->start(o);
    }
    void tick(int times)
    {
        // Each call is one timer tick, which the countdown counts as one second.
        for (int i = 0; i < times; ++i)
            fx->run.Timer2Timer();
    }

    // Held by pointer so init can build a new one for each test and cleanup can destroy it before
    // the locale is reset.
    std::unique_ptr<FakeTestFixture> fx;
};

void TestTimers::init()
{
    // The default locale is set to C before each test and again after it, so every test starts
    // from the same default.
    QLocale::setDefault(QLocale::c());
    fx = std::make_unique<FakeTestFixture>();
    setHalfRightPool(fx->s());
}

void TestTimers::cleanup()
{
    fx.reset();
    QLocale::setDefault(QLocale::c());
}

void TestTimers::countdown_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("ticks");
    // panel2 is the TimeLeft panel; label1 is the warning label, which stays empty while 30
    // seconds or more remain.
    QTest::addColumn<QString>("panel2");
    QTest::addColumn<QString>("label1");
    QTest::addColumn<bool>("timedOut");

    const QString none;
    QTest::newRow("1 min, no tick") << 1 << 0 << "1:00" << none << false;
    // Start leaves 0 minutes and 59 seconds, so the first tick already shows 58.
    QTest::newRow("1 min, tick 1") << 1 << 1 << "0:58 Min" << none << false;
    QTest::newRow("1 min, tick 29") << 1 << 29 << "0:30 Min" << none << false;
    QTest::newRow("1 min, tick 30") << 1 << 30 << "0:29 Min"
                                    << "The test end's: 29 sec." << false;
    // Seconds below ten are padded with a space, as in "0: 9".
    QTest::newRow("1 min, tick 50") << 1 << 50 << "0: 9 Min"
                                    << "The test end's: 9 sec." << false;
    QTest::newRow("1 min, tick 59") << 1 << 59 << "0: 0 Min"
                                    << "The test end's: 0 sec." << false;
    // The tick after 0:00 ends the test, clears the warning and brings up the time-out box.
    QTest::newRow("1 min, tick 60") << 1 << 60 << "0: 0 Min" << none << true;
    QTest::newRow("2 min, tick 1") << 2 << 1 << "1:58 Min" << none << false;
    QTest::newRow("2 min, tick 54") << 2 << 54 << "1: 5 Min" << none << false;
    QTest::newRow("2 min, tick 59") << 2 << 59 << "1: 0 Min" << none << false;
    // From 1:00 this tick rolls to 0 minutes and 59 seconds without writing the panel, so it still
    // shows "1: 0"; the next tick shows 0:58.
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

    startLimit(minutes);
    tick(ticks);

    QCOMPARE(fx->view.panel(StatusPanel::TimeLeft), panel2);
    QCOMPARE(fx->view.countdown, label1);
    QCOMPARE(fx->s().TimeOver, timedOut);
    QCOMPARE(fx->view.shown.count(TimeOverBox), timedOut ? 1 : 0);
}

void TestTimers::timeOutRunsTheEvaluationOnce()
{
    startLimit(1);
    // Leaves 0 minutes and 0 seconds, so the next tick is the time-out.
    tick(59);
    QString labelDuringBox;
    // Catches the label while the time-out box is up; afterwards the label is empty.
    fx->view.duringBox = [&] { labelDuringBox = fx->view.countdown; };

    fx->run.Timer2Timer();

    QCOMPARE(labelDuringBox, QStringLiteral("The test is over Time out."));
    QCOMPARE(fx->view.captions, QStringList{QString()}); // the application's name
    QCOMPARE(fx->view.shown, (QStringList{TimeOverBox, QStringLiteral("message: Your result are 50.00%")}));
    QCOMPARE(fx->view.panel(StatusPanel::Result), QStringLiteral("1 from 2 are right --> 50.00%"));
    QVERIFY(fx->view.wrongAnswersShown);
    QVERIFY(fx->view.countdown.isEmpty());

    // Later ticks change nothing; the test itself goes on.
    const QStringList shown = fx->view.shown;
    // With TimeOver set, the further ticks add no box and leave the panel and the counts at zero.
    tick(200);
    QCOMPARE(fx->view.shown, shown);
    QCOMPARE(fx->view.panel(StatusPanel::TimeLeft), QStringLiteral("0: 0 Min"));
    QVERIFY(fx->view.countdown.isEmpty());
    QCOMPARE(fx->s().MinutesLeft, 0);
    QCOMPARE(fx->s().SecondsLeft, 0);
    QVERIFY(fx->s().TimeOver);
    QVERIFY(fx->s().Started);
}

void TestTimers::newStartCountsAgain()
{
    startLimit(1);
    tick(60);
    QVERIFY(fx->s().TimeOver);

    startLimit(2);
    QCOMPARE(fx->view.panel(StatusPanel::TimeLeft), QStringLiteral("2:00"));
    QVERIFY(!fx->s().TimeOver);

    tick(1);
    QCOMPARE(fx->view.panel(StatusPanel::TimeLeft), QStringLiteral("1:58 Min"));
    // One plus 119 ticks use up the two minutes, so the second time-out box joins the first.
    tick(119);
    QCOMPARE(fx->view.shown.count(TimeOverBox), 2);
}

void TestTimers::idleCountdown_data()
{
    QTest::addColumn<bool>("started");
    QTest::addColumn<bool>("noLimit");
    QTest::addColumn<bool>("timeOver");
    // Each row gives one reason for the countdown to stand still: no limit, no started test, or
    // time already over.
    QTest::newRow("no limit") << true << true << false;
    QTest::newRow("not started") << false << false << false;
    QTest::newRow("time over") << true << false << true;
}

void TestTimers::idleCountdown()
{
    QFETCH(bool, started);
    QFETCH(bool, noLimit);
    QFETCH(bool, timeOver);
    brimlow::PoolState& s = fx->s();
    s.Started = started;
    s.NoLimit = noLimit;
    s.TimeOver = timeOver;
    s.MinutesLeft = 0;
    s.SecondsLeft = 10; // any countdown tick would write the warning
    fx->view.setPanel(StatusPanel::TimeLeft, QStringLiteral("No limit"));

    tick(200);

    QCOMPARE(fx->view.panel(StatusPanel::TimeLeft), QStringLiteral("No limit"));
    QVERIFY(fx->view.countdown.isEmpty());
    QVERIFY(fx->view.shown.isEmpty());
    // None of the 200 ticks took a second off.
    QCOMPARE(s.SecondsLeft, 10);
}

// Ticks arrive while any box is up, so the time-out can end a test while a box waits.
void TestTimers::timeOutWhileABoxIsUp()
{
    startLimit(1);
    // One tick is left before the time-out.
    tick(59);
    // Brings question 1 on show so the remark click has a question to ask about.
    fx->run.nextClick();
    // The last tick comes while the remark box waits, so the time-out and the result boxes follow
    // it.
    fx->view.duringBox = [&] { fx->run.Timer2Timer(); };

    fx->run.remarkClick();

    QVERIFY(fx->s().TimeOver);
    QCOMPARE(fx->view.shown, (QStringList{QStringLiteral("message: No remark for this question available"),
                                          TimeOverBox, QStringLiteral("message: Your result are 50.00%")}));
    QVERIFY(fx->view.wrongAnswersShown);
}

QTEST_GUILESS_MAIN(TestTimers)
#include "tst_timers.moc"
