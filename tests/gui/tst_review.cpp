// SPDX-License-Identifier: MIT
// The review window over an evaluation snapshot (what it shows, the filters, the keys, the testing
// mode) and the report it saves and prints (its text, the PDF's pages, pictures, failed writes).
#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include "pool/loader.h"
#include "support/fakedialogs.h"
#include "testrun/windows/report.h"
#include "testrun/windows/review.h"

using brimlow::EvaluationSnapshot;
using brimlow::QuestionOutcome;
using brimlow::Verdict;

namespace {

// One question of a test snapshot. `chosen` is what the learner ticked, "-" for no stored answer.
struct Q {
    // Letters of the right answers; makeSnapshot marks an answer right only among the first eight
    // letters.
    QString rights = QStringLiteral("A");
    // Number of answers written, lettered from A; the tests use up to eight.
    int answers = 3;
    // The default matches the default rights, so Q{} is a question answered right.
    QString chosen = QStringLiteral("A");
    // An empty remark or picture leaves the #3 or #4 section out of the pool text.
    QString remark;
    QString picture;
    bool flagged = false;
    QString text;   // the question's first line; empty: "Question k"
    QString answer; // every answer's text; empty: "answer A" and so on
};

// Questions from verdict letters (R right, W wrong, N not answered) and flag marks ('F').
QList<Q> fromVerdicts(const QString& verdicts, const QString& flags = {})
{
    QList<Q> out;
    for (int i = 0; i < verdicts.size(); ++i) {
        Q q;
        // R ticks A, the default right letter; W ticks B; any other letter, N included, stores no
        // answer.
        q.chosen = verdicts[i] == u'R'   ? QStringLiteral("A")
                   : verdicts[i] == u'W' ? QStringLiteral("B")
                                         : QStringLiteral("-");
        // flags may be shorter than verdicts, and any letter but F, such as '.', leaves the
        // question unflagged; for "RWN" with ".F." only question 2 is flagged.
        q.flagged = i < flags.size() && flags[i] == u'F';
        out << q;
    }
    return out;
}

// The snapshot an evaluation of these questions gives; the questions go through the real loader.
EvaluationSnapshot makeSnapshot(const QList<Q>& qs, bool testing = false, const QString& folder = {})
{
    QString text = QStringLiteral("#Pool\r\nPlanets\r\n");
    for (int k = 1; k <= qs.size(); ++k) {
        const Q& q = qs[k - 1];
        text += QStringLiteral("#1\r\n") +
                (q.text.isEmpty() ? QStringLiteral("Question %1").arg(k) : q.text) +
                QStringLiteral("\r\n  indented line %1\r\n#2\r\n").arg(k);
        for (int j = 0; j < q.answers; ++j) {
            const QChar letter(u'A' + j);
            text +=
                QString(j < 8 && q.rights.contains(letter) ? u'X' : u' ') + letter + QStringLiteral(": ") +
                (q.answer.isEmpty() ? QStringLiteral("answer ") + letter : q.answer) + QStringLiteral("\r\n");
        }
        if (!q.remark.isEmpty())
            text += QStringLiteral("#3\r\n") + q.remark + QStringLiteral("\r\n");
        if (!q.picture.isEmpty())
            text += QStringLiteral("#4\r\n") + q.picture + QStringLiteral("\r\n");
    }
    text += QStringLiteral("#\r\n");
    auto state = std::make_unique<brimlow::PoolState>();
    const QByteArray bytes = text.toUtf8();
    // The loader reads the UTF-8 bytes through a string_view; `bytes` stays alive for the whole
    // call.
    const brimlow::LoadResult loaded = brimlow::LoadQuestionBytes(
        *state, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // qFatal ends the whole test run, since no test can go on from a pool that did not load as
    // written.
    if (!loaded.ok() || state->QuestionCount != qs.size())
        qFatal("test pool did not load");

    EvaluationSnapshot s;
    // poolPath always ends in planets.bml, under /pools when no folder is given, while poolFolder
    // then stays empty.
    s.poolPath = (folder.isEmpty() ? QStringLiteral("/pools") : folder).toStdString() + "/planets.bml";
    s.poolFolder = folder.toStdString();
    s.poolTitle = "Planets";
    s.startedAtMs = 1780000000000;
    // 125000 ms after the start, which the report shows as "Time taken: 2 min 5 s".
    s.evaluatedAtMs = s.startedAtMs + 125000;
    s.limitMinutes = 15;
    s.testingMode = testing;
    s.questionCount = static_cast<int>(qs.size());
    for (int k = 1; k <= qs.size(); ++k) {
        const Q& q = qs[k - 1];
        QuestionOutcome o;
        // number and poolNumber are equal, as in a whole pool; tests of a retake set poolNumber
        // afterwards.
        o.number = o.poolNumber = k;
        // Questions is indexed from 1, as the loop is.
        o.question = state->Questions[k];
        o.flagged = q.flagged;
        bool same = true;
        // With "-" the answer stays as default-constructed and the verdict is NotAnswered.
        if (q.chosen != u'-') {
            o.answer.Answered = 1;
            // Chosen and Right are indexed 1 to 8, and `same` holds only if all eight agree;
            // rights "AC" with chosen "A" differ at C, so the verdict is Wrong.
            for (int j = 1; j <= 8; ++j) {
                o.answer.Chosen[j] = q.chosen.contains(QChar(u'A' + j - 1)) ? 1 : 0;
                same = same && o.answer.Chosen[j] == o.question.Right[j];
            }
        }
        o.verdict = q.chosen == u'-' ? Verdict::NotAnswered : same ? Verdict::Right : Verdict::Wrong;
        s.right += o.verdict == Verdict::Right ? 1 : 0;
        s.questions.push_back(o);
    }
    // An integer percent: 1 right of 3 gives 100 * 1 / 3 = 33, "Your result are 33%"; an empty
    // list gives 0 without dividing by zero.
    s.resultText =
        "Your result are " + std::to_string(qs.isEmpty() ? 0 : 100 * s.right / s.questionCount) + "%";
    return s;
}

// Letters of the ticked boxes and of the marked answers.
QString tickedLetters(const TReview& r)
{
    // ticks[i] is the box of letter A + i.
    QString out;
    for (std::size_t i = 0; i < r.ticks.size(); ++i)
        if (r.ticks[i]->isChecked())
            out += QChar(u'A' + static_cast<int>(i));
    return out;
}
QString markedLetters(const TReview& r)
{
    QString out;
    for (std::size_t i = 0; i < r.marks.size(); ++i)
        if (r.marks[i] != nullptr && r.marks[i]->isVisibleTo(&r))
            out += QChar(u'A' + static_cast<int>(i));
    return out;
}

QString plainTextOfHtml(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty text, which fails every check for text that must
    // be present.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QTextDocument doc;
    // Parsing the page as HTML undoes its escapes and drops its tags, so the tests compare the
    // text a reader sees.
    doc.setHtml(QString::fromUtf8(f.readAll()));
    return doc.toPlainText();
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // Empty when the file cannot be opened.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Pages of a PDF as its page objects count them ("/Type /Pages" is the tree, not a page).
int pdfPages(const QByteArray& pdf)
{
    // The negative lookahead skips "/Pages", so each page object counts once; the expression is
    // built only once.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return static_cast<int>(QString::fromLatin1(pdf).count(page));
}

bool isWholePdf(const QByteArray& pdf)
{
    // Both the header and, past trailing whitespace, the end-of-file mark must be there; a file
    // cut off while writing lacks the mark.
    return pdf.startsWith("%PDF-") && pdf.trimmed().endsWith("%%EOF");
}

// A review window with its boxes answered by FakeDialogs.
struct ReviewFixture {
    // Members are built in declaration order, so the script exists before the dialogs that read
    // it, and the dialogs before the review window they are handed to.
    FakeDialogs::Script script;
    FakeDialogs dialogs{&script};
    TReview review{dialogs};
};

// Lowers the largest file this process may write, as a full disk would stop it; restores it after.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails with EFBIG
        // Only the soft limit is lowered; the hard limit saved in `old` stays, so the destructor
        // may raise the soft limit back.
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit lower = old;
        lower.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    // Restores the limit read in the constructor when the object goes out of scope.
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old); }
    // Not copyable, so the limit is put back exactly once.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old{};
};

} // namespace

