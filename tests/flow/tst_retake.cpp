// SPDX-License-Identifier: MIT
// Flags, the evaluation kept as a value, and tests on the wrongly answered part of a pool.
#include <QSignalSpy>
#include <QtTest>

#include "support/faketestview.h"

namespace {

// Five questions; the right letters of each.
QStringList five()
{
    // Question k gets entry k: 1 A, 2 B, 3 AC, 4 D and 5 BC, so questions 3 and 5 have two right
    // letters each.
    return {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("AC"), QStringLiteral("D"),
            QStringLiteral("BC")};
}

// Walks through the test answering each question with the letters given ("" leaves it alone).
void answerAll(FakeTestFixture& fx, const QStringList& letters)
{
    for (const QString& l : letters) {
        // Start shows no question by itself, and the first next click brings question 1, so entry
        // k of the list lands on question k.
        fx.run.nextClick();
        fx.view.tick(l);
    }
}

// Loads the five questions, starts, answers 2 and 4 wrongly and the rest rightly, and evaluates.
void evaluateWithTwoWrong(FakeTestFixture& fx)
{
    fx.load(five());
    fx.start();
    // Checked against five(): C instead of B at question 2 and A instead of D at question 4 are
    // wrong, and the other three match, so the evaluation finds 3 of 5 right.
    answerAll(fx, {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("AC"), QStringLiteral("A"),
                   QStringLiteral("BC")});
    fx.run.auswertungClick();
}

// Asks the run about each number from 1 to QuestionCount, so the list comes out in ascending order
// and is empty when nothing is flagged.
QList<int> flaggedQuestions(FakeTestFixture& fx)
{
    QList<int> out;
    for (int k = 1; k <= fx.s().QuestionCount; ++k)
        if (fx.run.isFlagged(k))
            out << k;
    return out;
}

} // namespace

// Each slot builds its own fixture, so no flag, answer or evaluation passes from one test to the
// next; each _data slot feeds its rows to the slot of the same name.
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
    void retakeOfTheEvaluation();
    void retakeOfARetake();
    void retakeKeepsPictureFolder();
    void openReturnsToTheWholePool();
};

void TestRetake::flagsFollowTheQuestion()
{
    FakeTestFixture fx;
    fx.load(five());
    fx.start();
    fx.run.nextClick();
    // The flag belongs to question 1, not to the view: moving on clears the view's mark and going
    // back brings it back.
    fx.view.clickFlag();
    QVERIFY(fx.view.flagged);
    QCOMPARE(flaggedQuestions(fx), QList<int>{1});
    fx.run.nextClick();
    QVERIFY(!fx.view.flagged);
    fx.run.previewClick();
    QVERIFY(fx.view.flagged);
    // A second click on a flagged question takes the flag off again.
    fx.view.clickFlag();
    QCOMPARE(flaggedQuestions(fx), QList<int>());
    // Nothing on show: nothing to flag.
    FakeTestFixture idle;
    idle.view.clickFlag();
    QVERIFY(!idle.view.flagged);
}

void TestRetake::flagsAcrossStartAndOpen_data()
{
    QTest::addColumn<bool>("reopen");
    QTest::addColumn<QList<int>>("kept");
    // The same file loaded again counts as Open and drops the flags, while Start on its own keeps
    // them.
    QTest::newRow("Start keeps them") << false << QList<int>{2, 4};
    QTest::newRow("Open clears them") << true << QList<int>{};
}

void TestRetake::flagsAcrossStartAndOpen()
{
    QFETCH(bool, reopen);
    QFETCH(QList<int>, kept);
    FakeTestFixture fx;
    fx.load(five());
    fx.start();
    // Flags each even question among the first four, that is 2 and 4; question 5 is never reached.
    for (int k = 1; k <= 4; ++k) {
        fx.run.nextClick();
        if (k % 2 == 0)
            fx.run.flagClick(true);
    }
    QCOMPARE(flaggedQuestions(fx), (QList<int>{2, 4}));
    if (reopen)
        fx.load(five());
    fx.start();
    QCOMPARE(flaggedQuestions(fx), kept);
}

void TestRetake::flagJumps_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("to");
    // Questions 2 and 4 are flagged.
    QTest::newRow("next from 1") << 1 << true << 2;
    // No flagged question lies beyond 4 or before 2, so those jumps stay where they are.
    QTest::newRow("next from 2") << 2 << true << 4;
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
    FakeTestFixture fx;
    fx.load(five());
    fx.start();
    for (int k = 1; k <= 5; ++k) {
        fx.run.nextClick();
        if (k == 2 || k == 4)
            fx.run.flagClick(true);
    }
    // Jumps straight to a question, as the spin field does, without passing the others.
    fx.view.writeQuestionNumber(from);
    QCOMPARE(fx.s().CurQuestion, from);
    // The question left keeps its ticks, as a jump with the spin field does.
    fx.view.tick(fx.s().RightMarks == 1 ? QStringLiteral("C") : QStringLiteral("AB"));
    const QString ticked = fx.view.ticks();
    forward ? fx.run.nextFlaggedClick() : fx.run.previousFlaggedClick();
    QCOMPARE(fx.s().CurQuestion, to);
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question %1").arg(to));
    // When the jump stays put, no question is left and so there is nothing new to compare.
    if (to != from)
        QCOMPARE(fx.stored(from), ticked);
    // Every target row lands on question 2 or 4, so the flag shows and no box comes up.
    QVERIFY(fx.view.flagged);
    QVERIFY(fx.view.shown.isEmpty());
}

