// SPDX-License-Identifier: MIT
// Solution, Remark, Intermediate result, Evaluate and the wrong-answer list.
#include <QLocale>
#include <QtTest>
#include <memory>

#include "support/faketestview.h"

namespace {

// Exercises the checking actions of a test run on a FakeTestFixture without a window:
// loesungClick, remarkClick, zwischenClick, auswertungClick and closing the wrong-answer list. The
// anonymous-namespace helpers write questions and stored answers straight into the fixture's
// PoolState, whose tables are 1-based with letters A to H in slots 1 to 8. They can also put a
// question on show the way a move does. Each slot then compares the boxes the fake view recorded,
// its labels, panels and window rects, and the PoolState counters. init fixes the default locale
// to C; rows that need another locale set it themselves, and cleanup restores C.
int letterIndex(QChar c)
{
    return c.unicode() - u'A' + 1;
}

// One question per entry, given by the letters marked right ("" for none).
void setPool(brimlow::PoolState& s, const QStringList& rights)
{
    // QuestionCount follows the list length and questions fill from slot 1, so an empty list gives
    // an empty pool.
    s.QuestionCount = static_cast<int>(rights.size());
    for (int k = 1; k <= s.QuestionCount; ++k) {
        brimlow::dbrec& q = s.Questions[k];
        q.Text = "\r\nQuestion " + std::to_string(k) + "\r\n\r\nA) yes\r\nB) no\r\nC) maybe\r\nD) never\r\n";
        // AnswerCount is 8 although the text lists four answers, so every slot A to H can be
        // marked right; "BH" sets Right[2] and Right[8] through letterIndex, and an empty entry
        // leaves the question with no right marks.
        q.AnswerCount = 8;
        for (QChar c : rights[k - 1])
            q.Right[letterIndex(c)] = 1;
    }
}

// Stored answers by question: the letters chosen, or "-" for a question never answered.
void setAnswers(brimlow::PoolState& s, const QStringList& chosen)
{
    for (int k = 1; k <= chosen.size(); ++k) {
        // A "-" entry is skipped and Answered stays as the fixture left it, while an empty string
        // marks the question answered with nothing chosen; the evaluation rows depend on telling
        // these apart. Letters are only added, never cleared, so a second call with "AB" on a
        // stored "A" leaves A and B chosen.
        if (chosen[k - 1] == QLatin1String("-"))
            continue;
        s.Answers[k].Answered = 1;
        for (QChar c : chosen[k - 1])
            s.Answers[k].Chosen[letterIndex(c)] = 1;
    }
}

// Puts question k on show as moving does and ticks `ticks` in the group on show.
void showQuestion(FakeTestFixture& fx, int k, const QString& ticks)
{
    fx.s().CurQuestion = k;
    // RightMarks is read only after ShowAnswerControls has run for question k, so the ticks go to
    // the radio group for a one-answer question and to the check group otherwise, matching what is
    // on show.
    fx.run.ShowAnswerControls();
    for (QChar c : ticks)
        fx.view.setChecked(c, true, fx.s().RightMarks == 1 ? AnswerGroup::Radios : AnswerGroup::Checks);
}

// Reads slots 1 to 8 of Chosen back into letters in A-to-H order, the inverse of setAnswers, so a
// stored AC compares equal to the ticks string "AC".
QString chosenLetters(const brimlow::TAnswerRec& a)
{
    QString out;
    for (int j = 1; j <= 8; ++j)
        if (a.Chosen[j] == 1)
            out += QChar(char16_t(u'A' + j - 1));
    return out;
}

QStringList list(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items)
        out << QString::fromUtf8(item);
    return out;
}

// Rows name their locale as a string: "C" picks QLocale::c(), other names such as de_DE build a
// QLocale, whose decimal comma then shows in percentages as 33,33%.
QLocale localeNamed(const QString& name)
{
    return name == QLatin1String("C") ? QLocale::c() : QLocale(name);
}

// The fake view records each box as its text behind a "message: " prefix, so expected texts get
// the same prefix.
QStringList messages(const QStringList& texts)
{
    QStringList out;
    for (const QString& t : texts)
        out << QStringLiteral("message: ") + t;
    return out;
}