// Each slot builds its own ReviewFixture and snapshot.
class TestReview : public QObject {
    Q_OBJECT
private slots:
    // A C locale default for every test, so numbers and dates come out the same on any machine the
    // texts are compared on.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void showsQuestion_data();
    void showsQuestion();
    void snapshotIsAValue();
    void navigation_data();
    void navigation();
    void filterToggle_data();
    void filterToggle();
    void keysFocusAndAccessibility();
    void ticksAreReadOnly();
    void retakeAndWholePool_data();
    void retakeAndWholePool();
    void pictureButton();

    void reportText_data();
    void reportText();
    void reportHostileText_data();
    void reportHostileText();
    void reportPdf_data();
    void reportPdf();
    void reportFailure_data();
    void reportFailure();
    void reportPictures_data();
    void reportPictures();
    void printing_data();
    void printing();
};

// `ticked` are the letters the learner ticked, `marked` the answers shown as right, `verdict` the
// text shown and `remarkShown` whether the remark is visible.
void TestReview::showsQuestion_data()
{
    QTest::addColumn<QString>("rights");
    QTest::addColumn<int>("answers");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("testing");
    QTest::addColumn<QString>("ticked");
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<bool>("remarkShown");

    QTest::newRow("right") << "A" << 3 << "A" << false << "A"
                           << "A"
                           << "Right" << true;
    QTest::newRow("wrong") << "A" << 3 << "B" << false << "B"
                           << "A"
                           << "Wrong" << true;
    // With no stored answer nothing is ticked, but the right answer is still marked.
    QTest::newRow("not answered") << "A" << 3 << "-" << false << ""
                                  << "A"
                                  << "Not answered" << true;
    // Two right letters with only one ticked is Wrong; both right answers are marked.
    QTest::newRow("several right, one ticked") << "AC" << 4 << "A" << false << "A"
                                               << "AC"
                                               << "Wrong" << true;
    // Eight answers reach H, the last letter makeSnapshot can mark right.
    QTest::newRow("eight answers") << "H" << 8 << "H" << false << "H"
                                   << "H"
                                   << "Right" << true;
    // Testing mode marks no answer and hides the remark, while the verdict still shows.
    QTest::newRow("testing mode wrong") << "A" << 3 << "BC" << true << "BC"
                                        << ""
                                        << "Wrong" << false;
    QTest::newRow("testing mode right") << "AC" << 4 << "AC" << true << "AC"
                                        << ""
                                        << "Right" << false;
}

void TestReview::showsQuestion()
{
    QFETCH(QString, rights);
    QFETCH(int, answers);
    QFETCH(QString, chosen);
    QFETCH(bool, testing);
    QFETCH(QString, ticked);
    QFETCH(QString, marked);
    QFETCH(QString, verdict);
    QFETCH(bool, remarkShown);

    Q q;
    q.rights = rights;
    q.answers = answers;
    q.chosen = chosen;
    q.remark = QStringLiteral("Think of the order.");
    ReviewFixture fx;
    // The question under test is question 2, between two default questions answered right.
    fx.review.setSnapshot(makeSnapshot({Q{}, q, Q{}}, testing));
    // showQuestion reports whether it could show the number asked for.
    QVERIFY(fx.review.showQuestion(2));
    TReview& r = fx.review;

    QCOMPARE(r.reviewHeading->text(), QStringLiteral("Question 2 of 3"));
    // The question box holds the question's lines as they were written, indentation included.
    QCOMPARE(r.reviewQuestion->toPlainText(), QStringLiteral("Question 2\n  indented line 2"));
    // One tick box per answer of the question.
    QCOMPARE(static_cast<int>(r.ticks.size()), answers);
    // A box's text joins the letter and the answer text.
    QCOMPARE(r.ticks[1]->text(), QStringLiteral("B: answer B"));
    QCOMPARE(tickedLetters(r), ticked);
    QCOMPARE(markedLetters(r), marked);
    // Screen readers hear which answers are right; in testing mode nothing tells them.
    for (std::size_t i = 0; i < r.ticks.size(); ++i)
        QCOMPARE(r.ticks[i]->accessibleDescription().isEmpty(),
                 !marked.contains(QChar(u'A' + static_cast<int>(i))));
    QCOMPARE(r.reviewVerdict->text(), verdict);
    QCOMPARE(r.reviewRemark->isVisibleTo(&r), remarkShown);
    if (remarkShown)
        QCOMPARE(r.reviewRemark->text(), q.remark);
    // This question has no flag and no picture, so both stay hidden.
    QVERIFY(!r.reviewFlag->isVisibleTo(&r));
    QVERIFY(!r.reviewPicture->isVisibleTo(&r));
}

