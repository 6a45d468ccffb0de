// SPDX-License-Identifier: MIT
// Next, Previous and the spin field: the walks in both orders, the answers kept on the way, and the
// numbers that lie outside the pool.
#include <QLabel>

#include "mainwinfixture.h"

namespace {

const QString endOfDatabase = QStringLiteral("message: End of Database");
const QString startFirst = QStringLiteral("error: Please start test first");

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
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load(three());
    fx.start();
    ctl<QToolButton>(f, "next")->click();
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question 1"));
    QCOMPARE(f.panelText(StatusPanel::Question), QStringLiteral("Question 1 of 3"));
    QCOMPARE(ctl<TSpinEdit>(f, "SpinEdit1")->MinValue(), 1);
    QCOMPARE(ctl<TSpinEdit>(f, "SpinEdit1")->MaxValue(), 3);
    ctl<QToolButton>(f, "next")->click();
    ctl<QToolButton>(f, "preview")->click();
    ctl<QToolButton>(f, "next")->click();
    const brimlow::PoolState& s = f.state();
    QCOMPARE(s.CurQuestion, 2);
    QCOMPARE(s.Progress, 3);
    QCOMPARE(s.StepCount, 2);
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question 2"));
    QCOMPARE(ctl<TSpinEdit>(f, "SpinEdit1")->text(), QStringLiteral("2"));
    QCOMPARE(f.panelText(StatusPanel::Question), QStringLiteral("Question 2 of 3"));
    QVERIFY(ctl<QGroupBox>(f, "antworten1")->isVisibleTo(&f));
    QVERIFY(ctl<QToolButton>(f, "loesung")->isVisibleTo(&f));
    QVERIFY(ctl<QLabel>(f, "Label2")->text().isEmpty()); // only random order counts there
    QVERIFY(fx.script.shown.isEmpty());
}

void TestMoving::randomWalk()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load(three());
    fx.startRandom();
    QVERIFY(f.RandomOrder());
    const brimlow::PoolState& s = f.state();
    const int order[3] = {s.Order[1], s.Order[2], s.Order[3]};
    for (int i = 1; i <= 3; ++i) {
        f.nextClick();
        QCOMPARE(s.CurQuestion, order[i - 1]);
        QCOMPARE(fx.shownQuestion(), QStringLiteral("Question %1").arg(order[i - 1]));
        QCOMPARE(ctl<QLabel>(f, "Label2")->text(), QStringLiteral("You have answer %1 question").arg(i));
    }
    f.nextClick();
    QCOMPARE(fx.script.shown, QStringList(endOfDatabase));
    QCOMPARE(s.CurQuestion, order[2]);

    f.previewClick();
    QCOMPARE(s.CurQuestion, order[1]);
    QCOMPARE(s.OrderPos, 2);
    f.nextClick();
    QCOMPARE(s.CurQuestion, order[2]);
    QCOMPARE(s.OrderPos, 3);
    QCOMPARE(s.Progress, 3);
    QCOMPARE(ctl<QLabel>(f, "Label2")->text(), QStringLiteral("You have answer 3 question"));
    QCOMPARE(s.StepCount, 3);
}

void TestMoving::nextWithoutTest_data()
{
    QTest::addColumn<bool>("pool");
    QTest::addColumn<bool>("testingMode");
    QTest::addColumn<bool>("random");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("solution");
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
    MainWindowFixture fx;
    TForm1& f = fx.f();
    if (pool)
        fx.load(three());
    f.state().TestingMode = testingMode;
    f.setRandomOrder(random);
    f.nextClick();
    QCOMPARE(fx.script.shown, QStringList(box));
    QCOMPARE(ctl<QToolButton>(f, "loesung")->isVisibleTo(&f), solution);
    QCOMPARE(f.state().CurQuestion, 0);
    QCOMPARE(f.state().StepCount, 0);
    // The range is set also when the move stops at "Please start test first".
    QCOMPARE(ctl<TSpinEdit>(f, "SpinEdit1")->MaxValue(), pool ? 3 : 0);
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
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load(three());
    random ? fx.startRandom() : fx.start();
    for (int i = 0; i < nexts; ++i)
        f.nextClick();
    const int cur = f.state().CurQuestion;
    f.previewClick();
    QVERIFY(fx.script.shown.isEmpty());
    QCOMPARE(f.state().CurQuestion, cur);
    QCOMPARE(f.state().StepCount, nexts);
}

void TestMoving::lastQuestionNext()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load(three());
    fx.start();
    for (int i = 0; i < 3; ++i)
        f.nextClick();
    QPalette p = ctl<QToolButton>(f, "remark")->palette();
    p.setColor(QPalette::ButtonText, Qt::red);
    ctl<QToolButton>(f, "remark")->setPalette(p);
    ctl<QToolButton>(f, "remark")->show();
    f.nextClick();
    QCOMPARE(fx.script.shown, QStringList(endOfDatabase));
    QCOMPARE(f.state().CurQuestion, 3);
    QCOMPARE(f.state().StepCount, 3);
    QCOMPARE(f.state().Progress, 3);
    QVERIFY(ctl<QToolButton>(f, "remark")->isVisibleTo(&f));
    QCOMPARE(ctl<QToolButton>(f, "remark")->palette().color(QPalette::ButtonText), f.palette().color(QPalette::WindowText));
}

