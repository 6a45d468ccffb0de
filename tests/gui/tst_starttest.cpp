// SPDX-License-Identifier: MIT
// Start and the option dialog.
#include <QLabel>
#include <QPushButton>

#include "mainwinfixture.h"

class TestStart : public QObject {
    Q_OBJECT
private slots:
    void noPool();
    void optionDialogLayout_data();
    void optionDialogLayout();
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
    MainWindowFixture fx;
    TForm1& f = fx.f();
    f.state().NoLimit = true;
    ctl<QToolButton>(f, "Start")->click();
    QCOMPARE(fx.script.shown, QStringList(QStringLiteral("error: Please Open database first")));
    QCOMPARE(fx.script.execCount, 0);
    QVERIFY(!f.state().NoLimit);
    QVERIFY(!f.state().Started);
    QCOMPARE(f.panelText(StatusPanel::TimeLeft), QStringLiteral("Time Left"));
    QCOMPARE(f.panelText(StatusPanel::StartTime), QString());
}

void TestStart::optionDialogLayout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<int>("checked"); // -1: no check box
    QTest::newRow("SpinEdit1") << "SpinEdit1"
                               << "0" << QPoint(80, 32) << -1;
    QTest::newRow("Label1") << "Label1"
                            << "Min. for the complete test\n0 no limit" << QPoint() << -1;
    QTest::newRow("testingmode") << "testingmode"
                                 << "Testingmode" << QPoint(80, 88) << 0;
    QTest::newRow("Label2") << "Label2"
                            << "When this button are enabled, \nthe button ANSWER in the program are disabled"
                            << QPoint() << -1;
    QTest::newRow("chance") << "chance"
                            << "Random" << QPoint(78, 143) << 0;
    QTest::newRow("Label3") << "Label3"
                            << "Choice random the question" << QPoint() << -1;
    QTest::newRow("zwischen") << "zwischen"
                              << "Show Button Internediate Result" << QPoint(80, 184) << 1;
    QTest::newRow("BitBtn1") << "BitBtn1"
                             << "&Close" << QPoint(192, 232) << -1;
}

void TestStart::optionDialogLayout()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QPoint, place);
    QFETCH(int, checked);
    MainWindowFixture fx;
    fx.load({QStringLiteral("A")});
    fx.start([&](Toption& o) {
        QCOMPARE(o.windowTitle(), QStringLiteral("Option"));
        QCOMPARE(o.size(), QSize(463, 307));
        QWidget* w = o.findChild<QWidget*>(name);
        QVERIFY(w);
        QString shown;
        if (auto* l = qobject_cast<QLabel*>(w))
            shown = l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            shown = b->text();
        else
            shown = o.SpinEdit1->text();
        QCOMPARE(shown, text);
        if (!place.isNull())
            QCOMPARE(w->pos(), place);
        if (checked >= 0)
            QCOMPARE(static_cast<QAbstractButton*>(w)->isChecked(), checked == 1);
        // Labels stand right of their control, inside the dialog.
        QVERIFY(QRect(QPoint(0, 0), o.size()).contains(w->geometry()));
    });
    QCOMPARE(fx.script.execCount, 1);
}

void TestStart::minutes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<bool>("noLimit");
    QTest::addColumn<int>("minutesLeft");
    QTest::newRow("1") << "1"
                       << "1:00" << false << 0;
    QTest::newRow("15") << "15"
                        << "15:00" << false << 14;
    QTest::newRow("0") << "0"
                       << "No limit" << true << 0;
    QTest::newRow("left alone") << ""
                                << "No limit" << true << 0;
    QTest::newRow("negative") << "-5"
                              << "-5:00" << false << -6;
    QTest::newRow("no number") << "--3"
                               << "No limit" << true << 0;
    QTest::newRow("letters") << "ten"
                             << "No limit" << true << 0;
    QTest::newRow("32-bit max") << "2147483647"
                                << "2147483647:00" << false << 2147483646;
    QTest::newRow("above 32-bit max") << "2147483648"
                                      << "No limit" << true << 0;
    QTest::newRow("lowest") << "-2147483647"
                            << "-2147483647:00" << false << -2147483647 - 1;
    QTest::newRow("below lowest") << "-2147483648"
                                  << "No limit" << true << 0;
}

void TestStart::minutes()
{
    QFETCH(QString, typed);
    QFETCH(QString, panel);
    QFETCH(bool, noLimit);
    QFETCH(int, minutesLeft);
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load({QStringLiteral("A")});
    f.state().MinutesLeft = 0;
    f.state().SecondsLeft = 12;
    f.state().TimeOver = true;
    fx.start([&](Toption& o) {
        if (!typed.isEmpty())
            o.SpinEdit1->setText(typed);
    });
    const brimlow::PoolState& s = f.state();
    QCOMPARE(f.panelText(StatusPanel::TimeLeft), panel);
    QCOMPARE(s.NoLimit, noLimit);
    QCOMPARE(s.MinutesLeft, std::int64_t{minutesLeft});
    QCOMPARE(int(s.SecondsLeft), noLimit ? 12 : 59);
    QVERIFY(s.Started);
    QVERIFY(!s.TimeOver);
    QVERIFY(f.panelText(StatusPanel::StartTime).startsWith(QStringLiteral("Test started at: ")));
    QVERIFY(f.panelText(StatusPanel::StartTime).size() > 17);
    QVERIFY(fx.script.shown.isEmpty());
}

