// SPDX-License-Identifier: MIT
// Next, Previous and the spin field: the walks in both orders, the answers kept on the way, and the
// numbers that lie outside the pool.
#include <QtTest>
#include <algorithm>

#include "support/faketestview.h"

namespace {

// Walks nextClick, previewClick and the fake view's typeNumber and stepNumber on the spin field
// through sequential and random tests, checking CurQuestion, OrderPos, StepCount, Progress, stored
// answers and the boxes shown. Radio ticks are stored at once and check-box ticks when the
// question is left, so several slots tick, move, then read both stored(k) and the ticks on show.
// Numbers outside 1 to QuestionCount, moves before Start, a second pool and leftover counters form
// the edge cases. These two strings are the box texts expected, as the fake view logs them.
const QString endOfDatabase = QStringLiteral("message: End of Database");
// Errors carry an "error: " prefix and boxes "message: ", so a move before Start is told apart
// from the end of the pool.
const QString startFirst = QStringLiteral("error: Please start test first");

// Question 1 has one right letter and shows radios; questions 2 and 3 have two and show check
// boxes.
QStringList three()
{
    return {QStringLiteral("A"), QStringLiteral("AC"), QStringLiteral("BD")};
}

} // namespace

class TestMoving : public QObject {
    Q_OBJECT
private slots:
    void sequentialWalk();
    void randomWalk();
    void nextWithoutTest_data();
    void nextWithoutTest();
    void previousAtTheStart_data();
    void previousAtTheStart();
    void lastQuestionNext();
    void previousLeavesLabelAndSolution();
    void ticksKeptAcrossMoves();
    void spinJumpKeepsTicks();
    void moveWriteDoesNotStoreForNewQuestion();
    void spinBeforeStart();
    void oldTicksStayWithTheOldPool();
    void spinAfterStart();
    void outsideThePool_data();
    void outsideThePool();
    void nextStopsAtTheRealEnd();
    void randomNextAfterDrift();
    void stepCountRunsOnAcrossPools();
    void pictureButton();
};

// Next, Next, Previous, Next in the first test of the run.
void TestMoving::sequentialWalk()
{
    FakeTestFixture fx;
    fx.load(three());
    fx.start();
    fx.run.nextClick();
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question 1"));
    QCOMPARE(fx.view.panel(StatusPanel::Question), QStringLiteral("Question 1 of 3"));
    QCOMPARE(fx.view.spinMin, 1);
    QCOMPARE(fx.view.spinMax, 3);
    fx.run.nextClick();
    fx.run.previewClick();
    fx.run.nextClick();
    const brimlow::PoolState& s = fx.s();
    QCOMPARE(s.CurQuestion, 2);
    // Three successful Nexts give Progress 3, while StepCount ends at 2 because the Previous takes
    // one step back off.
    QCOMPARE(s.Progress, 3);
    QCOMPARE(s.StepCount, 2);
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question 2"));
    QCOMPARE(fx.view.spinText, QStringLiteral("2"));
    QCOMPARE(fx.view.panel(StatusPanel::Question), QStringLiteral("Question 2 of 3"));
    QVERIFY(fx.view.checksShown);
    QVERIFY(fx.view.button(QuestionButton::Solution));
    QVERIFY(fx.view.progress.isEmpty()); // only random order counts there
    QVERIFY(fx.view.shown.isEmpty());
}