// Where a window of client size `size` stands when centred in `area`, its border included.
QPoint centred(const QRect& area, QSize border, QSize size)
{
    // Integer division truncates toward zero: with area (0,0,1280,1024), a 10 by 30 border and a
    // 732 by 594 client, the total 742 by 624 lands at (269,200); a window larger than the area
    // gets a negative offset, e.g. (640-732)/2 = -46.
    size += border;
    return {area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2};
}

} // namespace

class TestChecking : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void solution_data();
    void solution();
    void repeatedSolutionPressesCount();
    void nothingOnShow_data();
    void nothingOnShow();
    void remark_data();
    void remark();

    void intermediateResult_data();
    void intermediateResult();

    void evaluation_data();
    void evaluation();
    void evaluationWithoutPool();
    void closingTheListRestoresTheWindow();
    void zeroResultHidesTheEarlierList();

private:
    // Rebuilt by init for each slot and data row, so no PoolState or view state carries over.
    std::unique_ptr<FakeTestFixture> fx;
};

void TestChecking::init()
{
    QLocale::setDefault(QLocale::c());
    fx = std::make_unique<FakeTestFixture>();
    // A window of 640 by 480 with a frame, at some place on the screen.
    fx->view.border = QSize(8, 30);
    // The evaluation checks compare against this 640 by 480 client: it becomes SavedBounds,
    // centred in the view's area.
    fx->view.window = QRect(17, 23, 640, 480);
}

void TestChecking::cleanup()
{
    fx.reset();
    // Resetting the global default keeps a de_DE row from leaking its decimal comma into the next
    // test.
    QLocale::setDefault(QLocale::c());
}

void TestChecking::solution_data()
{
    // Each row gives question 2's right letters, the ticks put on show, its remark, whether the
    // wrong-answer list is up, the one box expected, and whether the press adds to WrongCount. The
    // box puts a space before every right letter, so AC gives "The right answer is:  A C" and no
    // right marks leave just "The right answer is: "; a fully right tick set gives "The answer is
    // right" and no count.
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QString>("ticks");
    QTest::addColumn<QString>("remarkText");
    QTest::addColumn<bool>("listUp");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("counted");

    QTest::newRow("single choice, nothing ticked") << "B"
                                                   << ""
                                                   << "" << false << "The right answer is:  B" << true;
    QTest::newRow("single choice, right") << "B"
                                          << "B"
                                          << "" << false << "The answer is right" << false;
    QTest::newRow("single choice, wrong") << "B"
                                          << "C"
                                          << "" << false << "The right answer is:  B" << true;
    QTest::newRow("multiple choice, right") << "AC"
                                            << "AC"
                                            << "" << false << "The answer is right" << false;
    QTest::newRow("multiple choice, one missing") << "AC"
                                                  << "C"
                                                  << "" << false << "The right answer is:  A C" << true;
    // One extra tick makes the answer wrong even though both right letters are ticked.
    QTest::newRow("multiple choice, one extra") << "BH"
                                                << "BGH"
                                                << "" << false << "The right answer is:  B H" << true;
    QTest::newRow("multiple choice, nothing ticked") << "AC"
                                                     << ""
                                                     << "" << false << "The right answer is:  A C" << true;
    QTest::newRow("no right marks") << ""
                                    << ""
                                    << "" << false << "The right answer is: " << true;
    QTest::newRow("with a remark") << "B"
                                   << "B"
                                   << "See page 4\r\n"
                                   << false << "The answer is right" << false;
    // The wrong tick still brings the solution box, but while the evaluation list is up the press
    // is not counted.
    QTest::newRow("while the list is up") << "B"
                                          << ""
                                          << "" << true << "The right answer is:  B" << false;
}

