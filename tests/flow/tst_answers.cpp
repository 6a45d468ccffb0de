// SPDX-License-Identifier: MIT
// The answer controls: which group a question shows, and when its ticks become the stored answer.
#include <QtTest>

#include "support/faketestview.h"

class TestAnswers : public QObject {
    Q_OBJECT
private slots:
    void answerGroups_data();
    void answerGroups();
    void radioHandlerRules();
    void checkBoxesStoreOnlyWhenAsked();
};

void TestAnswers::answerGroups_data()
{
    QTest::addColumn<QString>("right");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("group"); // "radio", "check" or ""
    QTest::addColumn<int>("visible");   // controls of that group on show
    QTest::newRow("single, 3 answers") << "B" << 3 << "radio" << 3;
    QTest::newRow("multiple, 3 answers") << "AC" << 3 << "check" << 3;
    QTest::newRow("multiple, 8 answers") << "AH" << 8 << "check" << 8;
    QTest::newRow("nothing right") << "" << 3 << "" << 0;
    // More than eight lines: all eight controls, whatever the question before left.
    QTest::newRow("single, 9 answers") << "A" << 9 << "radio" << 8;
    QTest::newRow("multiple, 9 answers") << "AB" << 9 << "check" << 8;
}

void TestAnswers::answerGroups()
{
    QFETCH(QString, right);
    QFETCH(int, lines);
    QFETCH(QString, group);
    QFETCH(int, visible);
    FakeTestFixture fx;
    // A question with two answers of each kind shows first, to leave few controls visible.
    QStringList lines2 = FakeTestFixture::poolLines({QStringLiteral("A"), QStringLiteral("AB")}, 2);
    lines2.removeLast();
    const QStringList rest = FakeTestFixture::poolLines({right}, lines);
    QVERIFY(fx.open(fx.writePool(QStringLiteral("p.bml"), lines2 + rest)));
    fx.start();
    fx.run.nextClick();
    fx.run.nextClick();
    fx.run.nextClick();
    QCOMPARE(fx.s().CurQuestion, 3);
    QCOMPARE(fx.view.radiosShown, group == QLatin1String("radio"));
    QCOMPARE(fx.view.checksShown, group == QLatin1String("check"));
    QCOMPARE(int(fx.s().RightMarks), right.size());
    if (group.isEmpty())
        return;
    QCOMPARE(group == QLatin1String("radio") ? fx.view.radiosVisible : fx.view.checksVisible, visible);
    QCOMPARE(fx.view.ticks(), QString());
}

// Checking a radio button, by a click or from code, stores the answer; unchecking stores nothing.
void TestAnswers::radioHandlerRules()
{
    FakeTestFixture fx;
    fx.load({QStringLiteral("B"), QStringLiteral("A")});
    fx.start();
    fx.run.nextClick();
    fx.view.click(u'A');
    QCOMPARE(fx.stored(1), QStringLiteral("A"));
    fx.view.setChecked(u'C', true);
    QCOMPARE(fx.stored(1), QStringLiteral("C")); // replaced, one choice only
    QCOMPARE(fx.view.ticks(), QStringLiteral("C"));

    // Unticked with the group's exclusivity off, as clearing the controls does.
    fx.view.setTicks(AnswerGroup::Radios, AnswerTicks{});
    QCOMPARE(fx.view.ticks(), QString());
    QCOMPARE(fx.stored(1), QStringLiteral("C"));

    // Restoring ticks the button from code, which stores again like a click.
    fx.s().Answers[1].Chosen.fill(0);
    fx.s().Answers[1].Chosen[2] = 1;
    fx.run.ShowAnswerControls();
    QCOMPARE(fx.view.ticks(), QString());
    fx.run.RestoreAnswers();
    QCOMPARE(fx.view.ticks(), QStringLiteral("B"));
    QCOMPARE(fx.stored(1), QStringLiteral("B"));
}

void TestAnswers::checkBoxesStoreOnlyWhenAsked()
{
    FakeTestFixture fx;
    fx.load({QStringLiteral("AC"), QStringLiteral(""), QStringLiteral("A")});
    fx.start();
    fx.run.nextClick();
    fx.view.tick(QStringLiteral("BC"));
    fx.view.setChecked(u'D', true);
    QCOMPARE(fx.stored(1), QStringLiteral("-"));
    fx.run.StoreCheckAnswers();
    QCOMPARE(fx.stored(1), QStringLiteral("BCD"));

    // A question that marks nothing right shows no group; leaving it stores an empty answer.
    fx.run.nextClick();
    QCOMPARE(fx.s().CurQuestion, 2);
    QVERIFY(!fx.view.radiosShown && !fx.view.checksShown);
    fx.run.nextClick();
    QCOMPARE(fx.stored(2), QString());
    fx.run.StoreCheckAnswers(); // single choice: the check boxes are not its answer
    QCOMPARE(fx.stored(3), QStringLiteral("-"));
}

QTEST_GUILESS_MAIN(TestAnswers)
#include "tst_answers.moc"