void TestReview::snapshotIsAValue()
{
    // One question answered wrong: B ticked where A is right.
    EvaluationSnapshot s = makeSnapshot(fromVerdicts(QStringLiteral("W")));
    ReviewFixture fx;
    fx.review.setSnapshot(s);
    // The learner goes on answering after the evaluation; the review keeps what was evaluated.
    s.questions[0].answer.Chosen.fill(0);
    s.questions[0].answer.Chosen[1] = 1;
    s.questions[0].verdict = Verdict::Right;
    fx.review.showQuestion(1);
    // The review still shows B ticked and Wrong, so setSnapshot must keep its own copy of what it
    // was given.
    QCOMPARE(tickedLetters(fx.review), QStringLiteral("B"));
    QCOMPARE(fx.review.reviewVerdict->text(), QStringLiteral("Wrong"));
}

void TestReview::navigation_data()
{
    QTest::addColumn<QString>("verdicts");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<bool>("wrongOnly");
    QTest::addColumn<bool>("flaggedOnly");
    QTest::addColumn<int>("start");     // showQuestion first; 0: where setSnapshot put it
    QTest::addColumn<QString>("steps"); // n: Next, p: Previous
    // `shown` lists the question numbers the filters let through, in order.
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<QList<int>>("visited"); // the question after setSnapshot/start, then after each step
    QTest::addColumn<QString>("heading");
    QTest::addColumn<bool>("previousEnabled");
    QTest::addColumn<bool>("nextEnabled");

    using L = QList<int>;
    // From question 1, three Nexts go to 2, 3, and stay on 3, where Next is disabled.
    QTest::newRow("all questions") << "RWR"
                                   << "" << false << false << 0 << "nnn" << L{1, 2, 3} << L{1, 2, 3, 3}
                                   << "Question 3 of 3" << true << false;
    QTest::newRow("back to the first") << "RWR"
                                       << "" << false << false << 3 << "ppp" << L{1, 2, 3} << L{3, 2, 1, 1}
                                       << "Question 1 of 3" << false << true;
    // RWNRW with wrong only lets 2, 3 and 5 through; the third Next stays on 5, and the two
    // Previous steps return to 2.
    QTest::newRow("wrong only, unanswered counts as wrong")
        << "RWNRW"
        << "" << true << false << 0 << "nnnpp" << L{2, 3, 5} << L{2, 3, 5, 5, 3, 2} << "Question 2 of 5"
        << false << true;
    // The flags ..F.F let only 3 and 5 through.
    QTest::newRow("flagged only") << "RWRRW"
                                  << "..F.F" << false << true << 0 << "npp" << L{3, 5} << L{3, 5, 3, 3}
                                  << "Question 3 of 5" << false << true;
    // The F in RWFWW is neither R nor W, so question 3 stores no answer. Both filters keep the
    // questions not right that are also flagged (FF..F): 2 and 5; question 1 is flagged but right,
    // 3 and 4 are unflagged.
    QTest::newRow("wrong and flagged") << "RWFWW"
                                       << "FF..F" << true << true << 0 << "nn" << L{2, 5} << L{2, 5, 5}
                                       << "Question 5 of 5" << true << false;
    // showQuestion(3) shows a right question the wrong-only filter skips; Next then goes to 4 and
    // Previous to 2.
    QTest::newRow("opened on a question the filter skips")
        << "RWRW"
        << "" << true << false << 3 << "np" << L{2, 4} << L{3, 4, 2} << "Question 2 of 4" << false << true;
    QTest::newRow("opened there, going back")
        << "RWRW"
        << "" << true << false << 3 << "p" << L{2, 4} << L{3, 2} << "Question 2 of 4" << false << true;
    // With nothing matching, currentQuestion() is 0, the heading says so and both buttons are
    // disabled.
    QTest::newRow("nothing wrong") << "RRR"
                                   << "" << true << false << 0 << "np" << L{} << L{0, 0, 0}
                                   << "No question matches the filters." << false << false;
    QTest::newRow("nothing flagged") << "WWW"
                                     << "" << false << true << 0 << "n" << L{} << L{0, 0}
                                     << "No question matches the filters." << false << false;
    // An empty snapshot has its own heading, apart from an empty filter result.
    QTest::newRow("no questions") << ""
                                  << "" << false << false << 0 << "n" << L{} << L{0, 0}
                                  << "There are no questions to review." << false << false;
}

