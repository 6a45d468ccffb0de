// SPDX-License-Identifier: MIT
// Start and what its option dialog leaves behind.
#include <QtTest>
#include <algorithm>

#include "support/faketestview.h"

namespace {

// Options with only the minutes set; every other field keeps the fixture's default.
FakeTestView::Options limit(int m)
{
    FakeTestView::Options o;
    o.minutes = m;
    return o;
}

} // namespace

class TestStart : public QObject {
    Q_OBJECT
private slots:
    void noPool();
    void minutes_data();
    void minutes();
    void noLimitClearedBeforeDialog();
    void testingModePersists();
    void interimButton_data();
    void interimButton();
    void randomBox_data();
    void randomBox();
    void startChangesNothingElse();
};

void TestStart::noPool()
{
    FakeTestFixture fx;
    fx.view.setPanel(StatusPanel::TimeLeft, QStringLiteral("Time Left")); // as the window opens
    fx.s().NoLimit = true;
    // Start without a pool fails at once: an error box, no option dialog, and Started stays false.
    fx.run.StartClick();
    QCOMPARE(fx.view.shown, QStringList(QStringLiteral("error: Please Open database first")));
    QCOMPARE(fx.view.optionDialogs, 0);
    // NoLimit is cleared even on this failing path, while the time panel keeps its text and the
    // start time stays empty.
    QVERIFY(!fx.s().NoLimit);
    QVERIFY(!fx.s().Started);
    QCOMPARE(fx.view.panel(StatusPanel::TimeLeft), QStringLiteral("Time Left"));
    QCOMPARE(fx.view.panel(StatusPanel::StartTime), QString());
}

void TestStart::minutes_data()
{
    QTest::addColumn<int>("given");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<bool>("noLimit");
    QTest::addColumn<int>("minutesLeft");
    QTest::newRow("1") << 1 << "1:00" << false << 0;
    // Start shows "15:00" but stores 14 minutes and 59 seconds, so every row with a limit expects
    // one minute less than given.
    QTest::newRow("15") << 15 << "15:00" << false << 14;
    // Zero means no limit: MinutesLeft becomes 0 and SecondsLeft keeps its old value.
    QTest::newRow("0") << 0 << "No limit" << true << 0;
    QTest::newRow("negative") << -5 << "-5:00" << false << -6;
    QTest::newRow("32-bit max") << 2147483647 << "2147483647:00" << false << 2147483646;
    // One minute less than the lowest given value is the lowest int, written as -2147483647 - 1
    // because the literal 2147483648 does not fit an int.
    QTest::newRow("lowest") << -2147483647 << "-2147483647:00" << false << -2147483647 - 1;
}

void TestStart::minutes()
{
    QFETCH(int, given);
    QFETCH(QString, panel);
    QFETCH(bool, noLimit);
    QFETCH(int, minutesLeft);
    FakeTestFixture fx;
    fx.load({QStringLiteral("A")});
    // Leftovers of an earlier test, so the checks show which values Start resets and which it
    // keeps.
    fx.s().MinutesLeft = 0;
    fx.s().SecondsLeft = 12;
    fx.s().TimeOver = true;
    fx.start(limit(given));
    const brimlow::PoolState& s = fx.s();
    QCOMPARE(fx.view.panel(StatusPanel::TimeLeft), panel);
    QCOMPARE(s.NoLimit, noLimit);
    QCOMPARE(s.MinutesLeft, std::int64_t{minutesLeft});
    QCOMPARE(int(s.SecondsLeft), noLimit ? 12 : 59);
    QVERIFY(s.Started);
    QVERIFY(!s.TimeOver);
    QVERIFY(fx.view.panel(StatusPanel::StartTime).startsWith(QStringLiteral("Test started at: ")));
    // "Test started at: " has 17 characters, so the panel must hold a time after it.
    QVERIFY(fx.view.panel(StatusPanel::StartTime).size() > 17);
    QVERIFY(fx.view.shown.isEmpty());
}

// A test without a limit counts down again while the dialog of a second Start is open.
void TestStart::noLimitClearedBeforeDialog()
{
    FakeTestFixture fx;
    fx.load({QStringLiteral("A")});
    fx.start();
    QVERIFY(fx.s().NoLimit);
    // Starts true so the test fails if whileOpen is never called.
    bool duringDialog = true;
    FakeTestView::Options o;
    o.whileOpen = [&] { duringDialog = fx.s().NoLimit; };
    fx.start(o);
    QVERIFY(!duringDialog);
    // After the dialog closes, this Start again has no limit and sets NoLimit once more.
    QVERIFY(fx.s().NoLimit);
}

// Set by a ticked box, kept by an unticked one, cleared by Open (also a cancelled one).
void TestStart::testingModePersists()
{
    FakeTestFixture fx;
    fx.load(QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    FakeTestView::Options testing;
    testing.testingMode = true;
    fx.start(testing);
    QVERIFY(fx.s().TestingMode);
    // The second Start leaves the box unticked, which keeps testing mode instead of clearing it.
    fx.start();
    QVERIFY(fx.s().TestingMode);
    fx.run.nextClick();
    // In testing mode the Solution button is not offered.
    QVERIFY(!fx.view.button(QuestionButton::Solution));
    // An empty path stands for a cancelled Open; it returns false and still clears testing mode.
    QVERIFY(!fx.open(QString())); // cancelled
    QVERIFY(!fx.s().TestingMode);
}

void TestStart::interimButton_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("shown");
    // The steps are split at ", "; an empty string gives no clicks, so the box stays ticked as the
    // dialog opens it.
    QTest::newRow("left ticked") << "" << true;
    QTest::newRow("unticked") << "untick" << false;
    QTest::newRow("unticked and ticked again") << "untick, tick" << true;
}