void TestMoving::previousLeavesLabelAndSolution()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load(three());
    fx.startRandom();
    f.nextClick();
    f.nextClick();
    ctl<QToolButton>(f, "loesung")->hide();
    ctl<QLabel>(f, "Label2")->setText(QStringLiteral("kept"));
    f.previewClick();
    QCOMPARE(f.state().OrderPos, 1);
    QCOMPARE(f.state().Progress, 2);
    QCOMPARE(ctl<QLabel>(f, "Label2")->text(), QStringLiteral("kept"));
    QVERIFY(!ctl<QToolButton>(f, "loesung")->isVisibleTo(&f));
}

void TestMoving::ticksKeptAcrossMoves()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load(three());
    fx.start();
    f.nextClick();
    fx.tick(QStringLiteral("B")); // radio: stored at once
    f.nextClick();
    fx.tick(QStringLiteral("AB"));
    f.previewClick();
    QCOMPARE(fx.ticks(), QStringLiteral("B"));
    QCOMPARE(fx.stored(2), QStringLiteral("AB"));
    f.nextClick();
    QCOMPARE(fx.ticks(), QStringLiteral("AB"));
    f.nextClick();
    QCOMPARE(fx.ticks(), QString()); // never answered
    QCOMPARE(fx.stored(1), QStringLiteral("B"));
}

// Mend: a jump by the user stores the check boxes of the question being left.
void TestMoving::spinJumpKeepsTicks()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load(three());
    fx.start();
    f.nextClick();
    f.nextClick();
    fx.tick(QStringLiteral("C"));
    ctl<TSpinEdit>(f, "SpinEdit1")->setText(QStringLiteral("3"));
    QCOMPARE(fx.stored(2), QStringLiteral("C"));
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question 3"));
    fx.tick(QStringLiteral("D"));
    ctl<TSpinEdit>(f, "SpinEdit1")->stepBy(-1); // the arrow
    QCOMPARE(fx.stored(3), QStringLiteral("D"));
    QCOMPARE(fx.ticks(), QStringLiteral("C"));
    QCOMPARE(f.state().StepCount, 2); // jumps are no steps
}

// Inside Next's own write to the field the new number is already set while the boxes still show
// the old question: nothing may be stored there.
void TestMoving::moveWriteDoesNotStoreForNewQuestion()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load({QStringLiteral("AB"), QStringLiteral("CD"), QStringLiteral("AD")});
    fx.start();
    f.nextClick();
    fx.tick(QStringLiteral("AB"));
    f.nextClick();
    QCOMPARE(fx.stored(1), QStringLiteral("AB"));
    QCOMPARE(fx.stored(2), QStringLiteral("-"));
    QCOMPARE(fx.ticks(), QString());
    fx.tick(QStringLiteral("D"));
    f.previewClick();
    QCOMPARE(fx.stored(1), QStringLiteral("AB"));
    QCOMPARE(fx.stored(2), QStringLiteral("D"));
    QCOMPARE(fx.ticks(), QStringLiteral("AB"));
}

// A number typed before Start sets the question but shows nothing; Next after Start goes on from it.
void TestMoving::spinBeforeStart()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load(three());
    ctl<TSpinEdit>(f, "SpinEdit1")->lineEdit()->selectAll();
    QTest::keyClicks(ctl<TSpinEdit>(f, "SpinEdit1")->lineEdit(), QStringLiteral("2"));
    QCOMPARE(fx.script.shown, QStringList(startFirst));
    QCOMPARE(f.state().CurQuestion, 2);
    QVERIFY(ctl<QPlainTextEdit>(f, "Memo1")->toPlainText().isEmpty());
    fx.clearShown();
    fx.start();
    f.nextClick();
    QCOMPARE(f.state().CurQuestion, 3);
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question 3"));
    QCOMPARE(f.state().Progress, 1);
    QVERIFY(fx.script.shown.isEmpty());
}

// Ticks left on show when another pool is opened are not stored for a question of the new one.
void TestMoving::oldTicksStayWithTheOldPool()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load({QStringLiteral("AC"), QStringLiteral("AC")});
    fx.start();
    f.nextClick();
    fx.tick(QStringLiteral("A"));
    fx.load({QStringLiteral("AC"), QStringLiteral("AC"), QStringLiteral("AC")});
    ctl<TSpinEdit>(f, "SpinEdit1")->setText(QStringLiteral("2"));
    fx.start();
    f.nextClick();
    QCOMPARE(f.state().CurQuestion, 3);
    QVERIFY(!fx.stored(2).contains(QLatin1Char('A')));
}

