// SPDX-License-Identifier: MIT
// The main window wired to the test: what its controls do reaches the test, and what the test
// shows reaches the controls. The test's rules themselves are tested on a fake view in tests/flow.
#include <QApplication>
#include <QButtonGroup>
#include <QDateTime>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

#include "mainwinfixture.h"
#include "testrun/windows/review.h"
#include "testrun/windows/wronganswers.h"

namespace {

// Where a window of client size `size` stands when centred in `area`, its border included.
QPoint centred(const QWidget& w, const QRect& area, QSize size)
{
    size += w.frameGeometry().size() - w.size();
    return {area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2};
}

// Start with `minutes` typed into the option dialog.
void startLimit(MainWindowFixture& fx, const QString& minutes)
{
    fx.start([minutes](Toption& o) { o.SpinEdit1->setText(minutes); });
}

void tick(TForm1& f, int times)
{
    for (int i = 0; i < times; ++i)
        f.Timer2Timer();
}

const QString TimeOverBox = QStringLiteral("information: The time is over. Test end.");

// Five questions; the right letters of each.
QStringList five()
{
    return {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("AC"), QStringLiteral("D"),
            QStringLiteral("BC")};
}

// Walks through the test answering each question with the letters given ("" leaves it alone).
void answerAll(MainWindowFixture& fx, const QStringList& letters)
{
    for (const QString& l : letters) {
        fx.f().nextClick();
        fx.tick(l);
    }
}

// Loads the five questions, starts, answers 2 and 4 wrongly and the rest rightly, and evaluates.
void evaluateWithTwoWrong(MainWindowFixture& fx)
{
    fx.load(five());
    fx.start();
    answerAll(fx, {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("AC"), QStringLiteral("A"),
                   QStringLiteral("BC")});
    fx.f().auswertungClick();
}

} // namespace

class TestWiring : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    // answer controls
    void answerControlsReachTheTest();

    // moving
    void movingThroughTheWindow();
    void spinFieldReachesTheTest();

    // the option dialog of Start
    void optionDialogLayout_data();
    void optionDialogLayout();
    void minutesTyped_data();
    void minutesTyped();
    void interimBox_data();
    void interimBox();
    void randomBox_data();
    void randomBox();
    void testingModeBox();

    // checking
    void checkingButtons();
    void evaluationPlacesTheWindows();
    void zeroResultHidesTheList();

    // flags, the review and retakes
    void flagButton();
    void reviewFromTheWrongAnswerWindow_data();
    void reviewFromTheWrongAnswerWindow();
    void reviewKeyNeedsAnEvaluation();
    void retakeAndBackFromTheReview();

    // timers
    void countdownReachesTheWindow();
    void tickInsideAModalBox();
    void clock_data();
    void clock();
    void timersDriveTheHandlers();
};

void TestWiring::initTestCase()
{
    QLocale::setDefault(QLocale::c());
}

// The group a question needs with as many controls as it has answers; a radio button checked by a
// click or from code stores the answer, one unchecked stores nothing; check boxes are stored on
// leaving the question.
void TestWiring::answerControlsReachTheTest()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    QStringList lines = MainWindowFixture::poolLines({QStringLiteral("B")}, 3);
    lines.removeLast();
    f.openPool(fx.writePool(QStringLiteral("p.bml"),
                            lines + MainWindowFixture::poolLines({QStringLiteral("AB")}, 9)));
    fx.start();
    f.nextClick();
    QVERIFY(ctl<QGroupBox>(f, "antworten")->isVisibleTo(&f));
    QVERIFY(!ctl<QGroupBox>(f, "antworten1")->isVisibleTo(&f));
    for (int j = 0; j < 8; ++j)
        QCOMPARE(rbAt(f, j)->isVisibleTo(&f), j < 3);
    rbAt(f, 0)->click();
    QCOMPARE(fx.stored(1), QStringLiteral("A"));
    rbAt(f, 2)->setChecked(true);
    QCOMPARE(fx.stored(1), QStringLiteral("C"));
    QCOMPARE(fx.ticks(), QStringLiteral("C"));
    ctl<QButtonGroup>(f, "radioGroup")->setExclusive(false);
    rbAt(f, 2)->setChecked(false);
    ctl<QButtonGroup>(f, "radioGroup")->setExclusive(true);
    QCOMPARE(fx.stored(1), QStringLiteral("C"));
    QCOMPARE(f.testRun().ticks(AnswerGroup::Radios), AnswerTicks{});

    f.nextClick();
    QVERIFY(!ctl<QGroupBox>(f, "antworten")->isVisibleTo(&f));
    QVERIFY(ctl<QGroupBox>(f, "antworten1")->isVisibleTo(&f));
    for (int j = 0; j < 8; ++j)
        QVERIFY(cbAt(f, j)->isVisibleTo(&f) && !cbAt(f, j)->isChecked());
    cbAt(f, 1)->click();
    cbAt(f, 3)->setChecked(true);
    QCOMPARE(fx.stored(2), QStringLiteral("-"));
    f.previewClick();
    QCOMPARE(fx.stored(2), QStringLiteral("BD"));
    QCOMPARE(fx.ticks(), QStringLiteral("C")); // the unchecking stored nothing
    f.nextClick();
    QCOMPARE(fx.ticks(), QStringLiteral("BD"));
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