void TestStart::interimButton()
{
    QFETCH(QString, how);
    QFETCH(bool, shown);
    FakeTestFixture fx;
    fx.load({QStringLiteral("A")});
    FakeTestView::Options o;
    QList<bool> followed;
    o.clicks = [&](FakeTestView::OptionBoxes& dialog) {
        for (const QString& step : how.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
            dialog.setInterim(step == QLatin1String("tick"));
            // Records ShowInterim right after each click to show the state follows the box at
            // once, not only after the dialog closes.
            followed << fx.s().ShowInterim;
        }
    };
    fx.start(o);
    QCOMPARE(fx.s().ShowInterim, shown);
    QCOMPARE(fx.view.button(QuestionButton::Interim), shown);
    // Each click on the box already tells the test.
    for (int i = 0; i < followed.size(); ++i)
        QCOMPARE(followed[i], i % 2 == 1);
}

void TestStart::randomBox_data()
{
    QTest::addColumn<bool>("randomBefore");
    QTest::addColumn<int>("clicks"); // clicks on the dialog's Random box
    QTest::addColumn<bool>("randomAfter");
    QTest::newRow("off, left alone") << false << 0 << false;
    QTest::newRow("off, ticked") << false << 1 << true;
    QTest::newRow("off, ticked and unticked") << false << 2 << false;
    QTest::newRow("on, left alone") << true << 0 << true;
    QTest::newRow("on, ticked") << true << 1 << true;
    QTest::newRow("on, ticked and unticked") << true << 2 << false;
}

// The window's switch follows the dialog's box at each click that changes it; every change, and a
// Start in random order, builds an order.
void TestStart::randomBox()
{
    QFETCH(bool, randomBefore);
    QFETCH(int, clicks);
    QFETCH(bool, randomAfter);
    FakeTestFixture fx;
    fx.load({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    fx.view.setRandomOrder(randomBefore);
    // Zeroed so that a nonzero Order[1] shows an order was built during this Start.
    fx.s().Order.fill(0);
    QList<bool> followed;
    FakeTestView::Options o;
    o.clicks = [&](FakeTestView::OptionBoxes& dialog) {
        for (int i = 0; i < clicks; ++i) {
            dialog.clickRandom();
            followed << fx.view.randomOrder();
        }
        // The dialog's box starts unticked whatever the window's switch is, so the first click
        // ticks it and a second unticks it.
        QVERIFY(!dialog.random || clicks == 1);
    };
    fx.start(o);
    QCOMPARE(fx.view.randomOrder(), randomAfter);
    if (clicks >= 1)
        QCOMPARE(followed.first(), true);
    const bool built = fx.s().Order[1] != 0;
    // Ticking on an already set switch changes nothing and so builds nothing, but Start does.
    QCOMPARE(built, randomAfter || (!randomBefore && clicks >= 1) || (randomBefore && clicks == 2));
    if (built) {
        // Order is one-based; sorted, its first three entries must be 1, 2 and 3, a permutation of
        // the questions.
        QList<int> order = {fx.s().Order[1], fx.s().Order[2], fx.s().Order[3]};
        std::sort(order.begin(), order.end());
        QCOMPARE(order, QList<int>({1, 2, 3}));
    }
}

void TestStart::startChangesNothingElse()
{
    FakeTestFixture fx;
    fx.load({QStringLiteral("A"), QStringLiteral("BC"), QStringLiteral("C")});
    fx.start();
    fx.run.nextClick();
    fx.view.tick(QStringLiteral("A"));
    fx.run.nextClick();
    // B is ticked on question 2 but no next click follows, so it is on show and not yet stored.
    fx.view.tick(QStringLiteral("B"));
    // A count that no Start of this pool sets, so a reset by Start would show.
    fx.s().WrongCount = 4;
    const brimlow::PoolState& s = fx.s();
    const int cur = s.CurQuestion, progress = s.Progress, pos = s.OrderPos, steps = s.StepCount;
    const QString memo = fx.view.questionText;
    fx.start(limit(3));
    QCOMPARE(s.CurQuestion, cur);
    QCOMPARE(s.Progress, progress);
    QCOMPARE(s.OrderPos, pos);
    QCOMPARE(s.StepCount, steps);
    QCOMPARE(s.WrongCount, 4);
    QCOMPARE(fx.view.questionText, memo);
    QCOMPARE(fx.stored(1), QStringLiteral("A"));
    QCOMPARE(fx.view.ticks(), QStringLiteral("B")); // unstored ticks stay on show
    QCOMPARE(fx.stored(2), QStringLiteral("-"));
    // Only the time panel takes the new limit of 3 minutes.
    QCOMPARE(fx.view.panel(StatusPanel::TimeLeft), QStringLiteral("3:00"));
}

QTEST_GUILESS_MAIN(TestStart)
#include "tst_starttest.moc"