void TestReview::navigation()
{
    QFETCH(QString, verdicts);
    QFETCH(QString, flags);
    QFETCH(bool, wrongOnly);
    QFETCH(bool, flaggedOnly);
    QFETCH(int, start);
    QFETCH(QString, steps);
    QFETCH(QList<int>, shown);
    QFETCH(QList<int>, visited);
    QFETCH(QString, heading);
    QFETCH(bool, previousEnabled);
    QFETCH(bool, nextEnabled);

    ReviewFixture fx;
    TReview& r = fx.review;
    // The filters are set before the snapshot, so setSnapshot opens on the first question they let
    // through: 2 for RWNRW with wrong only.
    r.setWrongOnly(wrongOnly);
    r.setFlaggedOnly(flaggedOnly);
    r.setSnapshot(makeSnapshot(fromVerdicts(verdicts, flags)));
    // showQuestion opens any question of the snapshot, also one the filters skip.
    if (start > 0)
        QVERIFY(r.showQuestion(start));
    QCOMPARE(r.shownNumbers(), shown);
    QList<int> seen{r.currentQuestion()};
    for (QChar step : steps) {
        (step == u'n' ? r.reviewNext : r.reviewPrevious)->click();
        seen << r.currentQuestion();
    }
    QCOMPARE(seen, visited);
    QCOMPARE(r.reviewHeading->text(), heading);
    QCOMPARE(r.reviewPrevious->isEnabled(), previousEnabled);
    QCOMPARE(r.reviewNext->isEnabled(), nextEnabled);
    // The question box is visible exactly when a question is on show.
    QCOMPARE(r.reviewQuestion->isVisibleTo(&r), r.currentQuestion() != 0);
}

void TestReview::filterToggle_data()
{
    QTest::addColumn<QString>("verdicts");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("afterTick");
    QTest::addColumn<QString>("position");

    QTest::newRow("a wrong question stays") << "RWRW" << 2 << 2 << "1 of 2 shown";
    // From question 3, which is right, the filter moves on to the next wrong one, 4, the second of
    // two shown.
    QTest::newRow("a right one goes to the next wrong") << "RWRW" << 3 << 4 << "2 of 2 shown";
    // With no wrong question after 3, the filter goes back to the last wrong one before it,
    // question 1.
    QTest::newRow("after the last wrong, back to it") << "WRR" << 3 << 1 << "1 of 1 shown";
    // With no wrong question the list is empty and the current question is 0.
    QTest::newRow("no wrong one") << "RRR" << 2 << 0 << "0 of 0 shown";
}

void TestReview::filterToggle()
{
    QFETCH(QString, verdicts);
    QFETCH(int, start);
    QFETCH(int, afterTick);
    QFETCH(QString, position);

    ReviewFixture fx;
    TReview& r = fx.review;
    r.setSnapshot(makeSnapshot(fromVerdicts(verdicts)));
    r.showQuestion(start);
    // The position line is hidden while no filter is on.
    QVERIFY(!r.reviewPosition->isVisibleTo(&r));
    r.reviewWrongOnly->click();
    QCOMPARE(r.currentQuestion(), afterTick);
    QVERIFY(r.reviewPosition->isVisibleTo(&r));
    QCOMPARE(r.reviewPosition->text(), position);
    // Unticking keeps the question on show (or, from an empty list, goes to the first).
    r.reviewWrongOnly->click();
    QCOMPARE(r.currentQuestion(), afterTick == 0 ? 1 : afterTick);
}

