// SPDX-License-Identifier: MIT
// Flags, the evaluation kept as a value, and tests on the wrongly answered part of a pool.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>

#include "mainwinfixture.h"
#include "testrun/windows/review.h"
#include "testrun/windows/wronganswers.h"

namespace {

// Five questions; the right letters of each.
QStringList five()
{
    // The right letters are, in order, A, B, AC, D and BC; evaluateWithTwoWrong, snapshotIsAValue
    // and flagJumps pick their ticks against this list, so changing it changes the verdicts those
    // tests expect.
    return {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("AC"), QStringLiteral("D"), QStringLiteral("BC")};
}

// Walks through the test answering each question with the letters given ("" leaves it alone).
void answerAll(MainWindowFixture& fx, const QStringList& letters)
{
    // Each letter first moves on with Next, so letters[0] answers question 1 when the test has
    // just started; a question given "" is still shown, and its empty ticks are stored when it is
    // left.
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
    // Against five(): A right, C wrong for B, AC right, A wrong for D, BC right, so three of five
    // are right and questions 2 and 4 are the wrong ones.
    answerAll(fx, {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("AC"), QStringLiteral("A"),
                   QStringLiteral("BC")});
    // The evaluation fills lastEvaluation() and the wrong answer window for the tests that use
    // this helper.
    fx.f().auswertungClick();
}

// Asks the test run about every question number from 1 to QuestionCount and keeps the flagged ones
// in ascending order; with no questions loaded the list is empty. The const_cast is needed because
// testRun() is called on a non-const form.
QList<int> flaggedQuestions(const TForm1& f)
{
    QList<int> out;
    for (int k = 1; k <= f.state().QuestionCount; ++k)
        if (const_cast<TForm1&>(f).testRun().isFlagged(k))
            out << k;
    return out;
}

} // namespace

// Each slot builds its own MainWindowFixture, so no flag, evaluation or retake carries over from
// one test to the next.
class TestRetake : public QObject {
    Q_OBJECT
private slots:
    void flagsFollowTheQuestion();
    void flagsAcrossStartAndOpen_data();
    void flagsAcrossStartAndOpen();
    void flagJumps_data();
    void flagJumps();
    void snapshotIsAValue();
    void snapshotVerdicts();
    void evaluationSignalPerTest();
    void retakeWrongOnes();
    void retakeOfARetake();
    void retakeKeepsPictureFolder();
    void openReturnsToTheWholePool();
    void reviewFromTheWrongAnswerWindow_data();
    void reviewFromTheWrongAnswerWindow();
    void reviewKeyNeedsAnEvaluation();
    void retakeAndBackFromTheReview();
};

void TestRetake::flagsFollowTheQuestion()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load(five());
    fx.start();
    // Right after Start nothing is on show; this first Next shows question 1.
    f.nextClick();
    auto* flag = ctl<QToolButton>(f, "flag");
    QVERIFY(flag->isCheckable());
    QCOMPARE(flag->toolTip(), QStringLiteral("Flag this question for review (Ctrl+M)"));
    flag->click();
    QVERIFY(flag->isChecked());
    QVERIFY(ctl<QLabel>(f, "flagMark")->isVisibleTo(&f));
    // Moving on to question 2 clears the button and the mark, and going back checks it again: the
    // flag belongs to the question, not to the button.
    f.nextClick();
    QVERIFY(!flag->isChecked());
    QVERIFY(!ctl<QLabel>(f, "flagMark")->isVisibleTo(&f));
    f.previewClick();
    QVERIFY(flag->isChecked());
    // A second click on question 1 takes its flag off again, so no question is left flagged.
    flag->click();
    QCOMPARE(flaggedQuestions(f), QList<int>());
    // Nothing on show: nothing to flag.
    MainWindowFixture idle;
    // A fixture with no pool loaded and no test started: the click must leave the button
    // unchecked.
    ctl<QToolButton>(idle.f(), "flag")->click();
    QVERIFY(!ctl<QToolButton>(idle.f(), "flag")->isChecked());
}

void TestRetake::flagsAcrossStartAndOpen_data()
{
    QTest::addColumn<bool>("reopen");
    QTest::addColumn<QList<int>>("kept");
    QTest::newRow("Start keeps them") << false << QList<int>{2, 4};
    QTest::newRow("Open clears them") << true << QList<int>{};
}

void TestRetake::flagsAcrossStartAndOpen()
{
    QFETCH(bool, reopen);
    QFETCH(QList<int>, kept);
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load(five());
    fx.start();
    // k % 2 == 0 flags questions 2 and 4 as they are shown; question 4 is on show when the loop
    // ends.
    for (int k = 1; k <= 4; ++k) {
        f.nextClick();
        if (k % 2 == 0)
            f.flagClick(true);
    }
    QCOMPARE(flaggedQuestions(f), (QList<int>{2, 4}));
    // Loading the pool again stands for Open; the Start that follows then finds no flags left.
    if (reopen)
        fx.load(five());
    fx.start();
    QCOMPARE(flaggedQuestions(f), kept);
}

