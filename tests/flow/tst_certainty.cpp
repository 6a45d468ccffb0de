// SPDX-License-Identifier: MIT
// How sure the learner is: a certainty kept per question like its answer, in the evaluation, in
// the resume file (also one written before certainties existed); study mode's verdict on moving
// on; and the words of the calibration.
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "support/faketestview.h"
#include "testrun/certaintytext.h"
#include "testrun/resumefile.h"

using brimlow::Certainty;

class TestCertainty : public QObject {
    Q_OBJECT
private slots:
    void keptPerQuestion();
    void offAsBefore();
    void restoredByResume();
    void olderResumeFileNotAsked();
    void studyMode();
    void studyModeNotWithTestingMode();
    void calibrationTexts_data();
    void calibrationTexts();
    void scoreOfEvaluation();
};

namespace {

FakeTestView::Options certaintyOn()
{
    FakeTestView::Options o;
    o.certainty = true;
    return o;
}

} // namespace

void TestCertainty::keptPerQuestion()
{
    FakeTestFixture fx;
    fx.load({QStringLiteral("A"), QStringLiteral("AB"), QStringLiteral("C"), QStringLiteral("D")});
    fx.start(certaintyOn());
    QVERIFY(!fx.view.certaintyShown); // no question on show yet
    fx.run.nextClick();
    QVERIFY(fx.view.certaintyShown);
    QCOMPARE(fx.view.certaintyTicked, Certainty::NotAsked);
    fx.view.tick(QStringLiteral("A"));
    fx.view.clickCertainty(Certainty::Sure);
    fx.run.nextClick();
    QCOMPARE(fx.view.certaintyTicked, Certainty::NotAsked); // question 2 has none yet
    fx.view.clickCertainty(Certainty::FairlySure);
    fx.view.tick(QStringLiteral("A"));
    fx.run.nextClick();
    fx.view.tick(QStringLiteral("A")); // wrong, and no certainty given
    fx.run.nextClick();
    fx.view.clickCertainty(Certainty::NotSure); // a certainty without an answer

    fx.run.previewClick();
    fx.run.previewClick();
    QCOMPARE(fx.view.certaintyTicked, Certainty::FairlySure);
    fx.view.typeNumber(QStringLiteral("1"));
    QCOMPARE(fx.view.certaintyTicked, Certainty::Sure);
    QCOMPARE(fx.view.ticks(), QStringLiteral("A"));
    QCOMPARE(fx.run.certainty(1), Certainty::Sure);
    QCOMPARE(fx.run.certainty(3), Certainty::NotAsked);
    // Changing it is kept as well.
    fx.view.clickCertainty(Certainty::NotSure);
    QCOMPARE(fx.run.certainty(1), Certainty::NotSure);
    fx.view.clickCertainty(Certainty::Sure);

    fx.run.auswertungClick();
    const brimlow::EvaluationSnapshot& e = *fx.run.lastEvaluation();
    QVERIFY(e.certaintyAsked);
    QCOMPARE(e.questions[0].certainty, Certainty::Sure);
    QCOMPARE(e.questions[1].certainty, Certainty::FairlySure);
    QCOMPARE(e.questions[2].certainty, Certainty::NotSure); // answered without one
    QCOMPARE(e.questions[3].verdict, brimlow::Verdict::NotAnswered);
    // +3 (sure, right) -2 (fairly sure, but only A of AB) +0 (not sure, wrong) +0 (not answered)
    QCOMPARE(CertaintyTexts::scoreOf(e).total, 1);
    QCOMPARE(CertaintyTexts::markOf(e.questions[1]), -2);

    // A new Start keeps the certainties as it keeps the answers; Open drops them.
    fx.start(certaintyOn());
    QCOMPARE(fx.run.certainty(1), Certainty::Sure);
    fx.load({QStringLiteral("A")});
    QCOMPARE(fx.run.certainty(1), Certainty::NotAsked);
}

// With the option off nothing is shown or kept, and the designed counters run as they always did.
void TestCertainty::offAsBefore()
{
    FakeTestFixture fx;
    fx.load({QStringLiteral("A"), QStringLiteral("B")});
    fx.start();
    fx.run.nextClick();
    fx.view.tick(QStringLiteral("B"));
    fx.view.clickCertainty(Certainty::Sure); // no control on show: the test takes nothing
    fx.run.nextClick();
    QVERIFY(!fx.view.certaintyShown);
    QCOMPARE(fx.run.certainty(1), Certainty::NotAsked);
    QCOMPARE(fx.view.studyNotes, 0);
    fx.run.auswertungClick();
    const brimlow::EvaluationSnapshot& e = *fx.run.lastEvaluation();
    QVERIFY(!e.certaintyAsked);
    QVERIFY(!e.studyMode);
    QCOMPARE(e.questions[0].certainty, Certainty::NotAsked);
    QCOMPARE(fx.view.panel(StatusPanel::Result), QStringLiteral("0 from 2 are right --> 0%"));
    QVERIFY(fx.run.resumeState().certainties.empty());
}