void TestRetake::snapshotIsAValue()
{
    FakeTestFixture fx;
    fx.load(five());
    fx.start();
    answerAll(fx, {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("AC"), QStringLiteral(""),
                   QStringLiteral("B")});
    QVERIFY(!fx.run.lastEvaluation());
    fx.run.auswertungClick();
    const auto& e = fx.run.lastEvaluation();
    QVERIFY(e);
    // Against five(), questions 1 and 3 are right, 2 is wrong, 4 is left and 5 has B for BC. That
    // gives 2 of 5, hence 40.00%.
    QCOMPARE(e->right, 2);
    QCOMPARE(e->questionCount, 5);
    QCOMPARE(QString::fromStdString(e->resultText), QStringLiteral("Your result are 40.00%"));
    // questions is zero-based, so index 1 is question 2, answered C.
    const brimlow::TAnswerRec before = e->questions[1].answer;
    // Changing an answer afterwards leaves the evaluation as it was.
    fx.view.writeQuestionNumber(2);
    fx.view.tick(QStringLiteral("B"));
    QCOMPARE(fx.stored(2), QStringLiteral("B"));
    // The stored answer is now B, which would be right, yet the snapshot still holds C and its
    // Wrong verdict.
    QVERIFY(fx.run.lastEvaluation()->questions[1].answer.Chosen == before.Chosen);
    QCOMPARE(fx.run.lastEvaluation()->questions[1].verdict, brimlow::Verdict::Wrong);
    // A new Start is a new test without an evaluation.
    fx.start();
    QVERIFY(!fx.run.lastEvaluation());
}

void TestRetake::snapshotVerdicts()
{
    FakeTestFixture fx;
    fx.load(five());
    fx.start();
    answerAll(fx, {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("")});
    // Flags the question on show, question 3, so it is the only flagged entry in the snapshot.
    fx.run.flagClick(true);
    fx.run.auswertungClick();
    const auto& e = *fx.run.lastEvaluation();
    using V = brimlow::Verdict;
    // Question 3 was shown but left: its empty ticks are stored, so it counts as answered wrong.
    const QList<V> expected{V::Right, V::Wrong, V::Wrong, V::NotAnswered, V::NotAnswered};
    for (int k = 0; k < 5; ++k)
        QCOMPARE(e.questions[static_cast<std::size_t>(k)].verdict, expected[k]);
    QVERIFY(e.questions[2].flagged);
    QVERIFY(!e.questions[1].flagged);
    // Index 4 is question 5; in the whole pool its pool number is its place.
    QCOMPARE(e.questions[4].poolNumber, 5);
}

void TestRetake::evaluationSignalPerTest()
{
    FakeTestFixture fx;
    QSignalSpy spy(&fx.run, &TestRun::evaluated);
    fx.load(five());
    fx.start();
    answerAll(fx, {QStringLiteral("A")});
    fx.run.auswertungClick();
    fx.run.auswertungClick();
    fx.start();
    fx.run.auswertungClick();
    // Every evaluation sends the signal, including a second one of the same test.
    QCOMPARE(spy.count(), 3);
    // The signal's second argument is a serial of the test: it is equal for two evaluations of one
    // test and new after Start.
    const auto serial = [&](int i) { return spy.at(i).at(1).value<quint64>(); };
    QCOMPARE(serial(0), serial(1)); // the same test evaluated twice
    QVERIFY(serial(2) != serial(1));
}