void TestMoving::randomWalk()
{
    FakeTestFixture fx;
    fx.load(three());
    fx.startRandom();
    QVERIFY(fx.view.randomOrder());
    const brimlow::PoolState& s = fx.s();
    // The order is copied once after startRandom, and each Next must follow it.
    const int order[3] = {s.Order[1], s.Order[2], s.Order[3]};
    for (int i = 1; i <= 3; ++i) {
        fx.run.nextClick();
        QCOMPARE(s.CurQuestion, order[i - 1]);
        QCOMPARE(fx.shownQuestion(), QStringLiteral("Question %1").arg(order[i - 1]));
        // In random order the progress label counts one more question with each Next.
        QCOMPARE(fx.view.progress, QStringLiteral("You have answer %1 question").arg(i));
    }
    // A Next at OrderPos 3 shows the end box and stays on the order's last question.
    fx.run.nextClick();
    QCOMPARE(fx.view.shown, QStringList(endOfDatabase));
    QCOMPARE(s.CurQuestion, order[2]);

    // Previous then Next move OrderPos 3, 2, 3; Progress stays 3 and StepCount returns to 3.
    fx.run.previewClick();
    QCOMPARE(s.CurQuestion, order[1]);
    QCOMPARE(s.OrderPos, 2);
    fx.run.nextClick();
    QCOMPARE(s.CurQuestion, order[2]);
    QCOMPARE(s.OrderPos, 3);
    QCOMPARE(s.Progress, 3);
    QCOMPARE(fx.view.progress, QStringLiteral("You have answer 3 question"));
    QCOMPARE(s.StepCount, 3);
}

void TestMoving::nextWithoutTest_data()
{
    QTest::addColumn<bool>("pool");
    QTest::addColumn<bool>("testingMode");
    QTest::addColumn<bool>("random");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("solution");
    // Without a pool Next reports the end; with a pool not started it asks for Start, and the
    // Solution button shows only outside testing mode.
    QTest::newRow("no pool") << false << false << false << endOfDatabase << false;
    QTest::newRow("no pool, random") << false << false << true << endOfDatabase << false;
    QTest::newRow("pool, not started") << true << false << false << startFirst << true;
    QTest::newRow("pool, not started, testing mode") << true << true << false << startFirst << false;
}

void TestMoving::nextWithoutTest()
{
    QFETCH(bool, pool);
    QFETCH(bool, testingMode);
    QFETCH(bool, random);
    QFETCH(QString, box);
    QFETCH(bool, solution);
    FakeTestFixture fx;
    if (pool)
        fx.load(three());
    fx.s().TestingMode = testingMode;
    fx.view.setRandomOrder(random);
    fx.run.nextClick();
    QCOMPARE(fx.view.shown, QStringList(box));
    QCOMPARE(fx.view.button(QuestionButton::Solution), solution);
    QCOMPARE(fx.s().CurQuestion, 0);
    QCOMPARE(fx.s().StepCount, 0);
    // The range is set also when the move stops at "Please start test first".
    QCOMPARE(fx.view.spinMax, pool ? 3 : 0);
}

void TestMoving::previousAtTheStart_data()
{
    QTest::addColumn<bool>("random");
    QTest::addColumn<int>("nexts");
    QTest::newRow("sequential, before the first Next") << false << 0;
    QTest::newRow("sequential, on question 1") << false << 1;
    QTest::newRow("random, before the first Next") << true << 0;
    QTest::newRow("random, at position 1") << true << 1;
}

// Previous stops without a message and counts no step where there is nothing before.
void TestMoving::previousAtTheStart()
{
    QFETCH(bool, random);
    QFETCH(int, nexts);
    FakeTestFixture fx;
    fx.load(three());
    random ? fx.startRandom() : fx.start();
    for (int i = 0; i < nexts; ++i)
        fx.run.nextClick();
    const int cur = fx.s().CurQuestion;
    fx.run.previewClick();
    QVERIFY(fx.view.shown.isEmpty());
    QCOMPARE(fx.s().CurQuestion, cur);
    QCOMPARE(fx.s().StepCount, nexts);
}

void TestMoving::lastQuestionNext()
{
    FakeTestFixture fx;
    fx.load(three());
    fx.start();
    for (int i = 0; i < 3; ++i)
        fx.run.nextClick();
    // The Remark button is set visible and red before the end Next, to show that the failed Next
    // keeps the button but clears the red.
    fx.view.setRemarkHighlighted(true);
    fx.view.setButtonVisible(QuestionButton::Remark, true);
    fx.run.nextClick();
    QCOMPARE(fx.view.shown, QStringList(endOfDatabase));
    QCOMPARE(fx.s().CurQuestion, 3);
    QCOMPARE(fx.s().StepCount, 3);
    QCOMPARE(fx.s().Progress, 3);
    QVERIFY(fx.view.button(QuestionButton::Remark));
    QVERIFY(!fx.view.remarkRed);
}

