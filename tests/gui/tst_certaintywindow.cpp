// SPDX-License-Identifier: MIT
// How sure the learner is, in the window: the option dialog's boxes below the designed ones, the
// certainty controls beside the answers (keys 1 to 3, Tab order, kept per question), study mode's
// note, the review's certainty and filter, and the report's calibration table.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>
#include <QtTest>

#include "mainwinfixture.h"
#include "testrun/windows/report.h"
#include "testrun/windows/review.h"

using brimlow::Certainty;

// Each private slot is one test case, run by QTEST_MAIN in declaration order. Every case builds
// its own MainWindowFixture, so no state carries from one to the next.
class TestCertaintyWindow : public QObject {
    Q_OBJECT
private slots:
    void optionDialog();
    void certaintyControls();
    void studyNote();
    void reviewAndReport();
    void offShowsNothing();
};

namespace {

// Makes the widget the active window so that key clicks reach the focus widget. If the wait fails,
// QVERIFY records the failure and returns only from this helper, not from the calling test.
void activate(QWidget& w)
{
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// Builds the object name from the level and passes it to ctl; for example, level 3 gives "sure3",
// the button labelled Sure.
QRadioButton* sure(TForm1& f, int level)
{
    return ctl<QRadioButton>(f, QStringLiteral("sure%1").arg(level).toLatin1().constData());
}

// Ticks the certainty box before the run starts. Study mode stays off unless the caller passes
// true.
void startWithCertainty(MainWindowFixture& fx, bool study = false)
{
    fx.start([study](Toption& o) {
        o.certainty->setChecked(true);
        o.studyMode->setChecked(study);
    });
}

} // namespace

// Ours sit below the designed controls, inside the designed size, and study mode is never on
// together with testing mode.
void TestCertaintyWindow::optionDialog()
{
    MainWindowFixture fx;
    fx.load({QStringLiteral("A")});
    fx.start([](Toption& o) {
        // The dialog keeps its designed size, so the added boxes must fit inside it; the loop
        // below checks this.
        QCOMPARE(o.size(), QSize(463, 307));
        QCOMPARE(o.certainty->text(), QStringLiteral("Ask how sure I am"));
        QCOMPARE(o.studyMode->text(),
                 QStringLiteral("Show whether each answer is right as soon as I move on"));
        QVERIFY(!o.certainty->isChecked());
        QVERIFY(!o.studyMode->isChecked());
        // The rect starts at the origin because a child's geometry is measured in its parent's
        // coordinates.
        const QRect dialog(QPoint(0, 0), o.size());
        // Each of the three added controls must lie inside the dialog and overlap none of the
        // eight designed ones. A failure message names the offending pair.
        for (QWidget* ours : {static_cast<QWidget*>(o.certainty), static_cast<QWidget*>(o.studyMode),
                              static_cast<QWidget*>(o.studyModeNote)}) {
            QVERIFY2(dialog.contains(ours->geometry()), qPrintable(ours->objectName()));
            for (QWidget* designed : {static_cast<QWidget*>(o.SpinEdit1), static_cast<QWidget*>(o.Label1),
                                      static_cast<QWidget*>(o.testingmode), static_cast<QWidget*>(o.Label2),
                                      static_cast<QWidget*>(o.chance), static_cast<QWidget*>(o.Label3),
                                      static_cast<QWidget*>(o.zwischen), static_cast<QWidget*>(o.BitBtn1)})
                QVERIFY2(!ours->geometry().intersects(designed->geometry()),
                         qPrintable(ours->objectName() + QLatin1Char('/') + designed->objectName()));
        }
        // Clearing the designed controls is not enough: the first added box must start below the
        // bottom edge of BitBtn1.
        QVERIFY(o.certainty->y() > o.BitBtn1->geometry().bottom());

        // Turning on testing mode after study mode must untick and disable study mode, and
        // studyModeOn must report it off. Turning testing mode off again enables the box.
        o.studyMode->setChecked(true);
        o.testingmode->setChecked(true);
        QVERIFY(!o.studyMode->isChecked());
        QVERIFY(!o.studyMode->isEnabled());
        QVERIFY(!o.studyModeOn());
        o.testingmode->setChecked(false);
        QVERIFY(o.studyMode->isEnabled());
        QVERIFY(!o.studyMode->accessibleDescription().isEmpty());
    });
    // Both boxes were left at their unticked defaults, so the run records that certainty was not
    // asked.
    QVERIFY(!fx.f().testRun().certaintyAsked());
}

void TestCertaintyWindow::certaintyControls()
{
    MainWindowFixture fx;
    fx.load({QStringLiteral("A"), QStringLiteral("AB")});
    TForm1& f = fx.f();
    activate(f);
    startWithCertainty(fx);
    f.nextClick();
    auto* group = ctl<QGroupBox>(f, "certaintyGroup");
    QVERIFY(group->isVisible());
    QCOMPARE(sure(f, 1)->text(), QStringLiteral("Not sure"));
    QCOMPARE(sure(f, 2)->text(), QStringLiteral("Fairly sure"));
    QCOMPARE(sure(f, 3)->text(), QStringLiteral("Sure"));
    QVERIFY(!QAccessible::queryAccessibleInterface(group)->text(QAccessible::Name).isEmpty());
    // Beside the answers, clear of the question's buttons.
    QVERIFY(!group->geometry().intersects(ctl<QGroupBox>(f, "antworten")->geometry()));
    QVERIFY(!group->geometry().intersects(ctl<QWidget>(f, "bild")->geometry()));

    // The key picks it; the designed keys still tick the answers.
    ctl<QWidget>(f, "Memo1")->setFocus();
    // The question box has the focus and takes no typing. So A still ticks the answer, which
    // stored(1) confirms, and 3 picks Sure.
    QTest::keyClick(&f, Qt::Key_A);
    QTest::keyClick(&f, Qt::Key_3);
    QVERIFY(sure(f, 3)->isChecked());
    QCOMPARE(fx.stored(1), QStringLiteral("A"));
    QCOMPARE(f.testRun().certainty(1), Certainty::Sure);
    // Tab goes from the answers to the certainty.
    rbAt(f, 0)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY2(QApplication::focusWidget() && QApplication::focusWidget()->parentWidget() == group,
             qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString()));