void TestReview::keysFocusAndAccessibility()
{
    ReviewFixture fx;
    TReview& r = fx.review;
    r.setSnapshot(makeSnapshot(fromVerdicts(QStringLiteral("WRW"))));
    // openAt opens the window at question 3 with the wrong-only filter on; for WRW its list holds
    // 1 and 3.
    r.openAt(3, true);
    // Focus is only checked once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&r));
    QCOMPARE(QApplication::focusWidget(), r.reviewQuestion);
    QVERIFY(r.reviewWrongOnly->isChecked());
    QCOMPARE(r.currentQuestion(), 3);

    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&r);
    QVERIFY(a != nullptr);
    QCOMPARE(a->role(), QAccessible::Window);
    // The accessible name is the window title: "Review: " and the pool title.
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Review: Planets"));
    QCOMPARE(r.windowTitle(), QStringLiteral("Review: Planets"));

    // Alt+Left from 3 skips the right question 2 and lands on 1; Alt+Right goes back to 3.
    QTest::keyClick(r.reviewQuestion, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(r.currentQuestion(), 1);
    QTest::keyClick(r.reviewQuestion, Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(r.currentQuestion(), 3);
    // Escape hides the window.
    QTest::keyClick(r.reviewQuestion, Qt::Key_Escape);
    QVERIFY(!r.isVisible());
}

void TestReview::ticksAreReadOnly()
{
    ReviewFixture fx;
    TReview& r = fx.review;
    r.setSnapshot(makeSnapshot(fromVerdicts(QStringLiteral("W"))));
    r.show();
    QVERIFY(QTest::qWaitForWindowExposed(&r));
    // The W answer ticked B, so ticks[1] is ticked and ticks[0] clear.
    QCheckBox* ticked = r.ticks[1];
    QCheckBox* clear = r.ticks[0];
    // Mouse clicks, the space key and a click() from code all try to change the ticks; none may.
    QTest::mouseClick(ticked, Qt::LeftButton);
    QTest::mouseClick(clear, Qt::LeftButton);
    clear->setFocus();
    QTest::keyClick(clear, Qt::Key_Space);
    ticked->click();
    QCOMPARE(tickedLetters(r), QStringLiteral("B"));
}

void TestReview::retakeAndWholePool_data()
{
    QTest::addColumn<QString>("verdicts");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("retakeEnabled");
    QTest::addColumn<bool>("wholePoolShown");

    // The kind goes through the data table as an int and is cast back in the test. Retake is
    // enabled while any question is not Right, an unanswered one included; the whole-pool button
    // shows only in a retake.
    QTest::newRow("whole pool with wrong answers") << "RWN" << int(brimlow::PoolKind::Whole) << true << false;
    QTest::newRow("all right") << "RR" << int(brimlow::PoolKind::Whole) << false << false;
    QTest::newRow("a retake") << "WR" << int(brimlow::PoolKind::Retake) << true << true;
    QTest::newRow("a retake, all right") << "RR" << int(brimlow::PoolKind::Retake) << false << true;
}

void TestReview::retakeAndWholePool()
{
    QFETCH(QString, verdicts);
    QFETCH(int, kind);
    QFETCH(bool, retakeEnabled);
    QFETCH(bool, wholePoolShown);

    EvaluationSnapshot s = makeSnapshot(fromVerdicts(verdicts));
    s.kind = static_cast<brimlow::PoolKind>(kind);
    // poolNumber is set to ten times the number, so "question 10" below can only come from the
    // pool number.
    for (QuestionOutcome& q : s.questions)
        q.poolNumber = q.number * 10;
    ReviewFixture fx;
    TReview& r = fx.review;
    r.setSnapshot(s);
    QSignalSpy retake(&r, &TReview::retakeRequested);
    QSignalSpy whole(&r, &TReview::fullPoolRequested);

    QCOMPARE(r.retakeButton->isEnabled(), retakeEnabled);
    QCOMPARE(r.fullPool->isVisibleTo(&r), wholePoolShown);
    // In a retake the question's place in the whole pool is named too.
    QCOMPARE(r.reviewOrigin->isVisibleTo(&r), wholePoolShown);
    if (wholePoolShown)
        QCOMPARE(r.reviewOrigin->text(), QStringLiteral("(question 10 of the whole pool)"));
    // Both buttons are clicked in every row; the counts expect a signal only from an enabled
    // retake button and a shown whole-pool button.
    r.retakeButton->click();
    r.fullPool->click();
    QCOMPARE(retake.count(), retakeEnabled ? 1 : 0);
    QCOMPARE(whole.count(), wholePoolShown ? 1 : 0);
}

void TestReview::pictureButton()
{
    QList<Q> qs = fromVerdicts(QStringLiteral("WR"));
    qs[1].picture = QStringLiteral("saturn.png");
    ReviewFixture fx;
    TReview& r = fx.review;
    // With the folder /pools/solar the snapshot's poolFolder is that folder, which the callback
    // receives.
    r.setSnapshot(makeSnapshot(qs, false, QStringLiteral("/pools/solar")));
    // Question 1 has no picture, so the button stays hidden there.
    QVERIFY(!r.reviewPicture->isVisibleTo(&r));
    r.showQuestion(2);
    QVERIFY(r.reviewPicture->isVisibleTo(&r));
    QVERIFY(!r.reviewPicture->isEnabled()); // nobody to show it yet

    QStringList asked;
    // Once a callback is set the button is enabled; a click hands it the pool folder and the
    // question record, whose Picture holds the file name.
    r.setShowPicture([&](const std::string& folder, const brimlow::dbrec& q) {
        asked << QString::fromStdString(folder) + QLatin1Char('|') + QString::fromStdString(q.Picture);
    });
    QVERIFY(r.reviewPicture->isEnabled());
    r.reviewPicture->click();
    QCOMPARE(asked, QStringList{QStringLiteral("/pools/solar|saturn.png")});
}

void TestReview::reportText_data()
{
    QTest::addColumn<bool>("testing");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    // BRIMLOW_VERSION is joined to the literal when compiling. The figures follow from
    // makeSnapshot: 2 min 5 s from 125000 ms, 15 min, 1 of 3 right giving 33%; U+2610 and U+2612
    // are the empty and crossed boxes in front of each answer, crossed where the learner ticked
    // it.
    const QStringList always{QStringLiteral("BRIMLOW Version " BRIMLOW_VERSION " beta"),
                             QStringLiteral("Pool file: planets.bml"),
                             QStringLiteral("Pool: Planets"),
                             QStringLiteral("Evaluated: "),
                             QStringLiteral("Time taken: 2 min 5 s"),
                             QStringLiteral("Time limit: 15 min"),
                             QStringLiteral("Random order: off"),
                             QStringLiteral("Result: Your result are 33%"),
                             QStringLiteral("Right answers: 1 of 3"),
                             QStringLiteral("Question 1 of 3"),
                             QStringLiteral("Question 3 of 3"),
                             QStringLiteral("Question 2\n  indented line 2"),
                             QStringLiteral("\u2610 A: answer A"),
                             QStringLiteral("\u2612 B: answer B"),
                             QStringLiteral("Verdict: Wrong"),
                             QStringLiteral("Verdict: Right"),
                             QStringLiteral("Verdict: Not answered"),
                             QStringLiteral("Flagged")};
    // Outside testing mode the right answer is marked and question 2's remark is written.
    QTest::newRow("learning") << false << int(brimlow::PoolKind::Whole)
                              << (always + QStringList{QStringLiteral("Testing mode: off"),
                                                       QStringLiteral("A: answer A   \u2714 right answer"),
                                                       QStringLiteral("Remark: Venus is second.")})
                              << QStringList{QStringLiteral("Retake of")};
    // Testing mode writes neither the right answers nor the remark.
    QTest::newRow("testing mode") << true << int(brimlow::PoolKind::Whole)
                                  << (always + QStringList{QStringLiteral("Testing mode: on")})
                                  << QStringList{QStringLiteral("right answer"), QStringLiteral("Remark"),
                                                 QStringLiteral("Venus is second")};
    // A retake names the pool it was taken from, and with poolNumber at ten times the number,
    // question 2 reads as question 20 of the whole pool.
    QTest::newRow("retake") << false << int(brimlow::PoolKind::Retake)
                            << (always + QStringList{QStringLiteral("Retake of Planets"),
                                                     QStringLiteral(
                                                         "Question 2 of 3 (question 20 of the whole pool)")})
                            << QStringList{};
}

void TestReview::reportText()
{
    QFETCH(bool, testing);
    QFETCH(int, kind);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);

    // Questions: right; wrong and flagged, with a remark; not answered.
    QList<Q> qs = fromVerdicts(QStringLiteral("RWN"), QStringLiteral(".F."));
    qs[1].remark = QStringLiteral("Venus is second.");
    EvaluationSnapshot s = makeSnapshot(qs, testing);
    s.kind = static_cast<brimlow::PoolKind>(kind);
    for (QuestionOutcome& q : s.questions)
        q.poolNumber = q.number * 10;

    QTemporaryDir dir;
    ReviewFixture fx;
    fx.review.setSnapshot(s);
    // The save dialog is answered with a name without suffix.
    fx.script.saveAnswers << dir.filePath(QStringLiteral("report"));
    // Filter 1 is the HTML one, since the file read below is report.html; filter 0 is the PDF, as
    // reportPdf relies on.
    fx.script.saveFilterAnswer = EvaluationReport::fileFilters().at(1);
    fx.review.reportButton->click();
    // Only the save dialog came up, no error box.
    QCOMPARE(fx.script.shown, QStringList{QStringLiteral("save: Save report")});

    // The suffix comes from the chosen filter.
    const QString text = plainTextOfHtml(dir.filePath(QStringLiteral("report.html")));
    for (const QString& p : present)
        QVERIFY2(text.contains(p), qPrintable(p + QStringLiteral(" missing in:\n") + text));
    for (const QString& a : absent)
        QVERIFY2(!text.contains(a), qPrintable(a));
    // Questions in pool order.
    QVERIFY(text.indexOf(QStringLiteral("Question 1 of 3")) <
            text.indexOf(QStringLiteral("Question 2 of 3")));
    QVERIFY(text.indexOf(QStringLiteral("Question 2 of 3")) <
            text.indexOf(QStringLiteral("Question 3 of 3")));
}