void TestChecking::solution()
{
    QFETCH(QString, rights);
    QFETCH(QString, ticks);
    QFETCH(QString, remarkText);
    QFETCH(bool, listUp);
    QFETCH(QString, message);
    QFETCH(bool, counted);

    // Question 1 is a filler so that the question under test is number 2.
    setPool(fx->s(), {QStringLiteral("A"), rights});
    fx->s().Questions[2].Remark = remarkText.toStdString();
    // Starting from 4 shows that a counted press adds one and rewrites the label from the count,
    // "4 wrong answers" to "5 wrong answers".
    fx->s().WrongCount = 4;
    fx->s().EvaluationShown = listUp;
    fx->view.setLabel(TestLabel::WrongAnswers, QStringLiteral("4 wrong answers"));
    showQuestion(*fx, 2, ticks);
    // Next has set the Remark button's font back to the window text colour.
    fx->view.setRemarkHighlighted(false);

    fx->run.loesungClick();

    QCOMPARE(fx->view.shown, messages({message}));
    QCOMPARE(fx->s().WrongCount, counted ? 5 : 4);
    QCOMPARE(fx->view.wrongAnswers,
             counted ? QStringLiteral("5 wrong answers") : QStringLiteral("4 wrong answers"));
    // The ticks on show are what is stored, for either group.
    QCOMPARE(chosenLetters(fx->s().Answers[2]), ticks);
    // The Remark button is shown in every row, while its red highlight, cleared just before the
    // press, comes back only when question 2 has a remark.
    QVERIFY(fx->view.button(QuestionButton::Remark));
    QCOMPARE(fx->view.remarkRed, !remarkText.isEmpty());
}

// Presses are not remembered per question: three presses on the same wrong tick give three boxes
// and a count of 3.
void TestChecking::repeatedSolutionPressesCount()
{
    setPool(fx->s(), {QStringLiteral("B")});
    showQuestion(*fx, 1, QStringLiteral("A"));
    for (int i = 0; i < 3; ++i)
        fx->run.loesungClick();
    QCOMPARE(fx->view.shown.size(), 3);
    QCOMPARE(fx->s().WrongCount, 3);
    QCOMPARE(fx->view.wrongAnswers, QStringLiteral("3 wrong answers"));
}

void TestChecking::nothingOnShow_data()
{
    QTest::addColumn<int>("current");
    // 0 means no question at all; 3 lies past a pool of two.
    QTest::newRow("no question") << 0;
    QTest::newRow("number beyond the pool") << 3;
}

void TestChecking::nothingOnShow()
{
    QFETCH(int, current);
    setPool(fx->s(), {QStringLiteral("A"), QStringLiteral("AB")});
    fx->s().Questions[2].Remark = "Not this one\r\n";
    fx->s().CurQuestion = current;
    fx->s().RightMarks = 2; // left from the question shown before
    // The stale RightMarks and a tick in the check group mean any storing of ticks would show up;
    // the loop below checks that no slot 1 to 3 became Answered.
    fx->view.setChecked(u'A', true, AnswerGroup::Checks);

    fx->run.loesungClick();
    // remarkClick shows nothing either, although question 2 has a remark, since no question is on
    // show.
    fx->run.remarkClick();

    QVERIFY(fx->view.shown.isEmpty());
    QCOMPARE(fx->s().WrongCount, 0);
    QVERIFY(!fx->view.button(QuestionButton::Remark));
    for (int k = 1; k <= 3; ++k)
        QCOMPARE(fx->s().Answers[k].Answered, 0);
}

void TestChecking::remark_data()
{
    QTest::addColumn<QString>("remarkText");
    QTest::addColumn<QString>("message");
    // An empty remark gives a fixed notice; any other remark is shown verbatim, line breaks
    // included.
    QTest::newRow("none") << ""
                          << "No remark for this question available";
    QTest::newRow("two lines") << "First line\r\nSecond line\r\n"
                               << "First line\r\nSecond line\r\n";
}

void TestChecking::remark()
{
    QFETCH(QString, remarkText);
    QFETCH(QString, message);
    setPool(fx->s(), {QStringLiteral("A"), QStringLiteral("B")});
    fx->s().Questions[2].Remark = remarkText.toStdString();
    showQuestion(*fx, 2, {});
    fx->run.remarkClick();
    QCOMPARE(fx->view.shown, messages({message}));
}