void TestMoving::spinAfterStart()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load(three());
    fx.start();
    f.nextClick();
    ctl<TSpinEdit>(f, "SpinEdit1")->setText(QStringLiteral("3"));
    QCOMPARE(f.state().CurQuestion, 3);
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question 3"));
    QCOMPARE(f.panelText(StatusPanel::Question), QStringLiteral("Question 3 of 3"));
    // An empty field reads as its lowest value, 1.
    ctl<TSpinEdit>(f, "SpinEdit1")->setText(QString());
    QCOMPARE(f.state().CurQuestion, 1);
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question 1"));
    QVERIFY(ctl<QGroupBox>(f, "antworten")->isVisibleTo(&f));
    QCOMPARE(f.state().Progress, 1);
    QCOMPARE(f.state().StepCount, 1);
    QVERIFY(fx.script.shown.isEmpty());
}

void TestMoving::outsideThePool_data()
{
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("nexts");
    QTest::addColumn<QString>("how"); // "type TEXT", "up", "down"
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
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load(three().mid(0, questions));
    fx.start();
    for (int i = 0; i < nexts; ++i)
        f.nextClick();
    const int stepsBefore = f.state().StepCount;
    QStringList answersBefore;
    for (int k = 1; k <= questions; ++k)
        answersBefore << fx.stored(k);
    if (how.startsWith(QLatin1String("type ")))
        ctl<TSpinEdit>(f, "SpinEdit1")->setText(how.mid(5));
    else
        ctl<TSpinEdit>(f, "SpinEdit1")->stepBy(how == QLatin1String("up") ? 1 : -1);
    const brimlow::PoolState& s = f.state();
    QCOMPARE(s.CurQuestion, 0);
    QVERIFY(!ctl<QGroupBox>(f, "antworten")->isVisibleTo(&f) && !ctl<QGroupBox>(f, "antworten1")->isVisibleTo(&f));
    for (int k = 1; k <= questions; ++k)
        QCOMPARE(fx.stored(k), answersBefore[k - 1]);
    QVERIFY(fx.script.shown.isEmpty());

    // Previous from there stops quietly; Next starts again at question 1.
    f.previewClick();
    QCOMPARE(s.CurQuestion, 0);
    QCOMPARE(s.StepCount, stepsBefore);
    f.nextClick();
    QCOMPARE(s.CurQuestion, 1);
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question 1"));
}

// Mend: the end test looks at the question number, not at counters that drift with jumps.
void TestMoving::nextStopsAtTheRealEnd()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load(three());
    fx.start();
    f.nextClick();
    f.nextClick();
    ctl<TSpinEdit>(f, "SpinEdit1")->setText(QStringLiteral("1"));
    f.nextClick();
    QCOMPARE(f.state().CurQuestion, 2);
    f.nextClick();
    QCOMPARE(f.state().CurQuestion, 3);
    QVERIFY(fx.script.shown.isEmpty());
    f.nextClick();
    QCOMPARE(fx.script.shown, QStringList(endOfDatabase));
    QCOMPARE(f.state().CurQuestion, 3);
}

// Mend: sequential moves, then a random test on the same pool: Next walks the whole order and stops
// at its end instead of running past it.
void TestMoving::randomNextAfterDrift()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load(three());
    fx.start();
    f.nextClick();
    f.nextClick();
    fx.startRandom();
    const brimlow::PoolState& s = f.state();
    QList<int> seen;
    for (int i = 1; i <= 3; ++i) {
        f.nextClick();
        QCOMPARE(s.OrderPos, i);
        QCOMPARE(s.CurQuestion, s.Order[i]);
        seen << s.CurQuestion;
    }
    std::sort(seen.begin(), seen.end());
    QCOMPARE(seen, QList<int>({1, 2, 3}));
    QVERIFY(fx.script.shown.isEmpty());
    f.nextClick();
    QCOMPARE(fx.script.shown, QStringList(endOfDatabase));
    QCOMPARE(s.OrderPos, 3);
}

// StepCount is never reset, yet a new pool can still be walked to its end.
void TestMoving::stepCountRunsOnAcrossPools()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load(three());
    fx.start();
    f.nextClick();
    f.nextClick();
    fx.load({QStringLiteral("A"), QStringLiteral("B")});
    QCOMPARE(f.state().StepCount, 2);
    fx.startRandom();
    f.nextClick();
    f.nextClick();
    QCOMPARE(f.state().StepCount, 4);
    QCOMPARE(f.state().OrderPos, 2);
    QVERIFY(fx.script.shown.isEmpty());
    f.nextClick();
    QCOMPARE(fx.script.shown, QStringList(endOfDatabase));
}

void TestMoving::pictureButton()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    QStringList lines = MainWindowFixture::poolLines({QStringLiteral("A"), QStringLiteral("B")});
    lines.insert(lines.size() - 1, QStringLiteral("#4"));
    lines.insert(lines.size() - 1, QStringLiteral("picture.png"));
    f.openPool(fx.writePool(QStringLiteral("p.bml"), lines));
    fx.start();
    f.nextClick();
    QVERIFY(!ctl<QToolButton>(f, "bild")->isVisibleTo(&f));
    f.nextClick();
    QVERIFY(ctl<QToolButton>(f, "bild")->isVisibleTo(&f));
    f.previewClick();
    QVERIFY(!ctl<QToolButton>(f, "bild")->isVisibleTo(&f));
}

QTEST_MAIN(TestMoving)
#include "tst_moving.moc"