void TestRetake::retakeWrongOnes()
{
    FakeTestFixture fx;
    evaluateWithTwoWrong(fx);
    QCOMPARE(fx.view.wrongAnswerLines, (QStringList{QStringLiteral("Answer 2"), QStringLiteral("Answer 4")}));
    std::vector<int> wrong;
    // Everything not judged Right goes into the retake, here questions 2 and 4.
    for (const auto& q : fx.run.lastEvaluation()->questions)
        if (q.verdict != brimlow::Verdict::Right)
            wrong.push_back(q.number);
    fx.view.shown.clear();
    fx.run.startRetake(wrong, brimlow::PoolKind::Retake);
    // The option dialog of Start came up at once.
    QCOMPARE(fx.view.optionDialogs, 1 + 1);
    QCOMPARE(fx.s().QuestionCount, 2);
    QVERIFY(fx.s().Started);
    QCOMPARE(fx.view.poolNote, QStringLiteral("Retake of pool.bml: 2 question(s)"));
    fx.run.nextClick();
    // The status panel counts inside the retake (1 of 2), while the text shows pool question 2.
    QCOMPARE(fx.view.panel(StatusPanel::Question), QStringLiteral("Question 1 of 2"));
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question 2"));
    // B is right for pool question 2; question 4 is left alone, so the result is 1 of 2, 50.00%.
    fx.view.tick(QStringLiteral("B"));
    fx.run.nextClick();
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question 4"));
    fx.run.auswertungClick();
    QCOMPARE(fx.view.panel(StatusPanel::Result), QStringLiteral("1 from 2 are right --> 50.00%"));
    QCOMPARE(fx.view.wrongAnswerLines, QStringList{QStringLiteral("Answer 2")});
    const auto& e = *fx.run.lastEvaluation();
    QCOMPARE(e.kind, brimlow::PoolKind::Retake);
    // The second retake question keeps pool number 4, so wrong lines and further retakes can point
    // back into the file.
    QCOMPARE(e.questions[1].poolNumber, 4);
}

// A retake taken from the evaluation itself holds what it judged wrong or left, also once
// another pool is on show.
void TestRetake::retakeOfTheEvaluation()
{
    FakeTestFixture fx;
    evaluateWithTwoWrong(fx);
    // Copied out before another pool opens, so the retake below works from this value, not from
    // what the run holds later.
    const brimlow::EvaluationSnapshot e = *fx.run.lastEvaluation();
    fx.open(fx.writePool(QStringLiteral("other.bml"), FakeTestFixture::poolLines({QStringLiteral("C")})));
    QCOMPARE(fx.s().QuestionCount, 1);
    fx.run.startRetake(e);
    QCOMPARE(fx.s().QuestionCount, 2);
    // fileNumber maps a place in the retake to a question number in pool.bml.
    QCOMPARE(fx.run.fileNumber(1), 2);
    QCOMPARE(fx.run.fileNumber(2), 4);
    QCOMPARE(fx.view.poolNote, QStringLiteral("Retake of pool.bml: 2 question(s)"));
    fx.run.nextClick();
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question 2"));
}

void TestRetake::retakeOfARetake()
{
    FakeTestFixture fx;
    fx.load(five());
    fx.start();
    // The first retake numbers pool questions 2, 3 and 5 as 1, 2 and 3. The second takes its
    // places 2 and 3, which are pool questions 3 and 5.
    fx.run.startRetake({2, 3, 5}, brimlow::PoolKind::Retake);
    fx.run.startRetake({2, 3}, brimlow::PoolKind::Retake);
    QCOMPARE(fx.s().QuestionCount, 2);
    QCOMPARE(fx.run.fileNumber(1), 3);
    QCOMPARE(fx.run.fileNumber(2), 5);
    fx.run.nextClick();
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question 3"));
    // Nothing to retake: the pool stays.
    fx.run.startRetake({}, brimlow::PoolKind::Retake);
    QCOMPARE(fx.s().QuestionCount, 2);
}

void TestRetake::retakeKeepsPictureFolder()
{
    FakeTestFixture fx;
    QStringList lines = FakeTestFixture::poolLines({QStringLiteral("A"), QStringLiteral("B")});
    // The last line of the written pool is replaced by three lines; the checks below show they
    // give question 2 the picture pic.png.
    lines.removeLast();
    lines << QStringLiteral("#4") << QStringLiteral("pic.png") << QStringLiteral("#");
    QVERIFY(fx.open(fx.writePool(QStringLiteral("pics.bml"), lines)));
    const std::string folder = fx.s().PoolFolder;
    QVERIFY(!folder.empty());
    fx.start();
    // A one-question practice pool made of pool question 2, whose picture must still be found in
    // the folder of pics.bml.
    fx.run.startRetake({2}, brimlow::PoolKind::Practice);
    QCOMPARE(fx.s().PoolFolder, folder);
    QCOMPARE(QString::fromStdString(fx.s().Questions[1].Picture), QStringLiteral("pic.png"));
    QCOMPARE(fx.view.poolNote, QStringLiteral("Practice from pics.bml: 1 question(s)"));
}

void TestRetake::openReturnsToTheWholePool()
{
    FakeTestFixture fx;
    fx.load(five());
    const QString path = fx.run.poolPath();
    fx.start();
    fx.run.startRetake({1}, brimlow::PoolKind::Retake);
    QVERIFY(!fx.view.poolNote.isEmpty());
    // Opening the same file again brings back all five questions, the kind Whole and an empty pool
    // note.
    fx.open(path);
    QCOMPARE(fx.s().QuestionCount, 5);
    QCOMPARE(fx.run.poolKind(), brimlow::PoolKind::Whole);
    QVERIFY(fx.view.poolNote.isEmpty());
}

QTEST_GUILESS_MAIN(TestRetake)
#include "tst_retake.moc"