void TestChecking::intermediateResult_data()
{
    // The score counts right answers over the whole pool against Progress, with two decimals in
    // the default locale. A question with no right marks and nothing stored counts as right, so
    // twenty unmarked questions over Progress 1 give 2000.00%, with no group separator in en_US.
    // Progress 0 gets its own text without a percentage, no right answer gives the try-again text,
    // and an empty pool gives no box.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("rights");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<int>("onShow");
    QTest::addColumn<QString>("ticks");
    QTest::addColumn<int>("progress");
    QTest::addColumn<QString>("message"); // empty: no box

    QStringList ten(10, QStringLiteral("A"));
    QStringList twenty(20, QString());
    const QString half = QStringLiteral("You answer right: 1 question from 2 \r\nand your result are 50.00%");

    // Questions 3 to 10 have right mark A but nothing stored, so they count wrong: only question 1
    // is right, 1 of Progress 2 is 50.00%.
    QTest::newRow("one of two reached right") << "C" << ten << list({"A", "B"}) << 0 << "" << 2 << half;
    // Question 2 needs AB; the AB on show is stored before scoring, lifting the score to 2 of 2,
    // and no solution box is added beside the result.
    QTest::newRow("ticks on show are stored without a box")
        << "C" << list({"A", "AB", "C"}) << list({"A"}) << 2 << "AB" << 2
        << "You answer right: 2 question from 2 \r\nand your result are 100.00%";
    // The wrong tick A on question 2 is stored and scores as wrong, and still only the one result
    // box appears.
    QTest::newRow("wrong ticks on show give no solution box")
        << "C" << list({"A", "AB", "C"}) << list({"A"}) << 2 << "A" << 2 << half;
    // 7 is not loaded, so CurQuestion is written directly and nothing is on show, yet the stored
    // answers still score 1 of 2.
    QTest::newRow("number beyond the pool still scores")
        << "C" << list({"A", "B"}) << list({"A"}) << 7 << "" << 2 << half;
    QTest::newRow("nothing right") << "C" << list({"A", "B"}) << list({"B", "A"}) << 1 << "" << 2
                                   << "All answer are wrong. Please try again.";
    QTest::newRow("right before the first Next")
        << "C" << list({"A", "B"}) << list({"A"}) << 0 << "" << 0
        << "You answer right: 1 question \r\nbut no question has been reached yet.";
    QTest::newRow("nothing right before the first Next") << "C" << list({"A", "B"}) << list({"B"}) << 0 << ""
                                                         << 0 << "All answer are wrong. Please try again.";
    QTest::newRow("unmarked questions count beyond the reached, no grouping")
        << "en_US" << twenty << QStringList{} << 0 << "" << 1
        << "You answer right: 20 question from 1 \r\nand your result are 2000.00%";
    QTest::newRow("comma locale") << "de_DE" << list({"A", "B", "C"}) << list({"A"}) << 0 << "" << 3
                                  << "You answer right: 1 question from 3 \r\nand your result are 33,33%";
    QTest::newRow("empty pool") << "C" << QStringList{} << QStringList{} << 0 << "" << 0 << "";
}

void TestChecking::intermediateResult()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, rights);
    QFETCH(QStringList, chosen);
    QFETCH(int, onShow);
    QFETCH(QString, ticks);
    QFETCH(int, progress);
    QFETCH(QString, message);

    QLocale::setDefault(localeNamed(locale));
    setPool(fx->s(), rights);
    setAnswers(fx->s(), chosen);
    // Only a loaded question can be put on show; otherwise CurQuestion takes the row's number as
    // it is, covering 0 and numbers past the pool.
    if (fx->s().isLoadedQuestion(onShow))
        showQuestion(*fx, onShow, ticks);
    else
        fx->s().CurQuestion = onShow;
    fx->s().Progress = progress;
    // The 99 is checked only in the empty-pool row, where it must come back as 0.
    fx->s().WrongList[1] = 99; // left from an earlier result
    fx->view.setButtonVisible(QuestionButton::Interim, true);

    fx->run.zwischenClick();

    QCOMPARE(fx->view.shown, message.isEmpty() ? QStringList{} : messages({message}));
    // The Remark button follows whether a question is on show, not the button's earlier state.
    QCOMPARE(fx->view.button(QuestionButton::Remark), fx->s().isLoadedQuestion(onShow));
    // zwischenClick never raises WrongCount, whatever the score.
    QCOMPARE(fx->s().WrongCount, 0);
    if (rights.isEmpty())
        QCOMPARE(fx->s().WrongList[1], 0);
}

