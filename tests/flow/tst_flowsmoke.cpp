// SPDX-License-Identifier: MIT
// The test logic on a fake view: a whole test from Open to Evaluate, without a window.
#include <QtTest>

#include "support/faketestview.h"
#include "testrun/placement.h"

// Runs a whole test through the fixture's public steps: load a pool, start, move with nextClick,
// previewClick and the spin field, tick answers, then auswertungClick, checking the view after
// each step. A second slot checks placeForEvaluation and wrongAnswerPosition on their own against
// fixed rects, then repeats the same numbers through a loaded test, so the placement functions and
// the window moves made by auswertungClick and falscheFormClose must agree.
class TestFlowSmoke : public QObject {
    Q_OBJECT
private slots:
    void openStartAnswerEvaluate();
    void placementOfTheEvaluation_data();
    void placementOfTheEvaluation();
};

void TestFlowSmoke::openStartAnswerEvaluate()
{
    FakeTestFixture fx;
    // Question 1 has one right letter and gets radios, question 2 with AC gets check boxes,
    // question 3 stays unanswered.
    fx.load({QStringLiteral("B"), QStringLiteral("AC"), QStringLiteral("A")});
    QCOMPARE(fx.view.panel(StatusPanel::Question), QStringLiteral("Question 0 of 3"));
    fx.start();
    QCOMPARE(fx.view.panel(StatusPanel::TimeLeft), QStringLiteral("No limit"));

    fx.run.nextClick();
    QCOMPARE(fx.view.spinText, QStringLiteral("1"));
    QVERIFY(fx.view.radiosShown);
    QCOMPARE(fx.view.radiosVisible, 4);
    // Radios allow one choice, so ticking B after A leaves only B, stored at once.
    fx.view.tick(QStringLiteral("A"));
    fx.view.tick(QStringLiteral("B"));
    QCOMPARE(fx.stored(1), QStringLiteral("B"));
    QCOMPARE(fx.view.ticks(), QStringLiteral("B"));

    fx.run.nextClick();
    QVERIFY(fx.view.checksShown && !fx.view.radiosShown);
    fx.view.tick(QStringLiteral("AC"));
    QCOMPARE(fx.stored(2), QStringLiteral("-")); // check boxes are stored on leaving
    fx.run.previewClick();
    QCOMPARE(fx.stored(2), QStringLiteral("AC"));
    QCOMPARE(fx.view.ticks(), QStringLiteral("B"));
    // Typing 2 in the spin field shows question 2 again with its stored AC.
    fx.view.typeNumber(QStringLiteral("2"));
    QCOMPARE(fx.view.ticks(), QStringLiteral("AC"));

    // Clearing the log leaves only the result box: question 3 is unanswered against A, so 2 of 3
    // give 66.67% and one list line.
    fx.view.shown.clear();
    fx.run.auswertungClick();
    QCOMPARE(fx.view.shown, QStringList{QStringLiteral("message: Your result are 66.67%")});
    QCOMPARE(fx.view.panel(StatusPanel::Result), QStringLiteral("2 from 3 are right --> 66.67%"));
    QCOMPARE(fx.view.wrongAnswerLines, QStringList{QStringLiteral("Answer 3")});
    QVERIFY(fx.view.wrongAnswersShown);
}

void TestFlowSmoke::placementOfTheEvaluation_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSize>("border");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("saved");
    QTest::addColumn<QRect>("shown");
    // Saved centres the current client and shown centres 732 by 594, frame included; the list sits
    // right of the shown window at the area's top plus 187. In the panel row, 900 by 700 centres
    // at 64+(1216-900)/2 = 222 and 32+(992-700)/2 = 178, and the list at 306+732 = 1038, 32+187 =
    // 219.
    QTest::addColumn<QPoint>("list");
    // Rects here are left, top, width, height of the client.
    QTest::newRow("designed size, no frame") << QRect(0, 0, 1280, 1024) << QSize(0, 0) << QSize(732, 594)
                                             << QRect(274, 215, 732, 594) << QRect(274, 215, 732, 594)
                                             << QPoint(1006, 187);
    QTest::newRow("frame counts for centring") << QRect(0, 0, 1280, 1024) << QSize(10, 30) << QSize(732, 594)
                                               << QRect(269, 200, 732, 594) << QRect(269, 200, 732, 594)
                                               << QPoint(1011, 187);
    QTest::newRow("panel on the left and at the top")
        << QRect(64, 32, 1216, 992) << QSize(0, 0) << QSize(900, 700) << QRect(222, 178, 900, 700)
        << QRect(306, 231, 732, 594) << QPoint(1038, 219);
    QTest::newRow("second screen") << QRect(1920, 0, 1920, 1080) << QSize(2, 2) << QSize(732, 594)
                                   << QRect(2513, 242, 732, 594) << QRect(2513, 242, 732, 594)
                                   << QPoint(3247, 187);
    // Nothing is clamped: a 640 by 480 area gives negative origins, (640-732)/2 = -46 and
    // (480-594)/2 = -57.
    QTest::newRow("screen smaller than the window")
        << QRect(0, 0, 640, 480) << QSize(0, 0) << QSize(732, 594) << QRect(-46, -57, 732, 594)
        << QRect(-46, -57, 732, 594) << QPoint(686, 187);
}

void TestFlowSmoke::placementOfTheEvaluation()
{
    QFETCH(QRect, area);
    QFETCH(QSize, border);
    QFETCH(QSize, client);
    QFETCH(QRect, saved);
    QFETCH(QRect, shown);
    QFETCH(QPoint, list);
    const auto rect = [](const brimlow::Bounds& b) { return QRect(b.left, b.top, b.width, b.height); };
    const brimlow::EvaluationPlacement p = brimlow::placeForEvaluation(area, border, client, DesignedWindowSize);
    QCOMPARE(rect(p.saved), saved);
    QCOMPARE(rect(p.shown), shown);
    // The list position comes from the shown width, not the saved one.
    QCOMPARE(brimlow::wrongAnswerPosition(area, border, shown.width()), list);

    // Through the test: Evaluate moves the window there and back once the list closes.
    FakeTestFixture fx;
    fx.view.area = area;
    fx.view.border = border;
    // The start at (5,5) plays no part; only the client size matters, since both rects are centred
    // in the area.
    fx.view.window = QRect(QPoint(5, 5), client);
    fx.load({QStringLiteral("A")});
    fx.start();
    fx.run.nextClick();
    // One right answer gives 100%, and the list still comes up and is placed.
    fx.view.tick(QStringLiteral("A"));
    fx.run.auswertungClick();
    QCOMPARE(fx.view.wrongAnswerPlace, list);
    QCOMPARE(fx.view.window, shown);
    // Closing the list returns the window to the saved rect, the client size it had before
    // Evaluate.
    fx.run.falscheFormClose();
    QCOMPARE(fx.view.window, saved);
}

QTEST_GUILESS_MAIN(TestFlowSmoke)
#include "tst_flowsmoke.moc"