void TestMoving::previousLeavesLabelAndSolution()
{
    FakeTestFixture fx;
    fx.load(three());
    fx.startRandom();
    fx.run.nextClick();
    fx.run.nextClick();
    // A hidden Solution button and a custom label before Previous show that Previous rewrites
    // neither.
    fx.view.setButtonVisible(QuestionButton::Solution, false);
    fx.view.setLabel(TestLabel::Progress, QStringLiteral("kept"));
    fx.run.previewClick();
    QCOMPARE(fx.s().OrderPos, 1);
    QCOMPARE(fx.s().Progress, 2);
    QCOMPARE(fx.view.progress, QStringLiteral("kept"));
    QVERIFY(!fx.view.button(QuestionButton::Solution));
}

void TestMoving::ticksKeptAcrossMoves()
{
    FakeTestFixture fx;
    fx.load(three());
    fx.start();
    fx.run.nextClick();
    fx.view.tick(QStringLiteral("B")); // radio: stored at once
    fx.run.nextClick();
    fx.view.tick(QStringLiteral("AB"));
    fx.run.previewClick();
    QCOMPARE(fx.view.ticks(), QStringLiteral("B"));
    QCOMPARE(fx.stored(2), QStringLiteral("AB"));
    fx.run.nextClick();
    QCOMPARE(fx.view.ticks(), QStringLiteral("AB"));
    fx.run.nextClick();
    QCOMPARE(fx.view.ticks(), QString()); // never answered
    QCOMPARE(fx.stored(1), QStringLiteral("B"));
}

// Mend: a jump by the user stores the check boxes of the question being left.
void TestMoving::spinJumpKeepsTicks()
{
    FakeTestFixture fx;
    fx.load(three());
    fx.start();
    fx.run.nextClick();
    fx.run.nextClick();
    fx.view.tick(QStringLiteral("C"));
    fx.view.typeNumber(QStringLiteral("3"));
    QCOMPARE(fx.stored(2), QStringLiteral("C"));
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question 3"));
    fx.view.tick(QStringLiteral("D"));
    fx.view.stepNumber(-1); // the arrow
    QCOMPARE(fx.stored(3), QStringLiteral("D"));
    QCOMPARE(fx.view.ticks(), QStringLiteral("C"));
    QCOMPARE(fx.s().StepCount, 2); // jumps are no steps
}

// Inside Next's own write to the field the new number is already set while the boxes still show
// the old question: nothing may be stored there.
void TestMoving::moveWriteDoesNotStoreForNewQuestion()
{
    FakeTestFixture fx;
    // All three questions have two right letters, so the check group stays on show across every
    // move and its old ticks are still there when the field gets the new number.
    fx.load({QStringLiteral("AB"), QStringLiteral("CD"), QStringLiteral("AD")});
    fx.start();
    fx.run.nextClick();
    fx.view.tick(QStringLiteral("AB"));
    fx.run.nextClick();
    QCOMPARE(fx.stored(1), QStringLiteral("AB"));
    QCOMPARE(fx.stored(2), QStringLiteral("-"));
    // Question 2 opens with empty boxes although question 1's AB was on show a moment before.
    QCOMPARE(fx.view.ticks(), QString());
    fx.view.tick(QStringLiteral("D"));
    fx.run.previewClick();
    QCOMPARE(fx.stored(1), QStringLiteral("AB"));
    QCOMPARE(fx.stored(2), QStringLiteral("D"));
    QCOMPARE(fx.view.ticks(), QStringLiteral("AB"));
}

// A number typed before Start sets the question but shows nothing; Next after Start goes on from it.
void TestMoving::spinBeforeStart()
{
    FakeTestFixture fx;
    fx.load(three());
    fx.view.typeNumber(QStringLiteral("2"));
    // The typed number still sets CurQuestion to 2, though the box asks for Start and no text
    // appears.
    QCOMPARE(fx.view.shown, QStringList(startFirst));
    QCOMPARE(fx.s().CurQuestion, 2);
    QVERIFY(fx.view.questionText.isEmpty());
    fx.view.shown.clear();
    fx.start();
    fx.run.nextClick();
    // Next continues from the typed 2 to 3, and Progress counts only this Next.
    QCOMPARE(fx.s().CurQuestion, 3);
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question 3"));
    QCOMPARE(fx.s().Progress, 1);
    QVERIFY(fx.view.shown.isEmpty());
}