void TestChecking::evaluation_data()
{
    // Each row expects one box: "Your result are" with two decimals, or "0%" plus "All answers are
    // wrong. " at zero, which also keeps the list hidden. WrongList gets the wrong question
    // numbers in order from slot 1, later slots up to 8 zeroed, and the list shows an "Answer k"
    // line for each. In the first row AD against a stored A is wrong, so questions 2 and 4 fail
    // and 2 of 4 give 50.00%.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("rights");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QString>("ticksOnShow"); // ticks on question 2, not yet stored
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("panel5");
    QTest::addColumn<QList<int>>("wrong");
    QTest::addColumn<QStringList>("lines"); // nothing when the list stays hidden
    QTest::addColumn<bool>("listShown");

    QTest::newRow("pool of 4, 1 and 3 right")
        << "C" << list({"A", "B", "C", "AD"}) << list({"A", "C", "C", "A"}) << ""
        << "Your result are 50.00%"
        << "2 from 4 are right --> 50.00%" << QList<int>{2, 4} << list({"Answer 2", "Answer 4"}) << true;
    // The empty string stored for question 2 is answered with nothing chosen, so it is wrong
    // against B; AC against C is wrong too.
    QTest::newRow("pool of 3, one right")
        << "C" << list({"A", "B", "C"}) << list({"A", "", "AC"}) << ""
        << "Your result are 33.33%"
        << "1 from 3 are right --> 33.33%" << QList<int>{2, 3} << list({"Answer 2", "Answer 3"}) << true;
    QTest::newRow("comma locale") << "de_DE" << list({"A", "B", "C"}) << list({"A"}) << ""
                                  << "Your result are 33,33%"
                                  << "1 from 3 are right --> 33,33%" << QList<int>{2, 3}
                                  << list({"Answer 2", "Answer 3"}) << true;
    // Question 1 has no right marks and its "-" leaves it unanswered, which counts as right;
    // question 3 stores B against B.
    QTest::newRow("unmarked question right while nothing stored")
        << "C" << list({"", "A", "B"}) << list({"-", "B", "B"}) << ""
        << "Your result are 66.67%"
        << "2 from 3 are right --> 66.67%" << QList<int>{2} << list({"Answer 2"}) << true;
    // With no right marks, a stored C makes question 1 wrong.
    QTest::newRow("unmarked question wrong with a tick stored")
        << "C" << list({"", "A"}) << list({"C", "A"}) << ""
        << "Your result are 50.00%"
        << "1 from 2 are right --> 50.00%" << QList<int>{1} << list({"Answer 1"}) << true;
    // The BC ticked on question 2 but not yet stored is saved by the click, so both questions are
    // right; at 100% the list still comes up, empty.
    QTest::newRow("ticks on show are stored first")
        << "C" << list({"A", "BC"}) << list({"A"}) << "BC"
        << "Your result are 100.00%"
        << "2 from 2 are right --> 100.00%" << QList<int>{} << QStringList{} << true;
    // Every question is wrong, so WrongList holds 1 to 4 while the list stays hidden with no
    // lines.
    QTest::newRow("nothing right") << "C" << list({"A", "B", "C", "AD"}) << list({"B", "-", "", "A"}) << ""
                                   << "Your result are 0%\r\nAll answers are wrong. "
                                   << "0 from 4 are right --> 0%" << QList<int>{1, 2, 3, 4} << QStringList{}
                                   << false;
    QTest::newRow("nothing right, comma locale")
        << "de_DE" << list({"A"}) << list({"B"}) << ""
        << "Your result are 0%\r\nAll answers are wrong. "
        << "0 from 1 are right --> 0%" << QList<int>{1} << QStringList{} << false;
}