void TestWiring::optionDialogLayout_data()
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

void TestWiring::optionDialogLayout()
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

void TestWiring::minutesTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<bool>("noLimit");
    QTest::addColumn<int>("minutesLeft");
    QTest::newRow("15") << "15"
                        << "15:00" << false << 14;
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

// The text of the dialog's minutes field, as the test reads it.
void TestWiring::minutesTyped()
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

void TestWiring::interimBox_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("shown");
    QTest::newRow("left ticked") << "" << true;
    QTest::newRow("unticked, Close button") << "untick, close" << false;
    QTest::newRow("unticked, dialog rejected") << "untick" << false;
    QTest::newRow("unticked and ticked again") << "untick, tick, close" << true;
}

// However the dialog ends, its Intermediate result box decides the window's button.
void TestWiring::interimBox()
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

void TestWiring::randomBox_data()
{
    QTest::addColumn<bool>("randomBefore");
    QTest::addColumn<int>("clicks"); // clicks on the dialog's Random box
    QTest::addColumn<bool>("randomAfter");
    QTest::newRow("off, ticked") << false << 1 << true;
    QTest::newRow("on, ticked and unticked") << true << 2 << false;
}

// The window's hidden Random switch follows the dialog's box at each click that changes it.
void TestWiring::randomBox()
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
    });
    QCOMPARE(followed.first(), true);
    QCOMPARE(f.RandomOrder(), randomAfter);
    QCOMPARE(ctl<QCheckBox>(f, "chance")->isChecked(), randomAfter);
    QList<int> order = {f.state().Order[1], f.state().Order[2], f.state().Order[3]};
    std::sort(order.begin(), order.end());
    QCOMPARE(order, QList<int>({1, 2, 3}));
}

// The Testingmode box reaches the test: no Solution button; Open, even cancelled, ends it.
void TestWiring::testingModeBox()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load(QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    fx.start([](Toption& o) { o.testingmode->setChecked(true); });
    QVERIFY(fx.s().TestingMode);
    f.nextClick();
    QVERIFY(!ctl<QToolButton>(f, "loesung")->isVisibleTo(&f));
    f.openClick(); // cancelled
    QVERIFY(!fx.s().TestingMode);
}

// Solution, Remark and Intermediate result through their buttons, and what they show.
void TestWiring::checkingButtons()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load({QStringLiteral("B"), QStringLiteral("AC")});
    f.state().Questions[2].Remark = "See page 4\r\n";
    fx.start();
    QVERIFY(ctl<QPushButton>(f, "zwischen")->isVisibleTo(&f));
    f.nextClick();
    fx.tick(QStringLiteral("C"));
    ctl<QToolButton>(f, "loesung")->click();
    QCOMPARE(ctl<QLabel>(f, "falsche_antwort")->text(), QStringLiteral("1 wrong answers"));
    QVERIFY(ctl<QToolButton>(f, "remark")->isVisibleTo(&f));
    QCOMPARE(ctl<QToolButton>(f, "remark")->palette().color(QPalette::ButtonText),
             f.palette().color(QPalette::WindowText));
    ctl<QToolButton>(f, "remark")->click();
    f.nextClick();
    fx.tick(QStringLiteral("AC"));
    ctl<QToolButton>(f, "loesung")->click();
    QCOMPARE(ctl<QToolButton>(f, "remark")->palette().color(QPalette::ButtonText), QColor(Qt::red));
    ctl<QToolButton>(f, "remark")->click();
    ctl<QPushButton>(f, "zwischen")->click();
    QCOMPARE(fx.script.shown,
             (QStringList{QStringLiteral("message: The right answer is:  B"),
                          QStringLiteral("message: No remark for this question available"),
                          QStringLiteral("message: The answer is right"),
                          QStringLiteral("message: See page 4\r\n"),
                          QStringLiteral("message: You answer right: 1 question from 2 \r\nand your "
                                         "result are 50.00%")}));
}