    // Each question keeps its own level. Question 2 starts with no level, key 1 sets Not sure,
    // going back shows question 1's Sure, and coming forward shows Not sure again.
    f.nextClick(); // question 2: none yet, the exclusive group unticked
    for (int level = 1; level <= 3; ++level)
        QVERIFY(!sure(f, level)->isChecked());
    QVERIFY(group->isVisible());
    QTest::keyClick(&f, Qt::Key_1);
    f.previewClick();
    QVERIFY(sure(f, 3)->isChecked());
    f.nextClick();
    QVERIFY(sure(f, 1)->isChecked());
    QCOMPARE(f.testRun().certainty(2), Certainty::NotSure);
}

void TestCertaintyWindow::studyNote()
{
    MainWindowFixture fx;
    fx.load({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    TForm1& f = fx.f();
    activate(f);
    fx.start([](Toption& o) { o.studyMode->setChecked(true); });
    f.nextClick();
    auto* note = ctl<QLabel>(f, "studyNote");
    // The note stays hidden until the learner moves on from an answered question.
    QVERIFY(!note->isVisible());
    // B is wrong for question 1, so moving on shows the note with the right answer.
    fx.tick(QStringLiteral("B"));
    f.nextClick();
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), QStringLiteral("Question 1: wrong. The right answer: A"));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(note);
    QCOMPARE(a->role(), QAccessible::AlertMessage);
    QCOMPARE(a->text(QAccessible::Name), note->text());
    QVERIFY(fx.script.shown.isEmpty()); // a note, no box to close
    // Moving on from question 2, which has no answer, hides the note again.
    f.nextClick();                      // question 2 was left unanswered
    QVERIFY(!note->isVisible());
}