void TestRetake::flagJumps_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("to");
    // Questions 2 and 4 are flagged.
    QTest::newRow("next from 1") << 1 << true << 2;
    QTest::newRow("next from 2") << 2 << true << 4;
    // No flagged question lies past 4, so the jump stays on 4; going back from 2 stays on 2 in the
    // same way.
    QTest::newRow("next from 4 stays") << 4 << true << 4;
    QTest::newRow("previous from 5") << 5 << false << 4;
    QTest::newRow("previous from 4") << 4 << false << 2;
    QTest::newRow("previous from 2 stays") << 2 << false << 2;
}

void TestRetake::flagJumps()
{
    QFETCH(int, from);
    QFETCH(bool, forward);
    QFETCH(int, to);
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load(five());
    fx.start();
    // Visits all five questions, flagging 2 and 4 on the way; question 5 is on show afterwards.
    for (int k = 1; k <= 5; ++k) {
        f.nextClick();
        if (k == 2 || k == 4)
            f.flagClick(true);
    }
    // Setting the spin field's value jumps straight to question `from`.
    ctl<TSpinEdit>(f, "SpinEdit1")->setValue(from);
    QCOMPARE(f.state().CurQuestion, from);
    // The question left keeps its ticks, as a jump with the spin field does.
    fx.tick(f.state().RightMarks == 1 ? QStringLiteral("C") : QStringLiteral("AB"));
    const QString ticked = fx.ticks();
    // A conditional expression used only for its side effect: one of the two flagged jumps.
    forward ? f.nextFlaggedClick() : f.previousFlaggedClick();
    QCOMPARE(f.state().CurQuestion, to);
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question %1").arg(to));
    // A jump that stays leaves no question behind whose store could be checked.
    if (to != from)
        QCOMPARE(fx.stored(from), ticked);
    QVERIFY(ctl<QToolButton>(f, "flag")->isChecked());
    // No box comes up, not even when no flagged question lies in that direction.
    QVERIFY(fx.script.shown.isEmpty());
}

void TestRetake::snapshotIsAValue()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load(five());
    fx.start();
    // Against five(): right, wrong, right, left empty, and B where BC is right, so 2 of 5 are
    // right, 40.00%.
    answerAll(fx, {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("AC"), QStringLiteral(""),
                   QStringLiteral("B")});
    QVERIFY(!f.testRun().lastEvaluation());
    f.auswertungClick();
    // lastEvaluation() is tested for presence and read through ->; it is empty until the first
    // evaluation of a test.
    const auto& e = f.testRun().lastEvaluation();
    QVERIFY(e);
    QCOMPARE(e->right, 2);
    QCOMPARE(e->questionCount, 5);
    QCOMPARE(QString::fromStdString(e->resultText), QStringLiteral("Your result are 40.00%"));
    // questions is indexed from 0, so [1] is question 2, answered C where B is right.
    const brimlow::TAnswerRec before = e->questions[1].answer;
    // Changing an answer afterwards leaves the evaluation as it was.
    ctl<TSpinEdit>(f, "SpinEdit1")->setValue(2);
    // B would now make question 2 right; the stored answer changes, while the evaluation keeps its
    // Chosen and its Wrong verdict.
    fx.tick(QStringLiteral("B"));
    QCOMPARE(fx.stored(2), QStringLiteral("B"));
    QVERIFY(f.testRun().lastEvaluation()->questions[1].answer.Chosen == before.Chosen);
    QCOMPARE(f.testRun().lastEvaluation()->questions[1].verdict, brimlow::Verdict::Wrong);
    // A new Start is a new test without an evaluation.
    fx.start();
    QVERIFY(!f.testRun().lastEvaluation());
}

void TestRetake::snapshotVerdicts()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load(five());
    fx.start();
    // Questions 1 to 3 are shown and left with A, C and nothing; questions 4 and 5 are never
    // reached.
    answerAll(fx, {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("")});
    // Question 3 is on show after answerAll, so it is the one flagged.
    f.flagClick(true);
    f.auswertungClick();
    const auto& e = *f.testRun().lastEvaluation();
    using V = brimlow::Verdict;
    // Question 3 was shown but left: its empty ticks are stored, so it counts as answered wrong.
    const QList<V> expected{V::Right, V::Wrong, V::Wrong, V::NotAnswered, V::NotAnswered};
    for (int k = 0; k < 5; ++k)
        QCOMPARE(e.questions[static_cast<std::size_t>(k)].verdict, expected[k]);
    QVERIFY(e.questions[2].flagged);
    QVERIFY(!e.questions[1].flagged);
    // In a whole pool each question's poolNumber equals its number.
    QCOMPARE(e.questions[4].poolNumber, 5);
}