// Ticks left on show when another pool is opened are not stored for a question of the new one.
void TestMoving::oldTicksStayWithTheOldPool()
{
    FakeTestFixture fx;
    // Both pools use two-letter questions, so the check group and its A tick stay on show while
    // the new pool is loaded and 2 is typed.
    fx.load({QStringLiteral("AC"), QStringLiteral("AC")});
    fx.start();
    fx.run.nextClick();
    fx.view.tick(QStringLiteral("A"));
    fx.load({QStringLiteral("AC"), QStringLiteral("AC"), QStringLiteral("AC")});
    fx.view.typeNumber(QStringLiteral("2"));
    fx.start();
    fx.run.nextClick();
    QCOMPARE(fx.s().CurQuestion, 3);
    QVERIFY(!fx.stored(2).contains(QLatin1Char('A')));
}

void TestMoving::spinAfterStart()
{
    FakeTestFixture fx;
    fx.load(three());
    fx.start();
    fx.run.nextClick();
    fx.view.typeNumber(QStringLiteral("3"));
    QCOMPARE(fx.s().CurQuestion, 3);
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question 3"));
    QCOMPARE(fx.view.panel(StatusPanel::Question), QStringLiteral("Question 3 of 3"));
    // An empty field reads as its lowest value, 1.
    fx.view.typeNumber(QString());
    QCOMPARE(fx.s().CurQuestion, 1);
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question 1"));
    QVERIFY(fx.view.radiosShown);
    QCOMPARE(fx.s().Progress, 1);
    QCOMPARE(fx.s().StepCount, 1);
    QVERIFY(fx.view.shown.isEmpty());
}

void TestMoving::outsideThePool_data()
{
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("nexts");
    QTest::addColumn<QString>("how"); // "type TEXT", "up", "down"
    // 501 is named as past the tables; the down-arrow row presses with no Next yet, and the up row
    // steps from question 1 of a pool of one.
    QTest::newRow("typed above the pool") << 3 << 1 << "type 7";
    QTest::newRow("typed negative") << 3 << 1 << "type -4";
    QTest::newRow("typed 0") << 3 << 1 << "type 0";
    QTest::newRow("typed beyond the tables") << 3 << 1 << "type 501";
    QTest::newRow("arrow down before any range") << 3 << 0 << "down";
    QTest::newRow("arrow up past a pool of one") << 1 << 1 << "up";
}

// Mend: a number outside 1 to QuestionCount counts as 0: no question on show, no table touched.
void TestMoving::outsideThePool()
{
    QFETCH(int, questions);
    QFETCH(int, nexts);
    QFETCH(QString, how);
    FakeTestFixture fx;
    fx.load(three().mid(0, questions));
    fx.start();
    for (int i = 0; i < nexts; ++i)
        fx.run.nextClick();
    const int stepsBefore = fx.s().StepCount;
    QStringList answersBefore;
    for (int k = 1; k <= questions; ++k)
        answersBefore << fx.stored(k);
    if (how.startsWith(QLatin1String("type ")))
        fx.view.typeNumber(how.mid(5));
    else
        fx.view.stepNumber(how == QLatin1String("up") ? 1 : -1);
    const brimlow::PoolState& s = fx.s();
    QCOMPARE(s.CurQuestion, 0);
    QVERIFY(!fx.view.radiosShown && !fx.view.checksShown);
    for (int k = 1; k <= questions; ++k)
        QCOMPARE(fx.stored(k), answersBefore[k - 1]);
    QVERIFY(fx.view.shown.isEmpty());

    // Previous from there stops quietly; Next starts again at question 1.
    fx.run.previewClick();
    QCOMPARE(s.CurQuestion, 0);
    QCOMPARE(s.StepCount, stepsBefore);
    fx.run.nextClick();
    QCOMPARE(s.CurQuestion, 1);
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question 1"));
}

