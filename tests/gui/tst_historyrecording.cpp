// SPDX-License-Identifier: MIT
// The main window records every evaluation in the history: through Evaluate and the time-out, once
// per test, as the kind of test it was, and not at all with --no-history.
#include <QStandardPaths>
#include <QTimer>

#include "app/commandline.h"
#include "history/historydb.h"
#include "mainwinfixture.h"

namespace {

// Because initTestCase enables QStandardPaths test mode, this points to a test-only location.
// Removing it before each test therefore leaves real user data alone.
QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString databaseFile()
{
    return dataFolder() + QStringLiteral("/history.sqlite");
}

// Each call to Timer2Timer stands for one timer tick, so with a one-minute limit 60 calls reach
// the end of the time.
void tickSeconds(TForm1& f, int n)
{
    for (int i = 0; i < n; ++i)
        f.Timer2Timer();
}

// Three questions, A right in each: the first answered rightly, the second wrongly, the third not.
void answerOneOfThree(MainWindowFixture& fx)
{
    fx.f().nextClick(); // Start shows no question yet
    // The first question is answered A, which is right.
    fx.tick(QStringLiteral("A"));
    fx.f().nextClick();
    // The second is answered B, which is wrong. The last Next moves on to the third and leaves it
    // unanswered.
    fx.tick(QStringLiteral("B"));
    fx.f().nextClick();
}

} // namespace

// init empties the data folder before each slot, so every test starts with no history database.
class TestHistoryRecording : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void recordsEachEvaluation_data();
    void recordsEachEvaluation();
    void evaluatingAgainUpdates();
    void retakeRecordedAsRetake();
    void notRecordedWithNoHistory();
    void commandLine_data();
    void commandLine();
};

void TestHistoryRecording::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // The C locale fixes number formatting, so the result checked in notRecordedWithNoHistory
    // reads "100.00%".
    QLocale::setDefault(QLocale::c());
}

void TestHistoryRecording::init()
{
    // The checks that the database file does not exist depend on this removal.
    QDir(dataFolder()).removeRecursively();
}

void TestHistoryRecording::recordsEachEvaluation_data()
{
    QTest::addColumn<bool>("timeOut");
    QTest::newRow("Evaluate") << false;
    QTest::newRow("end of the time") << true;
}

void TestHistoryRecording::recordsEachEvaluation()
{
    QFETCH(bool, timeOut);
    MainWindowFixture fx;
    // With the real timer stopped, only tickSeconds moves time on, and the clock cannot end the
    // test early.
    ctl<QTimer>(fx.f(), "Timer2")->stop(); // ticks come from the test alone
    fx.load({QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("A")});
    // Writing 1 into the option sets a one-minute limit, which is recorded as limitMinutes 1.
    // Without it the limit stays 0.
    fx.start([timeOut](Toption& o) {
        if (timeOut)
            o.SpinEdit1->setText(QStringLiteral("1"));
    });
    answerOneOfThree(fx);
    // The database file is made only by the first evaluation.
    QVERIFY2(!QFileInfo::exists(databaseFile()), "nothing is written before the first evaluation");

    if (timeOut)
        tickSeconds(fx.f(), 60);
    else
        fx.f().auswertungClick();

    HistoryDb db;
    const std::vector<AttemptRow> rows = db.attempts();
    QCOMPARE(rows.size(), std::size_t(1));
    const AttemptRow& a = rows.front();
    QCOMPARE(QFileInfo(a.poolPath).fileName(), QStringLiteral("pool.bml"));
    QCOMPARE(a.kind, brimlow::PoolKind::Whole);
    QCOMPARE(a.questionCount, 3);
    QCOMPARE(a.right, 1);
    QCOMPARE(a.limitMinutes, timeOut ? 1 : 0);
    // A SHA-256 digest is 32 bytes, or 64 hexadecimal characters.
    QCOMPARE(a.poolSha256.size(), 64);
    QVERIFY(a.evaluatedAtMs >= a.startedAtMs);

    // One row per question: the second and third missed.
    const std::vector<QuestionStats> stats = db.hardest(a.poolPath);
    QCOMPARE(stats.size(), std::size_t(3));
    QStringList missed;
    for (const QuestionStats& q : stats) {
        QCOMPARE(q.asked, 1);
        if (q.missed > 0)
            missed << q.firstLine;
    }
    // Sorting makes the check independent of the order in which the hardest list comes.
    missed.sort();
    QCOMPARE(missed, (QStringList{QStringLiteral("Question 2"), QStringLiteral("Question 3")}));
}

void TestHistoryRecording::evaluatingAgainUpdates()
{
    MainWindowFixture fx;
    fx.load({QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("A")});
    fx.start();
    answerOneOfThree(fx);
    fx.f().auswertungClick();
    // A second look at the same test, after mending an answer, replaces its record.
    fx.f().previewClick();
    fx.tick(QStringLiteral("A"));
    fx.f().auswertungClick();
    {
        HistoryDb db;
        const std::vector<AttemptRow> rows = db.attempts();
        QCOMPARE(rows.size(), std::size_t(1));
        QCOMPARE(rows.front().right, 2);
    }
    // Start begins a new test: a new record.
    fx.start();
    fx.f().auswertungClick();
    HistoryDb db;
    const std::vector<AttemptRow> rows = db.attempts();
    // attempts() lists the newest first, so back() is the first test, whose record still reads 2
    // right.
    QCOMPARE(rows.size(), std::size_t(2));
    QCOMPARE(rows.back().right, 2);
    QVERIFY(rows.front().evaluatedAtMs >= rows.back().evaluatedAtMs);
}