// Evaluate centres the window at its designed size and puts the wrong-answer window just right of
// it; closing that window brings the window back to its size at the evaluation.
void TestWiring::evaluationPlacesTheWindows()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    ctl<QTimer>(f, "Timer1")->stop();
    ctl<QTimer>(f, "Timer2")->stop();
    f.resize(640, 480);
    f.show();
    fx.load({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("AD")});
    fx.start();
    for (const QString& letters : {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("C")}) {
        f.nextClick();
        fx.tick(letters);
    }
    f.nextClick();
    fx.tick(QStringLiteral("A")); // on show, stored by Evaluate
    const QRect area = f.screenArea();

    ctl<QToolButton>(f, "auswertung")->click();

    QCOMPARE(fx.script.shown, QStringList{QStringLiteral("message: Your result are 50.00%")});
    QCOMPARE(f.panelText(StatusPanel::Result), QStringLiteral("2 from 4 are right --> 50.00%"));
    Tfalsche* list = f.wrongAnswerWindow();
    QVERIFY(list->isVisible());
    QCOMPARE(list->lines(), (QStringList{QStringLiteral("Answer 2"), QStringLiteral("Answer 4")}));
    QCOMPARE(f.size(), QSize(732, 594));
    QCOMPARE(f.pos(), centred(f, area, {732, 594}));
    QCOMPARE(list->pos(), QPoint(f.frameGeometry().right() + 1, area.y() + 187));
    const QPoint savedAt = centred(f, area, {640, 480});
    QCOMPARE(f.state().SavedBounds, (brimlow::Bounds{savedAt.x(), savedAt.y(), 640, 480}));

    list->BitBtn1->click();
    QVERIFY(!list->isVisible());
    QVERIFY(!f.state().EvaluationShown);
    QCOMPARE(f.size(), QSize(640, 480));
    QCOMPARE(f.pos(), savedAt);
}

// A result of nothing right hides the list an earlier evaluation left up.
void TestWiring::zeroResultHidesTheList()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load({QStringLiteral("A"), QStringLiteral("B")});
    fx.start();
    f.nextClick();
    fx.tick(QStringLiteral("A"));
    f.auswertungClick();
    QVERIFY(f.wrongAnswerWindow()->isVisible());
    f.nextClick();
    fx.tick(QStringLiteral("A"));
    f.previewClick();
    fx.tick(QStringLiteral("C"));
    f.auswertungClick();
    QCOMPARE(fx.script.shown.last(),
             QStringLiteral("message: Your result are 0%\r\nAll answers are wrong. "));
    QVERIFY(!f.wrongAnswerWindow()->isVisible());
}

// The flag command is a checkable button with its shortcut; the mark beside the question follows it.
void TestWiring::flagButton()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load(five());
    fx.start();
    f.nextClick();
    auto* flag = ctl<QToolButton>(f, "flag");
    QVERIFY(flag->isCheckable());
    QCOMPARE(flag->toolTip(), QStringLiteral("Flag this question for review (Ctrl+M)"));
    flag->click();
    QVERIFY(flag->isChecked());
    QVERIFY(ctl<QLabel>(f, "flagMark")->isVisibleTo(&f));
    QVERIFY(f.testRun().isFlagged(1));
    f.nextClick();
    QVERIFY(!flag->isChecked());
    QVERIFY(!ctl<QLabel>(f, "flagMark")->isVisibleTo(&f));
    f.previewClick();
    QVERIFY(flag->isChecked());
    QVERIFY(ctl<QLabel>(f, "flagMark")->isVisibleTo(&f));
    flag->click();
    QVERIFY(!f.testRun().isFlagged(1));
    // Nothing on show: nothing to flag.
    MainWindowFixture idle;
    ctl<QToolButton>(idle.f(), "flag")->click();
    QVERIFY(!ctl<QToolButton>(idle.f(), "flag")->isChecked());
}

void TestWiring::reviewFromTheWrongAnswerWindow_data()
{
    QTest::addColumn<int>("selectedLine"); // -1: none
    QTest::addColumn<bool>("byButton");
    QTest::addColumn<int>("question");
    QTest::newRow("Review... without a selection") << -1 << true << 2;
    QTest::newRow("Review... with the second line selected") << 1 << true << 4;
    QTest::newRow("line activated") << 1 << false << 4;
}