// A test without a limit counts down again while the dialog of a second Start is open.
void TestStart::noLimitClearedBeforeDialog()
{
    MainWindowFixture fx;
    fx.load({QStringLiteral("A")});
    fx.start();
    QVERIFY(fx.s().NoLimit);
    bool duringDialog = true;
    fx.start([&](Toption&) { duringDialog = fx.s().NoLimit; });
    QVERIFY(!duringDialog);
    QVERIFY(fx.s().NoLimit);
}

// Set by a ticked box, kept by an unticked one, cleared by Open (also a cancelled one).
void TestStart::testingModePersists()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load(QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    fx.start([](Toption& o) { o.testingmode->setChecked(true); });
    QVERIFY(fx.s().TestingMode);
    fx.start();
    QVERIFY(fx.s().TestingMode);
    f.nextClick();
    QVERIFY(!ctl<QToolButton>(f, "loesung")->isVisibleTo(&f));
    f.openClick(); // cancelled
    QVERIFY(!fx.s().TestingMode);
}

void TestStart::interimButton_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("shown");
    QTest::newRow("left ticked") << "" << true;
    QTest::newRow("unticked, Close button") << "untick, close" << false;
    QTest::newRow("unticked, dialog rejected") << "untick" << false;
    QTest::newRow("unticked and ticked again") << "untick, tick, close" << true;
}

void TestStart::interimButton()
{
    QFETCH(QString, how);
    QFETCH(bool, shown);
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load({QStringLiteral("A")});
    fx.script.onExec = [&](QDialog& d) {
        auto& o = static_cast<Toption&>(d);
        for (const QString& step : how.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
            if (step == QLatin1String("close"))
                o.BitBtn1->click();
            else
                o.zwischen->click();
        }
        return 0;
    };
    f.StartClick();
    QCOMPARE(fx.s().ShowInterim, shown);
    QCOMPARE(ctl<QPushButton>(f, "zwischen")->isVisibleTo(&f), shown);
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

// The main window's switch follows the dialog's box at each click that changes it; every change,
// and a Start in random order, builds an order.
void TestStart::randomBox()
{
    QFETCH(bool, randomBefore);
    QFETCH(int, clicks);
    QFETCH(bool, randomAfter);
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    f.setRandomOrder(randomBefore);
    f.state().Order.fill(0);
    QList<bool> followed;
    fx.start([&](Toption& o) {
        for (int i = 0; i < clicks; ++i) {
            o.chance->click();
            followed << f.RandomOrder();
        }
        QVERIFY(!o.chance->isChecked() || clicks == 1);
    });
    QCOMPARE(f.RandomOrder(), randomAfter);
    if (clicks >= 1)
        QCOMPARE(followed.first(), true);
    const bool built = f.state().Order[1] != 0;
    // Ticking on an already set switch changes nothing and so builds nothing, but Start does.
    QCOMPARE(built, randomAfter || (!randomBefore && clicks >= 1) || (randomBefore && clicks == 2));
    if (built) {
        QList<int> order = {f.state().Order[1], f.state().Order[2], f.state().Order[3]};
        std::sort(order.begin(), order.end());
        QCOMPARE(order, QList<int>({1, 2, 3}));
    }
}

void TestStart::startChangesNothingElse()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load({QStringLiteral("A"), QStringLiteral("BC"), QStringLiteral("C")});
    fx.start();
    f.nextClick();
    fx.tick(QStringLiteral("A"));
    f.nextClick();
    fx.tick(QStringLiteral("B"));
    f.state().WrongCount = 4;
    const brimlow::PoolState& s = f.state();
    const int cur = s.CurQuestion, progress = s.Progress, pos = s.OrderPos, steps = s.StepCount;
    const QString memo = ctl<QPlainTextEdit>(f, "Memo1")->toPlainText();
    fx.start([](Toption& o) { o.SpinEdit1->setText(QStringLiteral("3")); });
    QCOMPARE(s.CurQuestion, cur);
    QCOMPARE(s.Progress, progress);
    QCOMPARE(s.OrderPos, pos);
    QCOMPARE(s.StepCount, steps);
    QCOMPARE(s.WrongCount, 4);
    QCOMPARE(ctl<QPlainTextEdit>(f, "Memo1")->toPlainText(), memo);
    QCOMPARE(fx.stored(1), QStringLiteral("A"));
    QCOMPARE(fx.ticks(), QStringLiteral("B")); // unstored ticks stay on show
    QCOMPARE(fx.stored(2), QStringLiteral("-"));
    QCOMPARE(f.panelText(StatusPanel::TimeLeft), QStringLiteral("3:00"));
}

QTEST_MAIN(TestStart)
#include "tst_starttest.moc"
