// SPDX-License-Identifier: MIT
// The main window wired to the test: what its controls do reaches the test, and what the test
// shows reaches the controls. The test's rules themselves are tested on a fake view in tests/flow.
#include <QLabel>
#include <QToolButton>

#include "mainwinfixture.h"

class TestWiring : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    // moving
    void movingThroughTheWindow();
    void spinFieldReachesTheTest();
};

void TestWiring::initTestCase()
{
    QLocale::setDefault(QLocale::c());
}

// Next and Previous through the toolbar, and what a move shows in the controls.
void TestWiring::movingThroughTheWindow()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    QStringList lines =
        MainWindowFixture::poolLines({QStringLiteral("A"), QStringLiteral("AC"), QStringLiteral("BD")});
    lines.insert(lines.size() - 1, QStringLiteral("#4"));
    lines.insert(lines.size() - 1, QStringLiteral("picture.png"));
    f.openPool(fx.writePool(QStringLiteral("p.bml"), lines));
    fx.start();
    ctl<QToolButton>(f, "next")->click();
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question 1"));
    QCOMPARE(f.panelText(StatusPanel::Question), QStringLiteral("Question 1 of 3"));
    QCOMPARE(ctl<TSpinEdit>(f, "SpinEdit1")->MinValue(), 1);
    QCOMPARE(ctl<TSpinEdit>(f, "SpinEdit1")->MaxValue(), 3);
    QVERIFY(ctl<QGroupBox>(f, "antworten")->isVisibleTo(&f));
    QVERIFY(!ctl<QGroupBox>(f, "antworten1")->isVisibleTo(&f));
    QVERIFY(ctl<QToolButton>(f, "loesung")->isVisibleTo(&f));
    QVERIFY(!ctl<QToolButton>(f, "bild")->isVisibleTo(&f));
    ctl<QToolButton>(f, "next")->click();
    ctl<QToolButton>(f, "preview")->click();
    ctl<QToolButton>(f, "next")->click();
    QCOMPARE(f.state().CurQuestion, 2);
    QCOMPARE(f.state().StepCount, 2);
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question 2"));
    QCOMPARE(ctl<TSpinEdit>(f, "SpinEdit1")->text(), QStringLiteral("2"));
    QVERIFY(ctl<QGroupBox>(f, "antworten1")->isVisibleTo(&f));
    QVERIFY(!ctl<QGroupBox>(f, "antworten")->isVisibleTo(&f));
    QVERIFY(ctl<QLabel>(f, "Label2")->text().isEmpty());
    ctl<QToolButton>(f, "next")->click();
    QVERIFY(ctl<QToolButton>(f, "bild")->isVisibleTo(&f));

    // The remark button turns red with a remark to read, and back to the text colour at Next.
    QToolButton* remark = ctl<QToolButton>(f, "remark");
    f.state().Questions[3].Remark = "Read me\r\n";
    ctl<QToolButton>(f, "loesung")->click();
    QVERIFY(remark->isVisibleTo(&f));
    QCOMPARE(remark->palette().color(QPalette::ButtonText), QColor(Qt::red));
    ctl<QToolButton>(f, "next")->click();
    QCOMPARE(fx.script.shown.last(), QStringLiteral("message: End of Database"));
    QVERIFY(remark->isVisibleTo(&f));
    QCOMPARE(remark->palette().color(QPalette::ButtonText), f.palette().color(QPalette::WindowText));

    // Random order: the progress label.
    fx.startRandom();
    ctl<QToolButton>(f, "next")->click();
    QCOMPARE(ctl<QLabel>(f, "Label2")->text(),
             QStringLiteral("You have answer %1 question").arg(f.state().Progress));
}

// Typing into the spin field, its arrows and Up/Down keys reach the test at every change.
void TestWiring::spinFieldReachesTheTest()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load({QStringLiteral("A"), QStringLiteral("AC"), QStringLiteral("BD")});
    auto* spin = ctl<TSpinEdit>(f, "SpinEdit1");
    spin->lineEdit()->selectAll();
    QTest::keyClicks(spin->lineEdit(), QStringLiteral("2"));
    QCOMPARE(fx.script.shown, QStringList(QStringLiteral("error: Please start test first")));
    QCOMPARE(f.state().CurQuestion, 2);
    QVERIFY(ctl<QPlainTextEdit>(f, "Memo1")->toPlainText().isEmpty());
    fx.clearShown();
    fx.start();
    f.nextClick();
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question 3"));

    spin->lineEdit()->selectAll();
    QTest::keyClicks(spin->lineEdit(), QStringLiteral("2"));
    QCOMPARE(f.state().CurQuestion, 2);
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question 2"));
    fx.tick(QStringLiteral("C"));
    ctl<QToolButton>(*spin, "up")->click();
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question 3"));
    QCOMPARE(fx.stored(2), QStringLiteral("C"));   // the jump kept the ticks
    QTest::keyClick(spin->lineEdit(), Qt::Key_Up); // at the top: clamped, nothing changes
    QCOMPARE(spin->text(), QStringLiteral("3"));
    QTest::keyClick(spin->lineEdit(), Qt::Key_Down);
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question 2"));
    QCOMPARE(fx.ticks(), QStringLiteral("C"));
    ctl<QToolButton>(*spin, "down")->click();
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question 1"));
    QCOMPARE(f.state().StepCount, 1); // jumps are no steps
    QVERIFY(fx.script.shown.isEmpty());
}

QTEST_MAIN(TestWiring)
#include "tst_wiring.moc"