void TestReview::reportHostileText_data()
{
    QTest::addColumn<QString>("where"); // title, question, answer, remark or picture
    QTest::addColumn<QString>("text");

    const QString closeTitle = QStringLiteral("</title><script>alert(1)</script>");
    const QString image = QStringLiteral("<img src=x onerror=alert(1)>");
    const QString marks = QStringLiteral("Tom & \"Jerry's\" <b>bold</b> &amp;");
    QTest::newRow("title closes the title") << "title" << closeTitle;
    QTest::newRow("title with an image") << "title" << image;
    QTest::newRow("title with marks") << "title" << marks;
    QTest::newRow("question with a script") << "question" << QStringLiteral("</p><script>alert(1)</script>");
    QTest::newRow("answer with an image") << "answer" << image;
    QTest::newRow("remark with a script") << "remark" << closeTitle + marks;
    // A picture name holding a quote, an attribute and a tag; the test writes a real PNG under
    // that name.
    QTest::newRow("picture name with quotes") << "picture" << QStringLiteral("a\" onload=\"alert(1) <b>.png");
}

// The web page keeps every text of the pool as text: no element of the pool's making gets in, the
// title included, and each text reads back as it was.
void TestReview::reportHostileText()
{
    QFETCH(QString, where);
    QFETCH(QString, text);

    QTemporaryDir dir;
    QList<Q> qs = fromVerdicts(QStringLiteral("WR"));
    // Each row puts its text into one place of question 1, or into the pool title below.
    if (where == QLatin1String("question"))
        qs[0].text = text;
    else if (where == QLatin1String("answer"))
        qs[0].answer = text;
    else if (where == QLatin1String("remark"))
        qs[0].remark = text;
    else if (where == QLatin1String("picture")) {
        qs[0].picture = text;
        // The picture case writes a real 20x10 PNG under the hostile name, so the report reads and
        // embeds it.
        QImage img(QSize(20, 10), QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        QVERIFY(img.save(dir.filePath(text), "PNG"));
    }
    // The temporary folder is the pool folder, where the picture was written.
    EvaluationSnapshot s = makeSnapshot(qs, false, dir.path());
    if (where == QLatin1String("title"))
        s.poolTitle = text.toStdString();

    const QString path = dir.filePath(QStringLiteral("report.html"));
    QString error;
    // Writes the page directly, with no dialog; on failure `error` holds the reason.
    QVERIFY2(EvaluationReport(s).write(path, ReportFormat::Html, &error), qPrintable(error));
    const QString html = QString::fromUtf8(readAll(path));

    // Only the elements the text document writes itself.
    static const QRegularExpression tag(QStringLiteral("<\\s*/?\\s*([a-zA-Z!][a-zA-Z0-9]*)([^>]*)>"));
    const QStringList known{QStringLiteral("!DOCTYPE"), QStringLiteral("html"),  QStringLiteral("head"),
                            QStringLiteral("meta"),     QStringLiteral("title"), QStringLiteral("style"),
                            QStringLiteral("body"),     QStringLiteral("p"),     QStringLiteral("span"),
                            QStringLiteral("br"),       QStringLiteral("hr"),    QStringLiteral("img")};
    int titles = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Every tag in the page must be one of the known elements.
        QVERIFY2(known.contains(m.captured(1), Qt::CaseInsensitive), qPrintable(m.captured(0)));
        // Any picture must be an inline PNG data URL, so no file name from the pool ends up as an
        // attribute.
        if (m.captured(1).compare(QLatin1String("img"), Qt::CaseInsensitive) == 0)
            QVERIFY2(m.captured(2).startsWith(QLatin1String(" src=\"data:image/png;base64,")),
                     qPrintable(m.captured(0).left(200)));
        // Only exact "<title>" tags are counted: one, so no text of the pool opened a second
        // title.
        if (m.captured(0) == QLatin1String("<title>"))
            ++titles;
    }
    QCOMPARE(titles, 1);
    QVERIFY(!html.contains(QLatin1String("onload=\""), Qt::CaseInsensitive));

    // The title reads back as it was, once the page's escapes are undone.
    const qsizetype from = html.indexOf(QLatin1String("<title>")) + 7;
    QString title = html.mid(from, html.indexOf(QLatin1String("</title>"), from) - from);
    // &amp; is undone last, so an escaped "&amp;lt;" from a literal "&lt;" in the text reads back
    // as "&lt;" and not as "<".
    title.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&#39;"), QLatin1String("'"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
    // The page title is "Evaluation of " and the pool title.
    QCOMPARE(title, QStringLiteral("Evaluation of ") + QString::fromStdString(s.poolTitle));

    // The text shows as written, wherever it went.
    const QString plain = plainTextOfHtml(path);
    // The text expected per place: after "Pool: ", "A: " or "Remark: ", or the question text
    // itself; for a picture name the check is only that the report goes on to question 2.
    const QString shown = where == QLatin1String("title")     ? QStringLiteral("Pool: ") + text
                          : where == QLatin1String("answer")  ? QStringLiteral("A: ") + text
                          : where == QLatin1String("remark")  ? QStringLiteral("Remark: ") + text
                          : where == QLatin1String("picture") ? QStringLiteral("Question 2 of 2")
                                                              : text;
    QVERIFY2(plain.contains(shown), qPrintable(plain));
}