void TestHistoryRecording::retakeRecordedAsRetake()
{
    MainWindowFixture fx;
    fx.load({QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("A")});
    fx.start();
    answerOneOfThree(fx);
    fx.f().auswertungClick();
    // A retake built from the last evaluation holds only the two missed questions.
    fx.f().testRun().startRetake(*fx.f().testRun().lastEvaluation());
    QCOMPARE(fx.s().QuestionCount, 2);
    fx.f().nextClick();
    fx.tick(QStringLiteral("A"));
    fx.f().auswertungClick();

    HistoryDb db;
    const std::vector<AttemptRow> rows = db.attempts();
    QCOMPARE(rows.size(), std::size_t(2));
    // The retake is the newest record, so it comes first with kind Retake. The original stays
    // Whole.
    QCOMPARE(rows.front().kind, brimlow::PoolKind::Retake);
    QCOMPARE(rows.front().questionCount, 2);
    QCOMPARE(rows.front().right, 1);
    QCOMPARE(rows.back().kind, brimlow::PoolKind::Whole);
}

void TestHistoryRecording::notRecordedWithNoHistory()
{
    MainWindowFixture fx;
    // Turning recording off here stands in for --no-history.
    fx.f().setHistoryRecording(false);
    fx.load({QStringLiteral("A")});
    fx.start();
    fx.f().nextClick();
    fx.tick(QStringLiteral("A"));
    fx.f().auswertungClick();
    // The result is still shown to the user although nothing is stored.
    QCOMPARE(fx.f().panelText(StatusPanel::Result), QStringLiteral("1 from 1 are right --> 100.00%"));
    QVERIFY(!QFileInfo::exists(databaseFile()));
}

void TestHistoryRecording::commandLine_data()
{
    QTest::addColumn<QByteArrayList>("args");
    QTest::addColumn<bool>("runWindow");
    QTest::addColumn<bool>("listHistory");
    QTest::addColumn<bool>("json");
    QTest::addColumn<bool>("recordHistory");
    QTest::addColumn<QByteArray>("poolFile");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("historyPool");
    QTest::newRow("--history") << QByteArrayList{"--history"} << false << true << false << true
                               << QByteArray() << 0 << QByteArray();
    QTest::newRow("--history --json") << QByteArrayList{"--history", "--json"} << false << true << true
                                      << true << QByteArray() << 0 << QByteArray();
    // A file after --history is refused with exit 2, and no window runs.
    QTest::newRow("--history with a file") << QByteArrayList{"--history", "a.bml"} << false << false << false
                                           << true << QByteArray() << 2 << QByteArray();
    // --json and --pool may come in either order, and --pool's file goes to historyPool.
    QTest::newRow("--history --json --pool FILE")
        << QByteArrayList{"--history", "--json", "--pool", "q.bml"} << false << true << true << true
        << QByteArray() << 0 << QByteArray("q.bml");
    QTest::newRow("--history --pool FILE --json")
        << QByteArrayList{"--history", "--pool", "q.bml", "--json"} << false << true << true << true
        << QByteArray() << 0 << QByteArray("q.bml");
    QTest::newRow("--history --pool without a file")
        << QByteArrayList{"--history", "--pool"} << false << false << false << true << QByteArray() << 2
        << QByteArray();
    // Giving --json twice is refused with exit 2.
    QTest::newRow("--history --json twice") << QByteArrayList{"--history", "--json", "--json"} << false
                                            << false << false << true << QByteArray() << 2 << QByteArray();
    QTest::newRow("--class-report without results")
        << QByteArrayList{"--class-report", "r.pdf"} << false << false << false << true << QByteArray() << 2
        << QByteArray();
    QTest::newRow("--no-history") << QByteArrayList{"--no-history"} << true << false << false << false
                                  << QByteArray() << 0 << QByteArray();
    QTest::newRow("--no-history FILE") << QByteArrayList{"--no-history", "a.bml"} << true << false << false
                                       << false << QByteArray("a.bml") << 0 << QByteArray();
    // "--" ends the options, so "-a.bml" is taken as the pool file.
    QTest::newRow("--no-history -- FILE") << QByteArrayList{"--no-history", "--", "-a.bml"} << true << false
                                          << false << false << QByteArray("-a.bml") << 0 << QByteArray();
    // A plain file opens the window and records history by default.
    QTest::newRow("FILE") << QByteArrayList{"a.bml"} << true << false << false << true << QByteArray("a.bml")
                          << 0 << QByteArray();
}

void TestHistoryRecording::commandLine()
{
    QFETCH(QByteArrayList, args);
    // argv[0] carries the program name, as a real command line would.
    std::vector<QByteArray> bytes = {QByteArrayLiteral("brimlow")};
    for (const QByteArray& a : args)
        bytes.push_back(a);
    // The pointers point into the buffers of bytes, so bytes must not change or end before the
    // parse.
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    const CommandLine cl = ParseCommandLine(int(argv.size()), argv.data());
    QTEST(cl.runWindow, "runWindow");
    QTEST(cl.listHistory, "listHistory");
    QTEST(cl.json, "json");
    QTEST(cl.recordHistory, "recordHistory");
    // The std::string fields are converted to QByteArray so that they compare with the QByteArray
    // columns.
    QTEST(QByteArray::fromStdString(cl.poolFile), "poolFile");
    QTEST(cl.exitCode, "exitCode");
    QTEST(QByteArray::fromStdString(cl.historyPool), "historyPool");
}

QTEST_MAIN(TestHistoryRecording)
#include "tst_historyrecording.moc"