void TestRetake::evaluationSignalPerTest()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    // evaluated carries the test's serial as its second argument, read below with at(1).
    QSignalSpy spy(&f.testRun(), &TestRun::evaluated);
    fx.load(five());
    fx.start();
    answerAll(fx, {QStringLiteral("A")});
    f.auswertungClick();
    // Evaluating the same test a second time emits again, with the same serial.
    f.auswertungClick();
    fx.start();
    f.auswertungClick();
    QCOMPARE(spy.count(), 3);
    const auto serial = [&](int i) { return spy.at(i).at(1).value<quint64>(); };
    QCOMPARE(serial(0), serial(1)); // the same test evaluated twice
    // The Start before the third evaluation begins a new test, which gets a new serial.
    QVERIFY(serial(2) != serial(1));
}

void TestRetake::retakeWrongOnes()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    evaluateWithTwoWrong(fx);
    QCOMPARE(f.wrongAnswerWindow()->lines(), (QStringList{QStringLiteral("Answer 2"), QStringLiteral("Answer 4")}));
    // Gathers the number of every question not Right, NotAnswered included; here 2 and 4.
    std::vector<int> wrong;
    for (const auto& q : f.testRun().lastEvaluation()->questions)
        if (q.verdict != brimlow::Verdict::Right)
            wrong.push_back(q.number);
    fx.clearShown();
    // startRetake builds a pool of the kind given from the listed question numbers and starts a
    // test on it.
    f.testRun().startRetake(wrong, brimlow::PoolKind::Retake);
    // The option dialog of Start came up at once.
    QCOMPARE(fx.script.execCount, 1 + 1);
    QCOMPARE(f.state().QuestionCount, 2);
    QVERIFY(f.state().Started);
    QVERIFY(f.windowTitle().contains(QStringLiteral("Retake of pool.bml")));
    QCOMPARE(ctl<QLabel>(f, "poolNote")->text(), QStringLiteral("Retake of pool.bml: 2 question(s)"));
    f.nextClick();
    // The status panel counts within the retake, while shownQuestion() names the question by its
    // number in the whole pool.
    QCOMPARE(f.panelText(StatusPanel::Question), QStringLiteral("Question 1 of 2"));
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question 2"));
    // B is right for pool question 2; pool question 4 is left unanswered, so the retake ends 1 of
    // 2.
    fx.tick(QStringLiteral("B"));
    f.nextClick();
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question 4"));
    f.auswertungClick();
    QCOMPARE(f.panelText(StatusPanel::Result), QStringLiteral("1 from 2 are right --> 50.00%"));
    // The wrong answer window numbers by the retake: its line "Answer 2" is pool question 4.
    QCOMPARE(f.wrongAnswerWindow()->lines(), QStringList{QStringLiteral("Answer 2")});
    const auto& e = *f.testRun().lastEvaluation();
    QCOMPARE(e.kind, brimlow::PoolKind::Retake);
    // questions[1], the retake's second question, keeps pool number 4.
    QCOMPARE(e.questions[1].poolNumber, 4);
}

void TestRetake::retakeOfARetake()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load(five());
    fx.start();
    // The numbers given count in the pool on show: {2, 3, 5} of the whole pool, then {2, 3} of
    // that retake, which are pool questions 3 and 5.
    f.testRun().startRetake({2, 3, 5}, brimlow::PoolKind::Retake);
    f.testRun().startRetake({2, 3}, brimlow::PoolKind::Retake);
    QCOMPARE(f.state().QuestionCount, 2);
    QCOMPARE(f.testRun().fileNumber(1), 3);
    QCOMPARE(f.testRun().fileNumber(2), 5);
    f.nextClick();
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question 3"));
    // Nothing to retake: the pool stays.
    f.testRun().startRetake({}, brimlow::PoolKind::Retake);
    QCOMPARE(f.state().QuestionCount, 2);
}