void TestReview::reportPdf_data()
{
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("severalPages");

    // Two questions fit on one page; 120 need several.
    QTest::newRow("one page") << 2 << false;
    QTest::newRow("many pages") << 120 << true;
}

void TestReview::reportPdf()
{
    QFETCH(int, questions);
    QFETCH(bool, severalPages);

    // QString(questions, u'W') gives that many wrong questions.
    const EvaluationSnapshot s = makeSnapshot(fromVerdicts(QString(questions, u'W')));
    QTemporaryDir dir;
    ReviewFixture fx;
    fx.review.setSnapshot(s);
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    fx.script.saveAnswers << path;
    fx.review.reportButton->click(); // the PDF filter is the first one
    QCOMPARE(fx.script.shown, QStringList{QStringLiteral("save: Save report")});
    const QByteArray pdf = readAll(path);
    QVERIFY(isWholePdf(pdf));

    // The same report again tells how many pages it laid out; the file has as many page objects.
    int pages = 0;
    QString error;
    // The pages argument receives the number of pages the report laid out.
    QVERIFY(EvaluationReport(s).write(dir.filePath(QStringLiteral("again.pdf")), ReportFormat::Pdf, &error,
                                      &pages));
    QCOMPARE(pages > 1, severalPages);
    // The saved file must hold as many page objects as that count.
    QCOMPARE(pdfPages(pdf), pages);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary file left
}

void TestReview::reportFailure_data()
{
    QTest::addColumn<QString>("where"); // file name under the temporary folder
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("sizeLimit"); // 0: none
    QTest::addColumn<QString>("reason");

    // The reasons are the system's error texts, matched case-insensitively in the box.
    QTest::newRow("folder missing") << "missing/report.pdf" << int(ReportFormat::Pdf) << 0
                                    << "No such file or directory";
    QTest::newRow("folder is a file")
        << "file/report.html" << int(ReportFormat::Html) << 0 << "Not a directory";
    // 3000 and 1000 bytes are below the size of the report, so the write runs into the limit.
    QTest::newRow("disk full, PDF") << "report.pdf" << int(ReportFormat::Pdf) << 3000 << "File too large";
    QTest::newRow("disk full, HTML") << "report.html" << int(ReportFormat::Html) << 1000 << "File too large";
    // Root passes permission checks, so the read-only row runs only for another user.
    if (geteuid() != 0)
        QTest::newRow("folder read-only")
            << "readonly/report.pdf" << int(ReportFormat::Pdf) << 0 << "Permission denied";
}