// Mend: the end test looks at the question number, not at counters that drift with jumps.
void TestMoving::nextStopsAtTheRealEnd()
{
    FakeTestFixture fx;
    fx.load(three());
    fx.start();
    fx.run.nextClick();
    fx.run.nextClick();
    // After two Nexts StepCount is 2; jumping to 1 and stepping to 3 raises it to 4, past the pool
    // size, yet the end box comes only from a Next on question 3.
    fx.view.typeNumber(QStringLiteral("1"));
    fx.run.nextClick();
    QCOMPARE(fx.s().CurQuestion, 2);
    fx.run.nextClick();
    QCOMPARE(fx.s().CurQuestion, 3);
    QVERIFY(fx.view.shown.isEmpty());
    fx.run.nextClick();
    QCOMPARE(fx.view.shown, QStringList(endOfDatabase));
    QCOMPARE(fx.s().CurQuestion, 3);
}

// Mend: sequential moves, then a random test on the same pool: Next walks the whole order and stops
// at its end instead of running past it.
void TestMoving::randomNextAfterDrift()
{
    FakeTestFixture fx;
    fx.load(three());
    fx.start();
    fx.run.nextClick();
    fx.run.nextClick();
    // The sequential Nexts leave CurQuestion and StepCount at 2 when the random test starts.
    fx.startRandom();
    const brimlow::PoolState& s = fx.s();
    QList<int> seen;
    for (int i = 1; i <= 3; ++i) {
        fx.run.nextClick();
        QCOMPARE(s.OrderPos, i);
        QCOMPARE(s.CurQuestion, s.Order[i]);
        seen << s.CurQuestion;
    }
    std::sort(seen.begin(), seen.end());
    // Sorted, the positions show each question was visited exactly once.
    QCOMPARE(seen, QList<int>({1, 2, 3}));
    QVERIFY(fx.view.shown.isEmpty());
    fx.run.nextClick();
    QCOMPARE(fx.view.shown, QStringList(endOfDatabase));
    QCOMPARE(s.OrderPos, 3);
}

// StepCount is never reset, yet a new pool can still be walked to its end.
void TestMoving::stepCountRunsOnAcrossPools()
{
    FakeTestFixture fx;
    fx.load(three());
    fx.start();
    fx.run.nextClick();
    fx.run.nextClick();
    fx.load({QStringLiteral("A"), QStringLiteral("B")});
    // The new pool keeps StepCount at 2; two more Nexts make it 4 against OrderPos 2, and the
    // third Next still ends the walk at OrderPos 2.
    QCOMPARE(fx.s().StepCount, 2);
    fx.startRandom();
    fx.run.nextClick();
    fx.run.nextClick();
    QCOMPARE(fx.s().StepCount, 4);
    QCOMPARE(fx.s().OrderPos, 2);
    QVERIFY(fx.view.shown.isEmpty());
    fx.run.nextClick();
    QCOMPARE(fx.view.shown, QStringList(endOfDatabase));
}

void TestMoving::pictureButton()
{
    FakeTestFixture fx;
    QStringList lines = FakeTestFixture::poolLines({QStringLiteral("A"), QStringLiteral("B")});
    // Both lines go before the last pool line, placing them with question 2, the only one whose
    // Picture button shows.
    lines.insert(lines.size() - 1, QStringLiteral("#4"));
    lines.insert(lines.size() - 1, QStringLiteral("picture.png"));
    QVERIFY(fx.open(fx.writePool(QStringLiteral("p.bml"), lines)));
    fx.start();
    fx.run.nextClick();
    QVERIFY(!fx.view.button(QuestionButton::Picture));
    fx.run.nextClick();
    QVERIFY(fx.view.button(QuestionButton::Picture));
    fx.run.previewClick();
    QVERIFY(!fx.view.button(QuestionButton::Picture));
}

QTEST_GUILESS_MAIN(TestMoving)
#include "tst_moving.moc"