void TestChecking::evaluation()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, rights);
    QFETCH(QStringList, chosen);
    QFETCH(QString, ticksOnShow);
    QFETCH(QString, message);
    QFETCH(QString, panel5);
    QFETCH(QList<int>, wrong);
    QFETCH(QStringList, lines);
    QFETCH(bool, listShown);

    QLocale::setDefault(localeNamed(locale));
    setPool(fx->s(), rights);
    setAnswers(fx->s(), chosen);
    if (!ticksOnShow.isEmpty())
        showQuestion(*fx, 2, ticksOnShow);
    // Slot 7 lies past every row's wrong count, so the loop below expects it zeroed.
    fx->s().WrongList[7] = 99; // left from an earlier result
    // Kept to compute the expected rects, since the click moves and resizes the window.
    const QRect area = fx->view.area;
    const QSize border = fx->view.border;

    fx->run.auswertungClick();

    QCOMPARE(fx->view.shown, messages({message}));
    QCOMPARE(fx->view.panel(StatusPanel::Result), panel5);
    for (int i = 1; i <= 8; ++i)
        QCOMPARE(fx->s().WrongList[i], i <= wrong.size() ? wrong[i - 1] : 0);
    QCOMPARE(fx->s().EvaluationShown, listShown);
    QCOMPARE(fx->view.wrongAnswersShown, listShown);
    QCOMPARE(fx->view.wrongAnswerLines, lines);
    // The window's size at the evaluation, centred, is what the list's close goes back to.
    const QPoint savedAt = centred(area, border, {640, 480});
    QCOMPARE(fx->s().SavedBounds, (brimlow::Bounds{savedAt.x(), savedAt.y(), 640, 480}));
    // With the list up the window becomes 732 by 594, centred; otherwise it is back at the saved
    // 640 by 480 rect.
    if (listShown) {
        QCOMPARE(fx->view.window, QRect(centred(area, border, {732, 594}), QSize(732, 594)));
        // Just right of the main window, not over it.
        QCOMPARE(fx->view.wrongAnswerPlace,
                 QPoint(fx->view.window.left() + 732 + border.width(), area.y() + 187));
    } else {
        QCOMPARE(fx->view.window, QRect(savedAt, QSize(640, 480)));
    }
}

void TestChecking::evaluationWithoutPool()
{
    fx->run.auswertungClick();
    QVERIFY(fx->view.shown.isEmpty());
    QVERIFY(fx->view.panel(StatusPanel::Result).isEmpty());
    QVERIFY(!fx->view.wrongAnswersShown);
    // It stops after centring the window and marking the evaluation as shown.
    QCOMPARE(fx->view.window.size(), QSize(732, 594));
    QVERIFY(fx->s().EvaluationShown);
}

void TestChecking::closingTheListRestoresTheWindow()
{
    setPool(fx->s(), {QStringLiteral("A"), QStringLiteral("B")});
    // Question 2's stored A is wrong against B, so the result is 50.00% and the list comes up.
    setAnswers(fx->s(), {QStringLiteral("A"), QStringLiteral("A")});
    const QRect area = fx->view.area;
    fx->run.auswertungClick();
    QVERIFY(fx->view.wrongAnswersShown);
    QCOMPARE(fx->view.window.size(), QSize(732, 594));

    // Closing through the view ends the evaluation state and puts the window back at SavedBounds.
    fx->view.closeWrongAnswers();

    QVERIFY(!fx->view.wrongAnswersShown);
    QVERIFY(!fx->s().EvaluationShown);
    QCOMPARE(fx->view.window, QRect(centred(area, fx->view.border, {640, 480}), QSize(640, 480)));

    // Solution counts again once the list is gone.
    showQuestion(*fx, 2, QStringLiteral("A"));
    // Unlike the solution row taken while the list is up, this wrong tick counts.
    fx->run.loesungClick();
    QCOMPARE(fx->s().WrongCount, 1);
}

void TestChecking::zeroResultHidesTheEarlierList()
{
    setPool(fx->s(), {QStringLiteral("A"), QStringLiteral("B")});
    setAnswers(fx->s(), {QStringLiteral("A"), QStringLiteral("A")});
    // Both questions store A, so question 2 fails and the list has one line.
    fx->run.auswertungClick();
    QCOMPARE(fx->view.wrongAnswerLines, QStringList{QStringLiteral("Answer 2")});

    // setAnswers only adds letters, so question 1 now holds AB against A while question 2 keeps
    // its wrong A: nothing is right.
    setAnswers(fx->s(), {QStringLiteral("AB")});
    fx->run.auswertungClick();

    QCOMPARE(fx->view.shown.last(), QStringLiteral("message: Your result are 0%\r\nAll answers are wrong. "));
    QVERIFY(!fx->view.wrongAnswersShown);
    QVERIFY(!fx->s().EvaluationShown);
    // Back to the size the window had at this evaluation: the list's, centred.
    QCOMPARE(fx->view.window.size(), QSize(732, 594));
}

QTEST_GUILESS_MAIN(TestChecking)
#include "tst_checking.moc"