void TestReview::reportFailure()
{
    QFETCH(QString, where);
    QFETCH(int, format);
    QFETCH(int, sizeLimit);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    // Opening for writing creates an empty file called "file", so "file/report.html" has a plain
    // file where its folder should be.
    QFile(dir.filePath(QStringLiteral("file"))).open(QIODevice::WriteOnly);
    QDir(dir.path()).mkdir(QStringLiteral("readonly"));
    // Read and enter, no write: creating a file in "readonly" is denied.
    QFile::setPermissions(dir.filePath(QStringLiteral("readonly")),
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString path = dir.filePath(where);
    // An earlier report under the name survives a failed write whole.
    const bool earlier = sizeLimit > 0;
    if (earlier) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier report");
    }
    // The listing before the write; after the failed write it must be unchanged.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    ReviewFixture fx;
    fx.review.setSnapshot(makeSnapshot(fromVerdicts(QStringLiteral("RWWRW"))));
    fx.script.saveAnswers << path;
    fx.script.saveFilterAnswer = EvaluationReport::fileFilters().at(format);
    {
        // The limit lives only around the click, so the reads and the temporary folder's removal
        // afterwards run without it.
        std::unique_ptr<FileSizeLimit> limit;
        if (sizeLimit > 0)
            limit = std::make_unique<FileSizeLimit>(static_cast<rlim_t>(sizeLimit));
        fx.review.reportButton->click();
    }
    QFile::setPermissions(dir.filePath(QStringLiteral("readonly")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // Two boxes: the save dialog and the error box after it.
    QCOMPARE(fx.script.shown.size(), 2);
    const QString box = fx.script.shown.at(1);
    QVERIFY2(box.startsWith(QStringLiteral("error: ")), qPrintable(box));
    // The error names the file with native separators, and the system's reason.
    QVERIFY2(box.contains(QDir::toNativeSeparators(path)), qPrintable(box));
    QVERIFY2(box.contains(reason, Qt::CaseInsensitive), qPrintable(box));
    // No new file, temporary or partial, is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    if (earlier)
        QCOMPARE(readAll(path), QByteArray("earlier report"));
    else
        QVERIFY(!QFile::exists(path));
}

void TestReview::reportPictures_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QByteArray>("bytes"); // written as the picture file; empty: a real picture
    QTest::addColumn<QSize>("size");       // the real picture's size
    QTest::addColumn<bool>("readable");

    QTest::newRow("large PNG") << "big.png" << QByteArray() << QSize(3000, 2000) << true;
    QTest::newRow("tall PNG") << "tall.png" << QByteArray() << QSize(200, 3000) << true;
    QTest::newRow("small BMP") << "small.bmp" << QByteArray() << QSize(120, 80) << true;
    QTest::newRow("large JPEG") << "photo.jpg" << QByteArray() << QSize(2400, 1800) << true;
    QTest::newRow("broken PNG") << "broken.png" << QByteArray("\x89PNG\r\n\x1a\nnot really") << QSize()
                                << false;
    QTest::newRow("broken JPEG") << "broken.jpg" << QByteArray("\xff\xd8\xff garbage") << QSize() << false;
    QTest::newRow("missing") << "nowhere.png" << QByteArray() << QSize() << false;
    // A folder under a picture's name cannot be read as a picture either.
    QTest::newRow("a folder") << "folder.png" << QByteArray() << QSize() << false;
}

void TestReview::reportPictures()
{
    QFETCH(QString, picture);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QFETCH(bool, readable);

    QTemporaryDir dir;
    const QString file = dir.filePath(picture);
    // Each row puts one thing under the name: its bytes, a real picture of the given size in the
    // format of the suffix, a folder, or nothing for the missing row.
    if (!bytes.isEmpty()) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    } else if (size.isValid()) {
        QImage img(size, QImage::Format_RGB32);
        img.fill(QColor(40, 90, 200));
        QVERIFY(img.save(file));
    } else if (picture == QLatin1String("folder.png")) {
        QDir(dir.path()).mkdir(picture);
    }
    QList<Q> qs = fromVerdicts(QStringLiteral("WR"));
    qs[0].picture = picture;
    const EvaluationSnapshot s = makeSnapshot(qs, false, dir.path());
    // One report serves both the web document and the PDF layout below.
    const EvaluationReport report(s);

    // The web page: the picture, or the words in its place, and the report goes on after it.
    const std::unique_ptr<QTextDocument> web = report.document();
    const QString text = web->toPlainText();
    QCOMPARE(text.contains(QStringLiteral("picture could not be read (") + picture + QLatin1Char(')')),
             !readable);
    // After a picture that could not be read, the report still goes on to question 2.
    QVERIFY(text.contains(QStringLiteral("Question 2 of 2")));
    QCOMPARE(web->toHtml().contains(QStringLiteral("src=\"data:image/png;base64,")), readable);

    // On a PDF page the picture takes a quarter of the page at most, and a large one fills that room.
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    // An A4 page with 15 mm margins at 300 dots per inch, written to a buffer in memory.
    QPdfWriter writer(&buffer);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    writer.setResolution(300);
    const std::unique_ptr<QTextDocument> doc = report.document(&writer);
    QSizeF shown;
    QVariant held;
    // Walks every fragment of every block; for an image fragment the first line of its block gives
    // the size shown, and the image's name the resource held.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (!it.fragment().charFormat().isImageFormat())
                continue;
            shown = QSizeF(b.layout()->lineAt(0).naturalTextWidth(), b.layout()->lineAt(0).height());
            held = doc->resource(QTextDocument::ImageResource,
                                 QUrl(it.fragment().charFormat().toImageFormat().name()));
        }
    }
    // shown stays a default QSizeF, which is invalid, when no image fragment was found.
    QCOMPARE(shown.isValid(), readable);
    if (readable) {
        // Kept as compressed bytes until painted: a pool full of pictures is not held decoded.
        QCOMPARE(held.typeId(), QMetaType::QByteArray);
        // A 3000x2000 picture decoded at four bytes a pixel would take 24,000,000 bytes; the bytes
        // held must stay under 512 KiB.
        QVERIFY(held.toByteArray().size() < 512 * 1024);
        const QSizeF page = doc->pageSize();
        // At most half the width and half the height, a quarter of the page, with one unit of
        // slack for rounding.
        QVERIFY2(shown.width() <= page.width() / 2 + 1 && shown.height() <= page.height() / 2 + 1,
                 qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                .arg(shown.width())
                                .arg(shown.height())
                                .arg(page.width())
                                .arg(page.height())));
        // A picture over 1000 pixels on a side fills at least 98 percent of half the page in one
        // direction.
        if (size.width() > 1000 || size.height() > 1000)
            QVERIFY(shown.width() >= page.width() / 2 * 0.98 || shown.height() >= page.height() / 2 * 0.98);
        else // small pictures keep their size: 96 of its pixels to the inch
            QCOMPARE(qRound(shown.width() * 96 / writer.logicalDpiX()), size.width());
    }
    QString error;
    int pages = 0;
    // Writing the PDF succeeds whether or not the picture could be read.
    QVERIFY(report.write(dir.filePath(QStringLiteral("r.pdf")), ReportFormat::Pdf, &error, &pages));
    QVERIFY(isWholePdf(readAll(dir.filePath(QStringLiteral("r.pdf")))));
}

void TestReview::printing_data()
{
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("fromPage"); // 0: all pages
    QTest::addColumn<int>("toPage");
    QTest::addColumn<int>("pages");

    QTest::newRow("all of one page") << 3 << 0 << 0 << 1;
    // At 40 questions the report runs over at least three pages, so pages 2 and 3 exist to print.
    QTest::newRow("page 2 only") << 40 << 2 << 2 << 1;
    QTest::newRow("pages 2 to 3") << 40 << 2 << 3 << 2;
}

void TestReview::printing()
{
    QFETCH(int, questions);
    QFETCH(int, fromPage);
    QFETCH(int, toPage);
    QFETCH(int, pages);

    const EvaluationSnapshot s = makeSnapshot(fromVerdicts(QString(questions, u'W')));
    ReviewFixture fx;
    fx.review.setSnapshot(s);
    // Cancelled in the print dialog: nothing printed, no box.
    fx.review.printButton->click();
    QCOMPARE(fx.script.shown, QStringList{QStringLiteral("print")});

    QTemporaryDir dir;
    // The printer writes a PDF file, so the pages printed can be counted.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    if (fromPage > 0) {
        // A page range asks for pages fromPage to toPage only; without it every page prints.
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(fromPage, toPage);
    }
    // From here on the fake print dialog is accepted.
    fx.script.printAnswer = true;
    // printJobOn prints reportPrintJob(s) on the given printer through the fake dialogs and
    // reports success.
    QVERIFY(brimlow::printJobOn(&fx.review, fx.dialogs, reportPrintJob(s), printer));
    const QByteArray pdf = readAll(printer.outputFileName());
    QVERIFY(isWholePdf(pdf));
    QCOMPARE(pdfPages(pdf), pages);
}

QTEST_MAIN(TestReview)
#include "tst_review.moc"