void TestRetake::retakeKeepsPictureFolder()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    QStringList lines = MainWindowFixture::poolLines({QStringLiteral("A"), QStringLiteral("B")});
    // The last line gives way to a #4 section naming pic.png, then "#"; the picture belongs to
    // question 2, the pool's last question, as the retake below shows.
    lines.removeLast();
    lines << QStringLiteral("#4") << QStringLiteral("pic.png") << QStringLiteral("#");
    f.openPool(fx.writePool(QStringLiteral("pics.bml"), lines));
    const std::string folder = f.state().PoolFolder;
    QVERIFY(!folder.empty());
    fx.start();
    // The Practice kind reads "Practice from" in the note where a Retake reads "Retake of".
    f.testRun().startRetake({2}, brimlow::PoolKind::Practice);
    QCOMPARE(f.state().PoolFolder, folder);
    // Questions is indexed from 1, so Questions[1] is the practice's only question, pool question
    // 2 with its picture.
    QCOMPARE(QString::fromStdString(f.state().Questions[1].Picture), QStringLiteral("pic.png"));
    QCOMPARE(ctl<QLabel>(f, "poolNote")->text(), QStringLiteral("Practice from pics.bml: 1 question(s)"));
}

void TestRetake::openReturnsToTheWholePool()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load(five());
    const QString path = f.testRun().poolPath();
    fx.start();
    f.testRun().startRetake({1}, brimlow::PoolKind::Retake);
    // Opening the same pool path again leaves the retake for the whole pool.
    f.openPool(path);
    QCOMPARE(f.state().QuestionCount, 5);
    QCOMPARE(f.testRun().poolKind(), brimlow::PoolKind::Whole);
    QVERIFY(ctl<QLabel>(f, "poolNote")->isHidden());
    QVERIFY(!f.windowTitle().contains(QStringLiteral("Retake")));
}

void TestRetake::reviewFromTheWrongAnswerWindow_data()
{
    QTest::addColumn<int>("selectedLine");  // -1: none
    QTest::addColumn<bool>("byButton");
    QTest::addColumn<int>("question");
    // With nothing selected the review opens at the first wrong question, 2; the second line, row
    // 1, stands for question 4.
    QTest::newRow("Review... without a selection") << -1 << true << 2;
    QTest::newRow("Review... with the second line selected") << 1 << true << 4;
    QTest::newRow("line activated") << 1 << false << 4;
}

void TestRetake::reviewFromTheWrongAnswerWindow()
{
    QFETCH(int, selectedLine);
    QFETCH(bool, byButton);
    QFETCH(int, question);
    MainWindowFixture fx;
    TForm1& f = fx.f();
    evaluateWithTwoWrong(fx);
    Tfalsche* w = f.wrongAnswerWindow();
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
    // The review opens with the wrong-only filter on, so only questions 2 and 4 are in its list.
    QVERIFY(ctl<QCheckBox>(*r, "reviewWrongOnly")->isChecked());
    QCOMPARE(r->shownNumbers(), (QList<int>{2, 4}));
}

void TestRetake::reviewKeyNeedsAnEvaluation()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load(five());
    fx.start();
    answerAll(fx, {QStringLiteral("A")});
    auto* key = ctl<QShortcut>(f, "reviewShortcut");
    QCOMPARE(key->key(), QKeySequence(Qt::CTRL | Qt::Key_R));
    // Before any evaluation the shortcut creates no review window at all.
    emit key->activated();
    QVERIFY(!f.reviewWindow());
    f.auswertungClick();
    emit key->activated();
    QVERIFY(f.reviewWindow() && f.reviewWindow()->isVisible());
    // Opened by the key, the review starts at question 1 with the wrong-only filter off.
    QCOMPARE(f.reviewWindow()->currentQuestion(), 1);
    QVERIFY(!ctl<QCheckBox>(*f.reviewWindow(), "reviewWrongOnly")->isChecked());
    // A new Start is a new test: nothing to review until it is evaluated.
    f.reviewWindow()->hide();
    fx.start();
    emit key->activated();
    QVERIFY(!f.reviewWindow()->isVisible());
}

void TestRetake::retakeAndBackFromTheReview()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    evaluateWithTwoWrong(fx);
    // reviewClick opens the review window on the evaluation; its retake button then starts a
    // retake of the two wrong questions.
    f.reviewClick(0, true);
    ctl<QPushButton>(*f.reviewWindow(), "retakeButton")->click();
    QCOMPARE(f.state().QuestionCount, 2);
    QCOMPARE(f.testRun().poolKind(), brimlow::PoolKind::Retake);
    f.nextClick();
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question 2"));
    // The review of the retake offers the way back.
    QVERIFY(!ctl<QPushButton>(*f.reviewWindow(), "fullPool")->isEnabled());
    f.auswertungClick();
    QVERIFY(ctl<QPushButton>(*f.reviewWindow(), "fullPool")->isEnabled());
    // Its click opens the whole pool of five again.
    ctl<QPushButton>(*f.reviewWindow(), "fullPool")->click();
    QCOMPARE(f.state().QuestionCount, 5);
    QCOMPARE(f.testRun().poolKind(), brimlow::PoolKind::Whole);
}

QTEST_MAIN(TestRetake)
#include "tst_retake.moc"