void TestCertainty::restoredByResume()
{
    FakeTestFixture a;
    const QString pool = a.writePool(
        QStringLiteral("pool.bml"),
        FakeTestFixture::poolLines({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    QVERIFY(a.open(pool));
    a.start(certaintyOn());
    a.run.nextClick();
    a.view.tick(QStringLiteral("A"));
    a.view.clickCertainty(Certainty::Sure);
    a.run.nextClick();
    a.view.clickCertainty(Certainty::FairlySure);
    const brimlow::ResumeReadResult saved =
        brimlow::resumeFromJson(brimlow::resumeToJson(a.run.resumeState()));
    QCOMPARE(saved.status, brimlow::ResumeReadStatus::Ok);
    QVERIFY(saved.state.options.certainty);
    QCOMPARE(saved.state.certainties, (std::vector<std::uint8_t>{3, 2, 0}));

    FakeTestFixture b;
    QVERIFY(b.open(pool));
    QVERIFY(b.run.resumeTest(saved.state));
    QVERIFY(b.run.certaintyAsked());
    QVERIFY(b.view.certaintyShown);
    QCOMPARE(b.view.certaintyTicked, Certainty::FairlySure); // question 2 on show
    b.run.previewClick();
    QCOMPARE(b.view.certaintyTicked, Certainty::Sure);
    b.run.auswertungClick();
    QCOMPARE(b.run.lastEvaluation()->questions[0].certainty, Certainty::Sure);
}

void TestCertainty::olderResumeFileNotAsked()
{
    FakeTestFixture a;
    const QString pool = a.writePool(QStringLiteral("pool.bml"),
                                     FakeTestFixture::poolLines({QStringLiteral("A"), QStringLiteral("B")}));
    QVERIFY(a.open(pool));
    a.start(certaintyOn());
    a.run.nextClick();
    a.view.tick(QStringLiteral("A"));
    a.view.clickCertainty(Certainty::Sure);
    QJsonObject o = QJsonDocument::fromJson(brimlow::resumeToJson(a.run.resumeState())).object();
    QVERIFY(o.contains(QStringLiteral("certainties")));
    o.remove(QStringLiteral("certainties"));
    QJsonObject options = o.value(QStringLiteral("options")).toObject();
    options.remove(QStringLiteral("certainty"));
    options.remove(QStringLiteral("studyMode"));
    o.insert(QStringLiteral("options"), options);
    const brimlow::ResumeReadResult older = brimlow::resumeFromJson(QJsonDocument(o).toJson());
    QCOMPARE(older.status, brimlow::ResumeReadStatus::Ok);
    QVERIFY(!older.state.options.certainty);

    FakeTestFixture b;
    QVERIFY(b.open(pool));
    QVERIFY(b.run.resumeTest(older.state));
    QVERIFY(!b.run.certaintyAsked());
    QVERIFY(!b.view.certaintyShown);
    QCOMPARE(b.stored(1), QStringLiteral("A"));
    b.run.auswertungClick();
    QVERIFY(!b.run.lastEvaluation()->certaintyAsked);
    QCOMPARE(b.run.lastEvaluation()->questions[0].certainty, Certainty::NotAsked);

    // Certainties of the wrong length or level make the file unreadable, as any damage does.
    o.insert(QStringLiteral("certainties"), QJsonArray{3});
    QCOMPARE(brimlow::resumeFromJson(QJsonDocument(o).toJson()).status,
             brimlow::ResumeReadStatus::Unparseable);
    o.insert(QStringLiteral("certainties"), QJsonArray{4, 0});
    QCOMPARE(brimlow::resumeFromJson(QJsonDocument(o).toJson()).status,
             brimlow::ResumeReadStatus::Unparseable);
}

void TestCertainty::studyMode()
{
    FakeTestFixture fx;
    fx.load({QStringLiteral("A"), QStringLiteral("BC"), QStringLiteral("A")});
    fx.s().Questions[2].Remark = "Both B and C.\r\n";
    FakeTestView::Options o;
    o.studyMode = true;
    fx.start(o);
    fx.run.nextClick();
    QCOMPARE(fx.view.studyNote, QString()); // nothing left behind yet
    fx.view.tick(QStringLiteral("A"));
    fx.run.nextClick();
    QCOMPARE(fx.view.studyNote, QStringLiteral("Question 1: right."));
    QVERIFY(fx.view.studyNoteRight);
    fx.view.tick(QStringLiteral("B"));
    fx.run.nextClick();
    QCOMPARE(fx.view.studyNote, QStringLiteral("Question 2: wrong. The right answer: B C\nBoth B and C."));
    QVERIFY(!fx.view.studyNoteRight);
    // Leaving an unanswered question clears the note; a jump gives a verdict as a move does.
    fx.run.previewClick();
    QCOMPARE(fx.view.studyNote, QString());
    fx.view.typeNumber(QStringLiteral("1"));
    QCOMPARE(fx.view.studyNote, QStringLiteral("Question 2: wrong. The right answer: B C\nBoth B and C."));
    // The designed counters stay as they were: a verdict is no lookup of the solution.
    QCOMPARE(fx.s().WrongCount, 0);
    QCOMPARE(fx.view.wrongAnswers, QString());
    QVERIFY(fx.view.shown.isEmpty());
    fx.run.auswertungClick();
    QVERIFY(fx.run.lastEvaluation()->studyMode);
}

// Testing mode hides whether answers are right: with it on, study mode gives no verdict, also when
// testing mode was kept from an earlier Start.
void TestCertainty::studyModeNotWithTestingMode()
{
    FakeTestFixture fx;
    fx.load({QStringLiteral("A"), QStringLiteral("B")});
    FakeTestView::Options testing;
    testing.testingMode = true;
    fx.start(testing);
    FakeTestView::Options study;
    study.studyMode = true;
    fx.start(study);
    QVERIFY(!fx.run.studyModeOn());
    fx.run.nextClick();
    fx.view.tick(QStringLiteral("A"));
    fx.run.nextClick();
    QCOMPARE(fx.view.studyNotes, 0);
}

void TestCertainty::calibrationTexts_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("answered");
    QTest::addColumn<int>("right");
    QTest::addColumn<QString>("text");
    QTest::newRow("sure, 60 %") << 3 << 5 << 3
                                << "Sure, but right only 60 % of the time: you were over-confident";
    // 79.5 % is below 80 %: never shown rounded up to the border it missed.
    QTest::newRow("sure, just below")
        << 3 << 200 << 159 << "Sure, but right only 79 % of the time: you were over-confident";
    QTest::newRow("sure, 80 %") << 3 << 5 << 4 << "Sure, and right 80 % of the time: well judged";
    QTest::newRow("fairly sure, 90 %")
        << 2 << 10 << 9 << "Fairly sure, yet right 90 % of the time: you were under-confident";
    QTest::newRow("fairly sure, 2 of 3")
        << 2 << 3 << 2 << "Fairly sure, and right 67 % of the time: well judged";
    QTest::newRow("fairly sure, 1 of 2")
        << 2 << 2 << 1 << "Fairly sure, but right only 50 % of the time: you were over-confident";
    QTest::newRow("not sure, 3 of 4")
        << 1 << 4 << 3 << "Not sure, yet right 75 % of the time: you were under-confident";
    QTest::newRow("not sure, 1 of 4") << 1 << 4 << 1 << "Not sure, and right 25 % of the time: well judged";
    QTest::newRow("never chosen") << 3 << 0 << 0 << "Sure: never chosen";
}

void TestCertainty::calibrationTexts()
{
    QFETCH(int, level);
    QFETCH(int, answered);
    QFETCH(int, right);
    QFETCH(QString, text);
    QCOMPARE(CertaintyTexts::calibrationText(static_cast<Certainty>(level), {answered, right}), text);
}

void TestCertainty::scoreOfEvaluation()
{
    brimlow::CertaintyScore s;
    s.questions = 4;
    s.total = 5;
    QCOMPARE(CertaintyTexts::scoreLine(s),
             QStringLiteral("Certainty-based score: +1.25 (range \u22126 to +3)"));
    s.total = -3;
    QCOMPARE(CertaintyTexts::scoreText(s.mean()), QStringLiteral("\u22120.75"));
    QCOMPARE(CertaintyTexts::scoreText(0), QStringLiteral("0.00"));
    QCOMPARE(CertaintyTexts::rangeText(Certainty::NotSure), QStringLiteral("below 67 %"));
    QCOMPARE(CertaintyTexts::rangeText(Certainty::FairlySure), QStringLiteral("67\u201380 %"));
    QCOMPARE(CertaintyTexts::rangeText(Certainty::Sure), QStringLiteral("above 80 %"));
    QCOMPARE(CertaintyTexts::accuracyText({5, 3}), QStringLiteral("3 of 5 right (60 %)"));
}

QTEST_GUILESS_MAIN(TestCertainty)
#include "tst_certainty.moc"