void TestWiring::reviewFromTheWrongAnswerWindow()
{
    QFETCH(int, selectedLine);
    QFETCH(bool, byButton);
    QFETCH(int, question);
    MainWindowFixture fx;
    TForm1& f = fx.f();
    evaluateWithTwoWrong(fx);
    Tfalsche* w = f.wrongAnswerWindow();
    QCOMPARE(w->lines(), (QStringList{QStringLiteral("Answer 2"), QStringLiteral("Answer 4")}));
    auto* list = ctl<QListWidget>(*w, "ListBox1");
    if (selectedLine >= 0)
        list->setCurrentRow(selectedLine);
    if (byButton)
        ctl<QPushButton>(*w, "reviewButton")->click();
    else
        emit list->itemActivated(list->item(selectedLine));
    TReview* r = f.reviewWindow();
    QVERIFY(r);
    QVERIFY(r->isVisible());
    QCOMPARE(r->currentQuestion(), question);
    QVERIFY(ctl<QCheckBox>(*r, "reviewWrongOnly")->isChecked());
    QCOMPARE(r->shownNumbers(), (QList<int>{2, 4}));
}

void TestWiring::reviewKeyNeedsAnEvaluation()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load(five());
    fx.start();
    answerAll(fx, {QStringLiteral("A")});
    auto* key = ctl<QShortcut>(f, "reviewShortcut");
    QCOMPARE(key->key(), QKeySequence(Qt::CTRL | Qt::Key_R));
    emit key->activated();
    QVERIFY(!f.reviewWindow());
    f.auswertungClick();
    emit key->activated();
    QVERIFY(f.reviewWindow() && f.reviewWindow()->isVisible());
    QCOMPARE(f.reviewWindow()->currentQuestion(), 1);
    QVERIFY(!ctl<QCheckBox>(*f.reviewWindow(), "reviewWrongOnly")->isChecked());
    // A new Start is a new test: nothing to review until it is evaluated.
    f.reviewWindow()->hide();
    fx.start();
    emit key->activated();
    QVERIFY(!f.reviewWindow()->isVisible());
}

// The review's Retake starts a test on the wrong ones, which the window's title and status bar
// name; the review of the retake leads back to the whole pool.
void TestWiring::retakeAndBackFromTheReview()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    evaluateWithTwoWrong(fx);
    f.reviewClick(0, true);
    ctl<QPushButton>(*f.reviewWindow(), "retakeButton")->click();
    QCOMPARE(fx.script.execCount, 1 + 1); // the option dialog of Start came up at once
    QCOMPARE(f.state().QuestionCount, 2);
    QCOMPARE(f.testRun().poolKind(), brimlow::PoolKind::Retake);
    QCOMPARE(f.windowTitle(),
             QStringLiteral("BRIMLOW Version 1.03 beta - Retake of pool.bml: 2 question(s)"));
    QVERIFY(ctl<QLabel>(f, "poolNote")->isVisibleTo(&f));
    QCOMPARE(ctl<QLabel>(f, "poolNote")->text(), QStringLiteral("Retake of pool.bml: 2 question(s)"));
    f.nextClick();
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question 2"));
    // The review of the retake offers the way back.
    QVERIFY(!ctl<QPushButton>(*f.reviewWindow(), "fullPool")->isEnabled());
    f.auswertungClick();
    QVERIFY(ctl<QPushButton>(*f.reviewWindow(), "fullPool")->isEnabled());
    ctl<QPushButton>(*f.reviewWindow(), "fullPool")->click();
    QCOMPARE(f.state().QuestionCount, 5);
    QCOMPARE(f.testRun().poolKind(), brimlow::PoolKind::Whole);
    QVERIFY(ctl<QLabel>(f, "poolNote")->isHidden());
    QCOMPARE(f.windowTitle(), QStringLiteral("BRIMLOW Version 1.03 beta"));
}

// The countdown's panel, its warning in Label1 and the time-out's boxes and list.
void TestWiring::countdownReachesTheWindow()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    ctl<QTimer>(f, "Timer2")->stop(); // ticks come from the test alone
    fx.load({QStringLiteral("A"), QStringLiteral("B")});
    startLimit(fx, QStringLiteral("1"));
    f.nextClick();
    fx.tick(QStringLiteral("A"));
    QCOMPARE(f.panelText(StatusPanel::TimeLeft), QStringLiteral("1:00"));
    tick(f, 30);
    QCOMPARE(f.panelText(StatusPanel::TimeLeft), QStringLiteral("0:29 Min"));
    QCOMPARE(ctl<QLabel>(f, "Label1")->text(), QStringLiteral("The test end's: 29 sec."));
    QString labelDuringBox;
    tick(f, 29);
    fx.script.duringBox = [&] { labelDuringBox = ctl<QLabel>(f, "Label1")->text(); };
    tick(f, 1);
    QCOMPARE(labelDuringBox, QStringLiteral("The test is over Time out."));
    QCOMPARE(fx.script.shown, (QStringList{TimeOverBox, QStringLiteral("message: Your result are 50.00%")}));
    QCOMPARE(fx.script.captions, QStringList{QString()}); // the application's name
    QVERIFY(f.wrongAnswerWindow()->isVisible());
    QVERIFY(ctl<QLabel>(f, "Label1")->text().isEmpty());
}