void TestCertaintyWindow::reviewAndReport()
{
    MainWindowFixture fx;
    fx.load({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    TForm1& f = fx.f();
    startWithCertainty(fx);
    // Question 1 is right and Sure, marked +3. Question 2 is wrong and Sure, marked −6. Question 3
    // is wrong with no level picked, counted as not sure, marked 0.
    f.nextClick();
    fx.tick(QStringLiteral("A"));
    sure(f, 3)->click();
    f.nextClick();
    fx.tick(QStringLiteral("A")); // wrong
    sure(f, 3)->click();
    f.nextClick();
    fx.tick(QStringLiteral("A")); // wrong, no certainty: not sure
    f.auswertungClick();
    f.reviewClick(1);
    TReview* review = f.reviewWindow();
    QVERIFY(review->confidentWrong->isVisible());
    QVERIFY(review->reviewCertaintyScore->isVisible());
    // (+3 - 6 + 0) / 3
    QVERIFY2(review->reviewCertaintyScore->text().startsWith(
                 QStringLiteral("Certainty-based score: \u22121.00 (range \u22126 to +3)")),
             qPrintable(review->reviewCertaintyScore->text()));
    // Of the two Sure answers, one is right, so 50 % is what triggers the over-confidence line.
    QVERIFY(review->reviewCertaintyScore->text().contains(
        QStringLiteral("Sure, but right only 50 % of the time: you were over-confident")));
    QCOMPARE(review->reviewCertainty->text(), QStringLiteral("Sure, mark +3"));
    // The filter keeps only question 2, the answer that was sure but wrong, so its mark shows −6.
    review->setConfidentWrongOnly(true);
    QCOMPARE(review->shownNumbers(), QList<int>{2});
    QCOMPARE(review->reviewCertainty->text(), QStringLiteral("Sure, mark \u22126"));

    // Builds the report from the review's snapshot and searches its plain text for each expected
    // part.
    const QString report = EvaluationReport(review->snapshot()).document()->toPlainText();
    for (const QString& part :
         {QStringLiteral("Certainty-based score: \u22121.00"), QStringLiteral("Pays best"),
          QStringLiteral("above 80 %"), QStringLiteral("1 of 2 right (50 %)"),
          QStringLiteral("Not sure, and right 0 % of the time: well judged"),
          QStringLiteral("Certainty: Sure, mark \u22126")})
        QVERIFY2(report.contains(part), qPrintable(part));
}

// An attempt that did not ask shows no certainty anywhere, rather than zeros.
void TestCertaintyWindow::offShowsNothing()
{
    MainWindowFixture fx;
    fx.load({QStringLiteral("A"), QStringLiteral("B")});
    TForm1& f = fx.f();
    // No setup lambda is passed, so certainty stays off for this run.
    fx.start();
    f.nextClick();
    // isVisibleTo is used because this test never shows the window; it checks visibility relative
    // to the window itself.
    QVERIFY(!ctl<QGroupBox>(f, "certaintyGroup")->isVisibleTo(&f));
    // With certainty off, key 2 sets nothing, and the level stays NotAsked.
    QTest::keyClick(&f, Qt::Key_2);
    QCOMPARE(f.testRun().certainty(1), Certainty::NotAsked);
    fx.tick(QStringLiteral("A"));
    f.nextClick();
    QVERIFY(!ctl<QLabel>(f, "studyNote")->isVisibleTo(&f));
    f.auswertungClick();
    f.reviewClick(1);
    TReview* review = f.reviewWindow();
    QVERIFY(!review->confidentWrong->isVisible());
    QVERIFY(!review->reviewCertaintyScore->isVisible());
    QVERIFY(!review->reviewCertainty->isVisible());
    const QString report = EvaluationReport(review->snapshot()).document()->toPlainText();
    // The word Certainty must not appear anywhere in the report, not even with zeros.
    QVERIFY(!report.contains(QStringLiteral("Certainty")));
}

// QTEST_MAIN supplies main, creating the application object and running the slots.
QTEST_MAIN(TestCertaintyWindow)
#include "tst_certaintywindow.moc"