// Ticks arrive inside any modal box's loop, so the time-out can end a test while a box waits.
void TestWiring::tickInsideAModalBox()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    ctl<QTimer>(f, "Timer1")->stop();
    ctl<QTimer>(f, "Timer2")->stop();
    f.show();
    fx.load({QStringLiteral("A"), QStringLiteral("B")});
    startLimit(fx, QStringLiteral("1"));
    f.nextClick();
    fx.tick(QStringLiteral("A"));
    tick(f, 59);

    bool tickedInsideBox = false;
    QMessageBox box(QMessageBox::Information, QStringLiteral("brimlow"), QStringLiteral("Waiting"),
                    QMessageBox::Ok, &f);
    QTimer::singleShot(0, &f, [&] {
        tickedInsideBox = QApplication::activeModalWidget() == &box;
        f.Timer2Timer();
    });
    QTimer::singleShot(0, &f, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    box.exec();

    QVERIFY(tickedInsideBox);
    QVERIFY(f.state().TimeOver);
    QCOMPARE(fx.script.shown, (QStringList{TimeOverBox, QStringLiteral("message: Your result are 50.00%")}));
    QVERIFY(f.wrongAnswerWindow()->isVisible());
}

void TestWiring::clock_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("timeFormat");
    QTest::addColumn<QString>("dateFormat");
    // As a user of each locale reads them, with no time zone after the time.
    QTest::newRow("C") << "C"
                       << "HH:mm:ss"
                       << "d MMM yyyy";
    QTest::newRow("German") << "de_DE"
                            << "HH:mm:ss"
                            << "dd.MM.yy";
    QTest::newRow("US English") << "en_US"
                                << "h:mm:ss AP"
                                << "M/d/yy";
}

// Long time and short date of the user's locale (the C locale spells them unlike German or US English).
void TestWiring::clock()
{
    QFETCH(QString, locale);
    QFETCH(QString, timeFormat);
    QFETCH(QString, dateFormat);
    const QLocale loc = locale == QLatin1String("C") ? QLocale::c() : QLocale(locale);
    QLocale::setDefault(loc);
    MainWindowFixture fx;
    TForm1& f = fx.f();
    ctl<QTimer>(f, "Timer1")->stop();

    const QDateTime before = QDateTime::currentDateTime();
    f.Timer1Timer();
    const QDateTime after = QDateTime::currentDateTime();
    QLocale::setDefault(QLocale::c());

    // The second may turn during the tick.
    const QString time = f.panelText(StatusPanel::Clock);
    const QString date = f.panelText(StatusPanel::Date);
    const QStringList times{loc.toString(before.time(), timeFormat), loc.toString(after.time(), timeFormat)};
    const QStringList dates{loc.toString(before.date(), dateFormat), loc.toString(after.date(), dateFormat)};
    QVERIFY2(times.contains(time), qPrintable(time));
    QVERIFY2(dates.contains(date), qPrintable(date));
}

// The real timers reach the handlers (a zero interval lets the event loop fire them at once).
void TestWiring::timersDriveTheHandlers()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    ctl<QTimer>(f, "Timer1")->stop();
    ctl<QTimer>(f, "Timer2")->stop();
    fx.load({QStringLiteral("A")});
    startLimit(fx, QStringLiteral("1"));
    ctl<QTimer>(f, "Timer1")->start(0);
    ctl<QTimer>(f, "Timer2")->start(0);
    for (int i = 0; i < 1000 && (f.panelText(StatusPanel::Clock).isEmpty() ||
                                 f.panelText(StatusPanel::TimeLeft) == QStringLiteral("1:00"));
         ++i)
        QCoreApplication::processEvents();
    QVERIFY(!f.panelText(StatusPanel::Clock).isEmpty());
    QVERIFY(f.panelText(StatusPanel::TimeLeft).endsWith(QStringLiteral(" Min")));
}

QTEST_MAIN(TestWiring)
#include "tst_wiring.moc"
