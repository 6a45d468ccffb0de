// SPDX-License-Identifier: MIT
// The attempt history: recording and updating attempts, the statistics per question, CSV export,
// schema migration, every damaged or unwritable case, a program killed while recording, and the
// history window.
#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "widgets/dialogs.h"
#include <QAccessible>
#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineSeries>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QXYSeries>
#include <QtTest>
#include <cstdio>

#include "history/duewindow.h"
#include "history/historydb.h"
#include "history/historyprint.h"
#include "history/historywindow.h"
#include "historyfixture.h"
#include "support/fakedialogs.h"

using namespace historyfixture;
using brimlow::Certainty;
using brimlow::PoolKind;

namespace {

// Reads RFC 4180 text back into records of fields.
QList<QStringList> parseCsv(const QString& text, bool* strictLineEnds)
{
    // Reads the text one character at a time, collecting characters into field, fields into record
    // and records into records; the flag is set at the start and cleared by any line end or final
    // record that is not CR LF terminated.
    QList<QStringList> records;
    QStringList record;
    QString field;
    // True between an opening quote and its closing quote; while it is set, commas, CR and LF are
    // field content, so a quoted question of several lines stays one field.
    bool quoted = false;
    *strictLineEnds = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote is one literal quote and the second one is skipped, so
            // "a""b" reads as a"b.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                // A single quote ends the quoted part; characters after it up to the next comma
                // are still added to the same field.
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            // A quote opens quoted mode wherever it appears in an unquoted field, not only at its
            // start.
            quoted = true;
        } else if (c == u',') {
            record << field;
            field.clear();
        } else if (c == u'\r' || c == u'\n') {
            // Only a CR directly followed by LF keeps the flag set; a bare LF, or a CR at the very
            // end or before anything other than LF, marks the text as not strictly CR LF.
            if (c == u'\n' || i + 1 >= text.size() || text[i + 1] != u'\n')
                *strictLineEnds = false;
            // Steps over the LF of a CR LF pair, so the pair ends one record and not a second,
            // empty one.
            if (c == u'\r')
                ++i;
            record << field;
            field.clear();
            records << record;
            record.clear();
        } else {
            field += c;
        }
    }
    // Text after the last line end still forms a record but clears the flag: "a,b\r\n" gives one
    // record {a, b} with the flag true, "a,b" the same record with it false.
    if (!field.isEmpty() || !record.isEmpty()) {
        *strictLineEnds = false;
        record << field;
        records << record;
    }
    return records;
}

// Returns an empty string when the file cannot be opened, so a missing export compares unequal to
// the expected content instead of stopping the test; the bytes are decoded as UTF-8.
QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// A second, plain connection to look at what the file holds.
class Inspector {
public:
    // Each instance takes its own connection name from the shared counter (inspect-1, inspect-2,
    // ...), so several inspectors and the history's own connection can be open on the same file at
    // once.
    explicit Inspector(const QString& path) : name_(QStringLiteral("inspect-%1").arg(++counter))
    {
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db_.setDatabaseName(path);
        // The result of opening is not checked; a file that cannot be opened shows up as failing
        // statements in value() and run().
        db_.open();
    }
    ~Inspector()
    {
        // The handle is closed and released before removeDatabase, so no QSqlDatabase still refers
        // to the connection when Qt removes it.
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    QVariant value(const QString& sql)
    {
        QSqlQuery q(db_);
        if (!q.exec(sql) || !q.next())
            return {};
        return q.value(0);
    }
    // Runs one statement and reports success; a failure is logged with its SQL and the driver's
    // error text, so the QVERIFY around the call has something to show.
    bool run(const QString& sql)
    {
        QSqlQuery q(db_);
        const bool ok = q.exec(sql);
        if (!ok)
            qWarning() << sql << q.lastError().text();
        return ok;
    }

private:
    // Shared by every Inspector in the process and only ever incremented, so connection names
    // never repeat within a run.
    static inline int counter = 0;
    QString name_;
    QSqlDatabase db_;
};

// Notices collected as they come, and shown through the fake boxes like the program does.
struct NoticeLog {
    // The fake dialogs write the text of every box they show into script, which tests read as
    // shown and captions.
    FakeDialogs::Script script;
    FakeDialogs dialogs{&script};
    QList<HistoryNotice::Kind> kinds;

    // The connection uses the database as its context object, so it is dropped when that HistoryDb
    // is destroyed; each notice adds its kind in emission order and is also turned into a box, so
    // tests can check both the kind and the exact text shown.
    void attach(HistoryDb& db)
    {
        QObject::connect(&db, &HistoryDb::notice, &db, [this](const HistoryNotice& n) {
            kinds << n.kind;
            showHistoryNotice(dialogs, nullptr, n);
        });
    }
};

// Makes reading the history fail: its attempts are gone, or its answers fail part of the way
// through (the oldest attempt's rows hold a value that cannot be computed).
void breakReading(const QString& path, const QString& what)
{
    // Renaming keeps every row in the file: the history only loses the name it reads under, not
    // the data.
    Inspector in(path);
    if (what == QLatin1String("attempts")) {
        QVERIFY(in.run(QStringLiteral("ALTER TABLE attempts RENAME TO attempts_kept")));
        return;
    }
    // The view has the columns of the table, so statements on answers still prepare; only the rows
    // of the attempt with the lowest id evaluate json on text that is not JSON, which raises an
    // error once reading reaches them.
    QVERIFY(in.run(QStringLiteral("ALTER TABLE answers RENAME TO answers_kept")));
    QVERIFY(in.run(QStringLiteral(
        "CREATE VIEW answers AS SELECT attempt_id, number, pool_number, identity, CASE WHEN attempt_id = "
        "(SELECT min(id) FROM attempts) THEN json('not json') ELSE chosen END AS chosen, verdict, flagged "
        "FROM answers_kept")));
}

// The counts kept with each question agree with the answer rows they sum up.
void checkCountsAgree(const QString& path)
{
    // Uses its own connection, so the checks see what is committed in the file rather than the
    // state of any open HistoryDb.
    Inspector in(path);
    // integrity_check returns the single row "ok" when it finds no damage.
    QCOMPARE(in.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // foreign_key_check returns one row per violation, so an invalid QVariant means it found none.
    QCOMPARE(in.value(QStringLiteral("PRAGMA foreign_key_check")), QVariant());
    // Counts the questions whose kept asked or missed totals differ from a recount of the answer
    // rows of that pool and identity; missed counts every verdict other than 0, so a wrong and an
    // unanswered question both count as a miss.
    QCOMPARE(in.value(QStringLiteral(
                          "SELECT count(*) FROM questions q WHERE asked <> (SELECT count(*) FROM answers a "
                          "JOIN attempts t ON t.id = a.attempt_id WHERE t.pool_id = q.pool_id "
                          "AND a.identity = q.identity) OR missed <> (SELECT count(*) FROM answers a "
                          "JOIN attempts t ON t.id = a.attempt_id WHERE t.pool_id = q.pool_id "
                          "AND a.identity = q.identity AND a.verdict <> 0)"))
                 .toInt(),
             0);
    // No half attempt: every attempt has as many answer rows as it had questions.
    QCOMPARE(in.value(QStringLiteral("SELECT count(*) FROM attempts t WHERE question_count <> "
                                     "(SELECT count(*) FROM answers a WHERE a.attempt_id = t.id)"))
                 .toInt(),
             0);
}

// Holds the process to the files' permission bits while alive, as they hold an ordinary user:
// root (a container's CI user) would write to a read-only file otherwise.
class PermissionBitsApply {
public:
    // capget with pid 0 reads the calling thread's sets; version 3 uses two data words,
    // capabilities 0 to 31 in the first and 32 to 63 in the second. If reading fails, nothing is
    // changed and the destructor does nothing.
    PermissionBitsApply()
    {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (syscall(SYS_capget, &header_, old_) != 0)
            return;
        // Works on a copy, so old_ keeps the sets to restore.
        __user_cap_data_struct held[2];
        std::copy(std::begin(old_), std::end(old_), std::begin(held));
        // Each capability is cleared in the effective set of word cap / 32 at bit cap % 32; the
        // permitted set is left as it was, which lets the destructor raise them again.
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            held[cap / 32].effective &= ~(1U << (cap % 32));
        // Set only when capset succeeded, so the destructor restores nothing it did not change.
        dropped_ = syscall(SYS_capset, &header_, held) == 0;
    }
    ~PermissionBitsApply()
    {
        // Puts back the sets read at construction, effective bits included.
        if (dropped_)
            syscall(SYS_capset, &header_, old_);
    }
    // Not copyable: a copy would restore the same sets a second time from its own destructor.
    PermissionBitsApply(const PermissionBitsApply&) = delete;
    PermissionBitsApply& operator=(const PermissionBitsApply&) = delete;

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct old_[2]{};
    bool dropped_ = false;
};

// The child of the crash test: records and re-records attempts until it is killed, printing the
// id of every attempt whose transaction has committed.
int recordLoop(const QString& dbPath, const QString& poolPath)
{
    // The pool is loaded once; every attempt of the loop uses that file and its question count.
    auto s = loadPool(poolPath);
    HistoryDb db(dbPath);
    QTextStream out(stdout);
    // Starts with every question right; each round then changes two places, so consecutive
    // attempts differ.
    QString verdicts(s->QuestionCount, u'R');
    for (int round = 0;; ++round) {
        // Round 0 sets place 0 to W, round 1 place 1 to N, round 3 place 3 to W: a wrong answer
        // every third round and an unanswered one otherwise, moving one place per round and
        // wrapping at the question count.
        verdicts[round % verdicts.size()] = round % 3 == 0 ? u'W' : u'N';
        const qint64 id = db.record(wholeSnapshot(*s, poolPath, verdicts, at(round)));
        // A failed record ends the child with 2, so the parent stops getting lines and fails on
        // its wait, showing the child's standard error.
        if (id == 0)
            return 2;
        // Printed only after record() has returned the id, and Qt::endl flushes it, so every id
        // the parent reads belongs to a committed attempt.
        out << "new " << id << Qt::endl;
        // Sets one place back to right before evaluating again: round 1 resets place 7, round 2
        // place 14, each modulo the question count.
        verdicts[(round * 7) % verdicts.size()] = u'R';
        // Passing the id asks for that attempt to be replaced, 1000 ms later than its first
        // evaluation; any other id returned ends the child with 3.
        if (db.record(wholeSnapshot(*s, poolPath, verdicts, at(round) + 1000), id) != id)
            return 3;
        out << "updated " << id << Qt::endl;
    }
}

} // namespace

// QtTest runs the private slots in the order declared, with init before and cleanup after each
// one; a slot with a _data twin runs once for every row that twin adds.
class TestHistory : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensOnFirstUseInTheDataFolder();
    void recordsAndUpdates();
    void kindsRecorded_data();
    void kindsRecorded();
    void missRateOrder_data();
    void missRateOrder();
    void weakestPicks_data();
    void weakestPicks();
    void changedPoolKeepsAttempts();
    void csvReadBack();
    void csvFormulaCells_data();
    void csvFormulaCells();
    void commandLineListing();
    void printedForms();
    void migratesFromVersion1();
    void migratesCertaintyFromVersion2();

    void unusableFileMovedAside_data();
    void unusableFileMovedAside();
    void newerSchemaReadOnly();
    void unwritableFolder();
    void partlyUnusable_data();
    void partlyUnusable();
    void fullDisk();
    void killedWhileRecording();
    void twoCopiesRecord();

    void windowShowsHistory();
    void windowCalibrationChart();
    void windowAllPools();
    void windowPagesLongHistory();
    void windowPractiseWeakest_data();
    void windowPractiseWeakest();
    void windowNothingToPractise();
    void windowExport_data();
    void windowExport();
    void windowExportUnreadable_data();
    void windowExportUnreadable();
    void windowForget_data();
    void windowForget();
    void dueWindowSaysWhy_data();
    void dueWindowSaysWhy();

private:
    // Writes the pool into the per-test temporary folder; qFatal stops the whole run, since no
    // test can go on without its pool file.
    QString writePool(const QString& name, const QString& title, const QList<Question>& questions)
    {
        const QString path = dir->filePath(name);
        if (!writeFile(path, poolText(title, questions)))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // The data folder is not made here; tests that write the history file directly create it with
    // mkpath first.
    QString dbPath() const { return dir->filePath(QStringLiteral("data/history.sqlite")); }

    // Replaced in init and deleted in cleanup, so each test function starts with an empty folder
    // and no history file.
    std::unique_ptr<QTemporaryDir> dir;
};

void TestHistory::initTestCase()
{
    // Test mode moves the standard locations away from the user's own, so no test reads or writes
    // a real history.
    QStandardPaths::setTestModeEnabled(true);
    // The C locale keeps formatted numbers and dates, such as "50.00" or the short date strings,
    // the same on every machine.
    QLocale::setDefault(QLocale::c());
    // Organization and application name make up the AppDataLocation path that a HistoryDb made
    // without a path uses.
    QCoreApplication::setOrganizationName(QStringLiteral("brimlow-tests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_history"));
}

void TestHistory::init()
{
    // A QTemporaryDir that could not be created reports isValid() false, and the QVERIFY stops the
    // test before anything is written.
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    // Test mode puts the data folder under the home folder: keep it in the temporary one.
    qputenv("HOME", dir->path().toLocal8Bit());
}

void TestHistory::cleanup()
{
    // Deleting the QTemporaryDir removes the folder with everything a test left in it, the history
    // and any moved-aside copy included.
    dir.reset();
}

void TestHistory::opensOnFirstUseInTheDataFolder()
{
    // Where a HistoryDb made without a path keeps its file; because of the HOME set in init it
    // must lie inside the temporary folder.
    const QString expected =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/history.sqlite");
    QVERIFY(expected.startsWith(dir->path()));
    FakeDialogs::Script script;
    FakeDialogs dialogs(&script);
    // Constructing the history and giving the window a pool must not create the file: the check
    // below runs before the first read.
    HistoryDb db;
    THistory window(&db, &dialogs);
    window.setPool(writePool(QStringLiteral("p.bml"), QStringLiteral("P"), plainQuestions(2)),
                   QStringLiteral("P"), {});
    QCOMPARE(db.path(), expected);
    QVERIFY2(!QFileInfo::exists(expected), "nothing opens the database before it is needed");
    // The first read opens the file, creating it and its schema, so the file exists afterwards.
    QVERIFY(db.attempts().empty());
    QVERIFY(QFileInfo::exists(expected));
    Inspector in(expected);
    // user_version holds the schema number the history wrote; journal_mode "wal" shows the file
    // was switched to a write-ahead log.
    QCOMPARE(in.value(QStringLiteral("PRAGMA user_version")).toInt(), HistoryDb::SchemaVersion);
    QCOMPARE(in.value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
}

void TestHistory::recordsAndUpdates()
{
    const QString path =
        writePool(QStringLiteral("solar.bml"), QStringLiteral("Solar system"), plainQuestions(4));
    auto s = loadPool(path);
    HistoryDb db(dbPath());
    // changed is expected once for every successful record, new or replacing: the three records
    // below give three signals.
    QSignalSpy changed(&db, &HistoryDb::changed);

    // Verdict letters map to the questions in order, R right, W wrong and N not answered, so
    // "RWNR" is two right of four; the record right after passes first, which replaces that
    // attempt, returns the same id and drops its earlier answers.
    const qint64 first = db.record(wholeSnapshot(*s, path, QStringLiteral("RWNR"), at(0)));
    QVERIFY(first != 0);
    // Evaluated again with no Start in between: the same attempt, now with three right.
    QCOMPARE(db.record(wholeSnapshot(*s, path, QStringLiteral("RRNR"), at(1)), first), first);
    std::vector<QuestionStats> hard = db.hardest(path);
    QCOMPARE(hard.size(), std::size_t(4));
    // Question 3 was unanswered in the replacing evaluation, the only miss at at(1), so it heads
    // the list.
    QCOMPARE(hard[0].firstLine, QStringLiteral("Question 3"));
    QCOMPARE(hard[0].lastMissMs, at(1));
    QCOMPARE(hard[1].missed, 0);
    QCOMPARE(hard[1].lastMissMs, qint64(0)); // the miss of the replaced evaluation is gone
    const qint64 second = db.record(wholeSnapshot(*s, path, QStringLiteral("RWWR"), at(2)));
    QVERIFY(second != 0 && second != first);
    QCOMPARE(changed.size(), 3);

    const std::vector<AttemptRow> rows = db.attempts(path);
    QCOMPARE(rows.size(), std::size_t(2));
    QCOMPARE(rows[0].id, second); // newest first
    QCOMPARE(rows[1].id, first);
    const AttemptRow& r = rows[1];
    QCOMPARE(r.poolPath, QFileInfo(path).absoluteFilePath());
    QCOMPARE(r.poolTitle, QStringLiteral("Solar system"));
    QCOMPARE(r.evaluatedAtMs, at(1));
    // The snapshot helper starts an attempt 307000 ms before it is evaluated: the 307 seconds that
    // the exports show later.
    QCOMPARE(r.startedAtMs, at(1) - 307000);
    QCOMPARE(r.questionCount, 4);
    QCOMPARE(r.right, 3);
    // 3 right of 4 questions gives 75.0, and the result text shows it with two decimals.
    QCOMPARE(r.percent, 75.0);
    QCOMPARE(r.limitMinutes, 20);
    QVERIFY(r.testingMode && !r.randomOrder && !r.showInterim);
    QCOMPARE(r.resultText, QStringLiteral("Your result are 75.00%"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The attempt keeps the SHA-256 of the pool file's bytes as they were when recorded, in
    // lowercase hex.
    QCOMPARE(r.poolSha256,
             QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex()));

    // Counts follow the replaced evaluation, not both.
    hard = db.hardest(path);
    QCOMPARE(hard.size(), std::size_t(4));
    QCOMPARE(hard[0].firstLine, QStringLiteral("Question 3"));
    // Question 3 was unanswered at at(1) and wrong at at(2): asked 2, missed 2; question 2 was
    // wrong only in the second attempt, 1 of 2, its last miss at at(2).
    QCOMPARE(hard[0].asked, 2);
    QCOMPARE(hard[0].missed, 2);
    QCOMPARE(hard[1].firstLine, QStringLiteral("Question 2"));
    QCOMPARE(hard[1].missed, 1);
    QCOMPARE(hard[1].lastMissMs, at(2));

    // A key of another pool or one forgotten meanwhile adds an attempt instead.
    const QString other = writePool(QStringLiteral("other.bml"), QStringLiteral("Other"), plainQuestions(2));
    auto o = loadPool(other);
    // An id belonging to another pool's attempt is not replaced: a new attempt is added with its
    // own id.
    const qint64 third = db.record(wholeSnapshot(*o, other, QStringLiteral("RR"), at(3)), first);
    QVERIFY(third != first && third != 0);
    QCOMPARE(db.attempts().size(), std::size_t(3));
    QCOMPARE(db.attempts(path).size(), std::size_t(2));
    checkCountsAgree(dbPath());
}

void TestHistory::kindsRecorded_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("whole pool") << int(PoolKind::Whole);
    QTest::newRow("retake of wrong answers") << int(PoolKind::Retake);
    QTest::newRow("practice of the weakest") << int(PoolKind::Practice);
}

void TestHistory::kindsRecorded()
{
    QFETCH(int, kind);
    const QString path = writePool(QStringLiteral("k.bml"), QStringLiteral("Kinds"), plainQuestions(6));
    auto s = loadPool(path);
    HistoryDb db(dbPath());
    // A smaller pool made of questions 5 and 2 of the file: its numbers are 1 and 2.
    const qint64 id = db.record(snapshot(*s, path, {{5, 'W'}, {2, 'R'}}, at(0), PoolKind(kind)));
    QVERIFY(id != 0);
    const std::vector<AttemptRow> rows = db.attempts(path);
    QCOMPARE(rows.size(), std::size_t(1));
    QCOMPARE(int(rows[0].kind), kind);
    QCOMPARE(rows[0].questionCount, 2);
    // The statistics belong to the questions of the file, whatever their number on show.
    const std::vector<QuestionStats> hard = db.hardest(path);
    QCOMPARE(hard.size(), std::size_t(2));
    QCOMPARE(hard[0].firstLine, QStringLiteral("Question 5"));
    // Only question 5 was missed, so weakest names it by its number in the file, 5, not by its
    // place 1 in the smaller pool.
    QCOMPARE(db.weakest(path, HistoryDb::poolIdentities(*s), 10), QList<int>{5});
    Inspector in(dbPath());
    // Each answer row keeps both its place in the attempt and its number in the pool file, read
    // here as number/pool_number.
    QCOMPARE(in.value(QStringLiteral("SELECT group_concat(number || '/' || pool_number, ' ') FROM answers"))
                 .toString(),
             QStringLiteral("1/5 2/2"));
}

void TestHistory::missRateOrder_data()
{
    QTest::addColumn<QStringList>("evaluations"); // one verdict string per attempt, oldest first
    QTest::addColumn<QString>("order");           // question numbers, hardest first

    // Misses per question over three attempts: 3 of 3, 2 of 3, 1 of 3 and 0 of 3, so the rate
    // alone sets the order.
    QTest::newRow("rate decides") << QStringList{QStringLiteral("WWRR"), QStringLiteral("WRRR"),
                                                 QStringLiteral("WWWR")}
                                  << QStringLiteral("1 2 3 4");
    // N counts as a miss: question 2 is missed 2 of 2, question 4 1 of 2, and questions 1 and 3,
    // never missed, follow in the order of their text.
    QTest::newRow("not answered counts as a miss")
        << QStringList{QStringLiteral("RNRW"), QStringLiteral("RNRR")} << QStringLiteral("2 4 1 3");
    // Questions 1, 2 and 3 are each missed 1 of 3; question 2 was missed last at at(2), question 3
    // at at(1), question 1 at at(0).
    QTest::newRow("equal rate: most recent miss first")
        << QStringList{QStringLiteral("WRRR"), QStringLiteral("RRWR"), QStringLiteral("RWRR")}
        << QStringLiteral("2 3 1 4");
    // '-': not in that test (a retake of the other questions).
    QTest::newRow("one in two equals two in four")
        << QStringList{QStringLiteral("WR-R"), QStringLiteral("WR-R"), QStringLiteral("RRWR"),
                       QStringLiteral("RRRR")}
        << QStringLiteral("3 1 2 4");
    // With no misses every rate is zero and the questions come in the order of their text.
    QTest::newRow("never missed: by text")
        << QStringList{QStringLiteral("RRRR")} << QStringLiteral("1 2 3 4");
}

// Each letter becomes an outcome for the question at that place and a '-' leaves the question out;
// in the row "one in two equals two in four", question 3 is asked twice and missed once, question
// 1 asked four times and missed twice, and the tie goes to question 3, whose miss at at(2) is more
// recent than question 1's at at(1).
void TestHistory::missRateOrder()
{
    QFETCH(QStringList, evaluations);
    QFETCH(QString, order);
    const QString path = writePool(QStringLiteral("m.bml"), QStringLiteral("Misses"), plainQuestions(4));
    auto s = loadPool(path);
    HistoryDb db(dbPath());
    for (int i = 0; i < evaluations.size(); ++i) {
        QList<Outcome> outcomes;
        for (int k = 1; k <= evaluations[i].size(); ++k) {
            if (evaluations[i][k - 1] != u'-')
                outcomes << Outcome{k, char(evaluations[i][k - 1].toLatin1())};
        }
        // An attempt with a question left out is recorded as a retake, one with every question as
        // a whole pool.
        const PoolKind kind = outcomes.size() < evaluations[i].size() ? PoolKind::Retake : PoolKind::Whole;
        QVERIFY(db.record(snapshot(*s, path, outcomes, at(i), kind)) != 0);
    }
    QStringList got;
    // Only the number after "Question " is kept, so the joined list can be compared with the row's
    // order.
    for (const QuestionStats& q : db.hardest(path))
        got << q.firstLine.mid(QStringLiteral("Question ").size());
    QCOMPARE(got.join(u' '), order);
}

void TestHistory::weakestPicks_data()
{
    QTest::addColumn<QList<int>>("current"); // the pool now: question k of the recorded pool at each place
    QTest::addColumn<int>("n");
    QTest::addColumn<QList<int>>("expected");

    // Recorded misses: question 3 always, 1 in two of three, 5 once, 2 and 4 never.
    const QList<int> same{1, 2, 3, 4, 5};
    // Misses recorded by weakestPicks: question 3 three of three, question 1 two of three,
    // question 5 one of three, so the order is 3, 1, 5.
    QTest::newRow("highest rates first") << same << 10 << QList<int>{3, 1, 5};
    QTest::newRow("no more than asked for") << same << 2 << QList<int>{3, 1};
    QTest::newRow("one") << same << 1 << QList<int>{3};
    // Place 1 now holds recorded question 5, place 3 question 3 and place 5 question 1; ordered by
    // rate they are at places 3, 5 and 1.
    QTest::newRow("reordered pool: numbers of now") << QList<int>{5, 4, 3, 2, 1} << 10 << QList<int>{3, 5, 1};
    // Recorded question 3 is gone; question 1 now sits at place 4 and question 5 at place 3,
    // giving 4 then 3.
    QTest::newRow("question gone from the pool") << QList<int>{2, 4, 5, 1} << 10 << QList<int>{4, 3};
    // Both places that hold question 3 are returned; questions 1 and 5 are not in the pool.
    QTest::newRow("question twice in the pool") << QList<int>{3, 2, 3} << 10 << QList<int>{1, 3};
    // Questions 2 and 4 were never missed, so nothing is picked and the list is empty.
    QTest::newRow("nothing missed is in the pool") << QList<int>{2, 4} << 10 << QList<int>{};
}

// n caps how many numbers come back, and the numbers are places in the current list, not in the
// recorded pool.
void TestHistory::weakestPicks()
{
    QFETCH(QList<int>, current);
    QFETCH(int, n);
    QFETCH(QList<int>, expected);
    const QString path = writePool(QStringLiteral("w.bml"), QStringLiteral("Weak"), plainQuestions(5));
    auto s = loadPool(path);
    HistoryDb db(dbPath());
    QVERIFY(db.record(wholeSnapshot(*s, path, QStringLiteral("WRWRR"), at(0))) != 0);
    QVERIFY(db.record(wholeSnapshot(*s, path, QStringLiteral("WRWRW"), at(1))) != 0);
    QVERIFY(db.record(wholeSnapshot(*s, path, QStringLiteral("RRNRR"), at(2))) != 0);
    // Identities of the recorded pool; each row's current list is built from them by 1-based
    // index.
    const QList<QuestionIdentity> recorded = HistoryDb::poolIdentities(*s);
    QList<QuestionIdentity> now;
    for (int k : current)
        now << recorded[k - 1];
    QCOMPARE(db.weakest(path, now, n), expected);
}

// Counts are kept per question as it was asked: changing its text or its right answer starts a new
// entry beside the old one. Afterwards weakest gives 2 and 4: unchanged question 1, missed 2 of 2,
// is now at place 2, and question 3 with B right, missed 1 of 1, at place 4; the reworded question
// was not missed and the old forms are not in the pool.
void TestHistory::changedPoolKeepsAttempts()
{
    QList<Question> before = plainQuestions(3);
    const QString path = writePool(QStringLiteral("c.bml"), QStringLiteral("Changing"), before);
    auto s = loadPool(path);
    HistoryDb db(dbPath());
    QVERIFY(db.record(wholeSnapshot(*s, path, QStringLiteral("WWW"), at(0))) != 0);

    // Edited: a new first question, question 2 reworded, question 3 with another right answer.
    QList<Question> after = before;
    // Prepending moves the old questions down one place: old question 2 is now at index 2 and old
    // question 3 at index 3.
    after.prepend(Question{{QStringLiteral("A new one")},
                           {QStringLiteral("A: x"), QStringLiteral("B: y")},
                           QStringLiteral("B")});
    after[2].lines = QStringList{QStringLiteral("Question 2, reworded")};
    after[3].right = QStringLiteral("B");
    writePool(QStringLiteral("c.bml"), QStringLiteral("Changing"), after);
    auto t = loadPool(path);
    // Place 1 is the new question (right), place 2 the unchanged question 1 (wrong), place 3 the
    // reworded question 2 (right), place 4 question 3 with B right (wrong).
    QVERIFY(db.record(wholeSnapshot(*t, path, QStringLiteral("RWRW"), at(1))) != 0);

    const std::vector<AttemptRow> rows = db.attempts(path);
    QCOMPARE(rows.size(), std::size_t(2));
    // The edited file hashes differently, so the two attempts tell the pool's versions apart.
    QVERIFY(rows[0].poolSha256 != rows[1].poolSha256);
    QMap<QString, QPair<int, int>> counts; // first line: asked, missed
    // Keyed by first line and right letters, because a reworded question and one with another
    // right answer are listed beside their old forms, not in their place.
    for (const QuestionStats& q : db.hardest(path))
        counts[q.firstLine + QLatin1Char('/') + q.rightLetters] = {q.asked, q.missed};
    const QMap<QString, QPair<int, int>> expected{
        {QStringLiteral("Question 1/A"), {2, 2}}, // unchanged: counts of both versions
        {QStringLiteral("Question 2/A"), {1, 1}}, // the old wording
        {QStringLiteral("Question 2, reworded/A"), {1, 0}},
        {QStringLiteral("Question 3/A"), {1, 1}}, // the old right answer
        {QStringLiteral("Question 3/B"), {1, 1}},
        {QStringLiteral("A new one/B"), {1, 0}}};
    QCOMPARE(counts, expected);
    // Practise weakest maps the unchanged question to its new number.
    QCOMPARE(db.weakest(path, HistoryDb::poolIdentities(*t), 10), (QList<int>{2, 4}));
}

// `brimlow --history` on a history that was never written: no attempts, and no file made for it;
// on one that cannot be read: nothing, and the reason.
void TestHistory::commandLineListing()
{
    HistoryDb db(dbPath());
    QString error;
    // With no attempts the text listing has one line, its header; the JSON form is an empty array.
    QCOMPARE(QString::fromStdString(historyListing(db, false, &error)).count(u'\n'), 1);
    QCOMPARE(historyListing(db, true, &error), std::string("[]\n"));
    QVERIFY(error.isEmpty());
    // Listing an empty history reads without creating the file.
    QVERIFY(!QFileInfo::exists(dbPath()));

    const QString path = writePool(QStringLiteral("p.bml"), QStringLiteral("Pool"), plainQuestions(2));
    auto s = loadPool(path);
    db.record(wholeSnapshot(*s, path, QStringLiteral("WR"), at(0)));
    // One attempt adds one line under the header.
    QCOMPARE(QString::fromStdString(historyListing(db, false, &error)).count(u'\n'), 2);
    QVERIFY(error.isEmpty());

    // Attempts that cannot be read are no empty list: nothing is printed, and the reason is given.
    breakReading(dbPath(), QStringLiteral("attempts"));
    for (const bool json : {false, true}) {
        error.clear();
        QCOMPARE(historyListing(db, json, &error), std::string());
        QVERIFY2(error.startsWith(QStringLiteral("The history cannot be read (")) &&
                     error.contains(QStringLiteral("attempts")),
                 qPrintable(error));
    }
}

void TestHistory::csvReadBack()
{
    // A title with a quote, a comma and a non-ASCII letter, which must survive both the quoting
    // and the UTF-8 encoding of the export.
    const QString title = QStringLiteral("Quotes, \"commas\" and Größe");
    QList<Question> qs = plainQuestions(2);
    qs[0].lines = QStringList{QStringLiteral("He said \"yes, no\", then"), QStringLiteral("left – quickly.")};
    // The file name holds a comma and quotes too, so the pool path column needs quoting as well.
    const QString path = writePool(QStringLiteral("q,\"uote\".bml"), title, qs);
    auto s = loadPool(path);
    HistoryDb db(dbPath());
    const qint64 id = db.record(wholeSnapshot(*s, path, QStringLiteral("WR"), at(0)));
    const QString attemptsFile = dir->filePath(QStringLiteral("a.csv"));
    const QString questionsFile = dir->filePath(QStringLiteral("q.csv"));
    QString error;
    QVERIFY2(db.exportCsv(attemptsFile, questionsFile, path, &error), qPrintable(error));

    bool strict = false;
    const QList<QStringList> attempts = parseCsv(readText(attemptsFile), &strict);
    // strict stays true only if every record, the last one included, ends in CR LF.
    QVERIFY2(strict, "every record ends with CR LF");
    QCOMPARE(attempts.size(), 2);
    QCOMPARE(attempts[0].size(), attempts[1].size());
    const QStringList& head = attempts[0];
    const QStringList& row = attempts[1];
    // Columns are found by their header names, so the test does not depend on their order in the
    // file.
    QCOMPARE(row[head.indexOf(QStringLiteral("attempt"))], QString::number(id));
    QCOMPARE(row[head.indexOf(QStringLiteral("pool file"))], QFileInfo(path).absoluteFilePath());
    QCOMPARE(row[head.indexOf(QStringLiteral("pool title"))], title);
    QCOMPARE(row[head.indexOf(QStringLiteral("percentage"))], QStringLiteral("50.00"));
    QCOMPARE(row[head.indexOf(QStringLiteral("kind"))], QStringLiteral("whole"));
    // 307 seconds lie between start and evaluation, as set by the snapshot helper.
    QCOMPARE(row[head.indexOf(QStringLiteral("seconds"))], QStringLiteral("307"));
    // The evaluated time is written in ISO format and must give the same milliseconds when read
    // back.
    QCOMPARE(QDateTime::fromString(row[head.indexOf(QStringLiteral("evaluated"))], Qt::ISODate)
                 .toMSecsSinceEpoch(),
             at(0));

    const QList<QStringList> questions = parseCsv(readText(questionsFile), &strict);
    QVERIFY(strict);
    QCOMPARE(questions.size(), 3);
    const QStringList& qhead = questions[0];
    const int question = int(qhead.indexOf(QStringLiteral("question")));
    // The two lines of the question are joined with CR LF inside one quoted field.
    QCOMPARE(questions[1][question], QStringLiteral("He said \"yes, no\", then\r\nleft – quickly."));
    QCOMPARE(questions[1][qhead.indexOf(QStringLiteral("result"))], QStringLiteral("wrong"));
    QCOMPARE(questions[1][qhead.indexOf(QStringLiteral("chosen"))], QStringLiteral("B"));
    QCOMPARE(questions[1][qhead.indexOf(QStringLiteral("right answers"))], QStringLiteral("A"));
    QCOMPARE(questions[2][question], QStringLiteral("Question 2"));
    QCOMPARE(questions[2][qhead.indexOf(QStringLiteral("result"))], QStringLiteral("right"));

    // A folder in the way: the export fails and says so.
    QVERIFY(!db.exportCsv(dir->filePath(QStringLiteral("missing/a.csv")), {}, path, &error));
    // The export into a folder that does not exist fails, and must fill in a reason.
    QVERIFY(!error.isEmpty());
}

void TestHistory::csvFormulaCells_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("question"); // its lines
    QTest::addColumn<QString>("titleCell");
    QTest::addColumn<QString>("questionCell");
    QTest::addColumn<QString>("resultStart"); // put before the result text; it always needs the quote

    // Adds a row whose question has one line and whose result text starts with "-", a character
    // that always needs the quote.
    const auto row = [](const char* name, const QString& title, const QString& line, const QString& titleCell,
                        const QString& lineCell) {
        QTest::newRow(name) << title << QStringList{line} << titleCell << lineCell << QStringLiteral("-");
    };
    // Texts from the pool beginning with =, +, -, @ or a tab get an apostrophe in front.
    row("equals sign", QStringLiteral("=1+2"), QStringLiteral("=HYPERLINK(\"http://x.invalid\",\"go\")"),
        QStringLiteral("'=1+2"), QStringLiteral("'=HYPERLINK(\"http://x.invalid\",\"go\")"));
    row("plus sign", QStringLiteral("+41 22"), QStringLiteral("+cmd|' /C calc'!A0"),
        QStringLiteral("'+41 22"), QStringLiteral("'+cmd|' /C calc'!A0"));
    row("minus sign", QStringLiteral("-2+3"), QStringLiteral("-1"), QStringLiteral("'-2+3"),
        QStringLiteral("'-1"));
    row("at sign", QStringLiteral("@SUM(A1:A9)"), QStringLiteral("@x"), QStringLiteral("'@SUM(A1:A9)"),
        QStringLiteral("'@x"));
    row("tab", QStringLiteral("\t=1"), QStringLiteral("\t=2"), QStringLiteral("'\t=1"),
        QStringLiteral("'\t=2"));
    // The apostrophe is added and the cell is still quoted for its comma and quotes, so read back
    // it holds the apostrophe followed by the text.
    row("comma still quoted", QStringLiteral("=1,2"), QStringLiteral("=\"a\",b"), QStringLiteral("'=1,2"),
        QStringLiteral("'=\"a\",b"));
    // Only the first character decides: a formula sign later in the text adds nothing.
    row("formula later in the text", QStringLiteral("Sum =1+2"), QStringLiteral("a-b @ c"),
        QStringLiteral("Sum =1+2"), QStringLiteral("a-b @ c"));
    // A text that already starts with an apostrophe keeps it as it is and gets no second one.
    row("quote already there", QStringLiteral("'=1"), QStringLiteral("'+2"), QStringLiteral("'=1"),
        QStringLiteral("'+2"));
    // The loader keeps no CR at the start of a text; the history file's result text may hold one.
    QTest::newRow("carriage return") << QStringLiteral("Pool") << QStringList{QStringLiteral("Question")}
                                     << QStringLiteral("Pool") << QStringLiteral("Question")
                                     << QStringLiteral("\r=1");
}

// Texts from a pool that a spreadsheet would run as a formula are written with a quote before
// them; numbers of our own, a negative one included, stay numbers.
void TestHistory::csvFormulaCells()
{
    QFETCH(QString, title);
    QFETCH(QStringList, question);
    QFETCH(QString, titleCell);
    QFETCH(QString, questionCell);
    QFETCH(QString, resultStart);

    QList<Question> qs = plainQuestions(1);
    qs[0].lines = question;
    const QString path = writePool(QStringLiteral("f.bml"), title, qs);
    auto s = loadPool(path);
    // The loader must keep the title exactly, so any difference seen below comes from the export.
    QCOMPARE(QString::fromStdString(s->PoolName), title);
    brimlow::EvaluationSnapshot e = wholeSnapshot(*s, path, QStringLiteral("W"), at(0));
    // A start 3000 ms after the evaluation gives a duration of -3 seconds, which must stay a plain
    // number without an apostrophe.
    e.startedAtMs = e.evaluatedAtMs + 3000; // a clock set back during the test
    // The row's prefix goes in front of the stored result text, so the export must protect the
    // result as well, though the history wrote it.
    e.resultText = resultStart.toStdString() + e.resultText;
    HistoryDb db(dbPath());
    QVERIFY(db.record(e) != 0);
    const QString attemptsFile = dir->filePath(QStringLiteral("a.csv"));
    const QString questionsFile = dir->filePath(QStringLiteral("q.csv"));
    QString error;
    QVERIFY2(db.exportCsv(attemptsFile, questionsFile, path, &error), qPrintable(error));

    bool strict = false;
    const QList<QStringList> attempts = parseCsv(readText(attemptsFile), &strict);
    QVERIFY(strict);
    QCOMPARE(attempts.size(), 2);
    const QStringList& head = attempts[0];
    QCOMPARE(attempts[1][head.indexOf(QStringLiteral("pool title"))], titleCell);
    QCOMPARE(attempts[1][head.indexOf(QStringLiteral("seconds"))], QStringLiteral("-3"));
    QCOMPARE(attempts[1][head.indexOf(QStringLiteral("percentage"))], QStringLiteral("0.00"));
    // The result cell holds the apostrophe, the prefix, and the text for 0 of 1 right.
    QCOMPARE(attempts[1][head.indexOf(QStringLiteral("result"))],
             QLatin1Char('\'') + resultStart + QStringLiteral("Your result are 0.00%"));

    const QList<QStringList> questions = parseCsv(readText(questionsFile), &strict);
    QVERIFY(strict);
    // A header and one row for the single question.
    QCOMPARE(questions.size(), 2);
    const QStringList& qhead = questions[0];
    QCOMPARE(questions[1][qhead.indexOf(QStringLiteral("pool title"))], titleCell);
    QCOMPARE(questions[1][qhead.indexOf(QStringLiteral("question"))], questionCell);
    QCOMPARE(questions[1][qhead.indexOf(QStringLiteral("number"))], QStringLiteral("1"));
}

void TestHistory::printedForms()
{
    // The title holds a tab, which the text form and the JSON form treat differently.
    const QString path = writePool(QStringLiteral("p.bml"), QStringLiteral("Tabs\there"), plainQuestions(4));
    auto s = loadPool(path);
    HistoryDb db(dbPath());
    QVERIFY(db.record(wholeSnapshot(*s, path, QStringLiteral("RRWN"), at(0))) != 0);
    // A retake of question 3 alone, the newest attempt.
    QVERIFY(db.record(snapshot(*s, path, {{3, 'R'}}, at(1), PoolKind::Retake)) != 0);
    const std::vector<AttemptRow> rows = db.attempts();

    const QStringList lines = QString::fromStdString(attemptsAsText(rows)).split(u'\n');
    QCOMPARE(lines.size(), 4); // header, two attempts, the empty rest after the last LF
    QVERIFY(lines[3].isEmpty());
    const QStringList head = lines[0].split(u'\t');
    const QStringList newest = lines[1].split(u'\t');
    QCOMPARE(newest.size(), head.size());
    // The text form writes a tab in a title as a space, so splitting each line on tabs keeps every
    // column in its place.
    QCOMPARE(newest[head.indexOf(QStringLiteral("pool title"))], QStringLiteral("Tabs here"));
    QCOMPARE(newest[head.indexOf(QStringLiteral("kind"))], QStringLiteral("retake"));
    // The older attempt, RRWN, has two of four right: 50.00.
    QCOMPARE(lines[2].split(u'\t')[head.indexOf(QStringLiteral("percentage"))], QStringLiteral("50.00"));

    QJsonParseError error{};
    const QJsonDocument json =
        QJsonDocument::fromJson(QByteArray::fromStdString(attemptsAsJson(rows)), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonArray all = json.array();
    QCOMPARE(all.size(), 2);
    const QJsonObject older = all[1].toObject();
    // JSON keeps the tab in the title as it is.
    QCOMPARE(older[u"poolTitle"].toString(), QStringLiteral("Tabs\there"));
    QCOMPARE(older[u"kind"].toString(), QStringLiteral("whole"));
    QCOMPARE(older[u"right"].toInt(), 2);
    QCOMPARE(older[u"evaluatedMs"].toInteger(), at(0));
    QCOMPARE(older[u"testingMode"].toBool(), true);
    QCOMPARE(older[u"result"].toString(), QStringLiteral("Your result are 50.00%"));
    // An empty list gives an empty JSON array and a line end.
    QCOMPARE(QString::fromStdString(attemptsAsJson({})), QStringLiteral("[]\n"));
}

void TestHistory::migratesFromVersion1()
{
    // A file as the first version wrote it: two attempts of one pool, question 1 missed once.
    QDir().mkpath(QFileInfo(dbPath()).absolutePath());
    // The absolute path is stored in pools.path, the form under which the history looks up a pool.
    const QString poolPath =
        QFileInfo(writePool(QStringLiteral("v1.bml"), QStringLiteral("Old"), plainQuestions(2)))
            .absoluteFilePath();
    auto s = loadPool(poolPath);
    // Identities from today's loader, so the version 1 rows match the pool and the record made
    // below adds to the same questions.
    const QList<QuestionIdentity> ids = HistoryDb::poolIdentities(*s);
    // clang-format off
    const QStringList version1{
        QStringLiteral("CREATE TABLE pools(id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE, title TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE attempts(id INTEGER PRIMARY KEY,"
                       " pool_id INTEGER NOT NULL REFERENCES pools(id) ON DELETE CASCADE,"
                       " pool_title TEXT NOT NULL, pool_sha256 TEXT NOT NULL, kind INTEGER NOT NULL,"
                       " started_ms INTEGER NOT NULL, evaluated_ms INTEGER NOT NULL, limit_minutes INTEGER NOT NULL,"
                       " testing_mode INTEGER NOT NULL, random_order INTEGER NOT NULL, show_interim INTEGER NOT NULL,"
                       " question_count INTEGER NOT NULL, right_count INTEGER NOT NULL, percent REAL NOT NULL,"
                       " result_text TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE questions("
                       " pool_id INTEGER NOT NULL REFERENCES pools(id) ON DELETE CASCADE,"
                       " identity INTEGER NOT NULL, text TEXT NOT NULL, right_letters TEXT NOT NULL,"
                       " PRIMARY KEY(pool_id, identity)) WITHOUT ROWID"),
        QStringLiteral("CREATE TABLE answers("
                       " attempt_id INTEGER NOT NULL REFERENCES attempts(id) ON DELETE CASCADE,"
                       " number INTEGER NOT NULL, pool_number INTEGER NOT NULL, identity INTEGER NOT NULL,"
                       " chosen TEXT NOT NULL, verdict INTEGER NOT NULL, flagged INTEGER NOT NULL,"
                       " PRIMARY KEY(attempt_id, identity, number)) WITHOUT ROWID"),
        QStringLiteral("INSERT INTO pools VALUES(1, '%1', 'Old')").arg(poolPath),
        QStringLiteral("INSERT INTO attempts VALUES"
                       " (1, 1, 'Old', '', 0, %1, %2, 0, 0, 1, 0, 2, 1, 50.0, 'Your result are 50.00%'),"
                       " (2, 1, 'Old', '', 1, %3, %4, 0, 0, 0, 0, 2, 2, 100.0, 'Your result are 100.00%')")
            .arg(at(0) - 1000).arg(at(0)).arg(at(1) - 1000).arg(at(1)),
        QStringLiteral("INSERT INTO questions VALUES(1, %1, 'Question 1', 'A'), (1, %2, 'Question 2', 'A')")
            .arg(ids[0]).arg(ids[1]),
        QStringLiteral("INSERT INTO answers VALUES(1, 1, 1, %1, 'B', 1, 0), (1, 2, 2, %2, 'A', 0, 0),"
                       " (2, 1, 1, %1, 'A', 0, 0), (2, 2, 2, %2, 'A', 0, 0)")
            .arg(ids[0]).arg(ids[1]),
        QStringLiteral("PRAGMA user_version = 1")};
    // clang-format on
    {
        // The inspector closes at the end of the block, before the HistoryDb opens the same file.
        Inspector in(dbPath());
        for (const QString& sql : version1)
            QVERIFY2(in.run(sql), qPrintable(sql));
    }
    NoticeLog log;
    // Opening a file with user_version 1 upgrades it; the rows version 1 wrote must read as
    // before.
    HistoryDb db(dbPath());
    log.attach(db);
    const std::vector<AttemptRow> rows = db.attempts(poolPath);
    QCOMPARE(rows.size(), std::size_t(2));
    // Attempt 2, stored with kind 1, is listed first and reads as a retake; attempt 1 was stored
    // with random_order 1.
    QCOMPARE(rows[0].kind, PoolKind::Retake);
    QVERIFY(rows[1].randomOrder);
    const std::vector<QuestionStats> hard = db.hardest(poolPath);
    QCOMPARE(hard.size(), std::size_t(2));
    QCOMPARE(hard[0].firstLine, QStringLiteral("Question 1"));
    QCOMPARE(hard[0].asked, 2);
    // Question 1 was chosen B against right answer A in attempt 1, with verdict 1, and right in
    // attempt 2: asked 2, missed 1, last missed at at(0).
    QCOMPARE(hard[0].missed, 1);
    QCOMPARE(hard[0].lastMissMs, at(0));
    QCOMPARE(hard[1].missed, 0);
    // Recording goes on in the upgraded file.
    QVERIFY(db.record(wholeSnapshot(*s, poolPath, QStringLiteral("RW"), at(2))) != 0);
    // After RW at at(2) both questions are missed 1 of 3; question 2's miss at at(2) is the more
    // recent, so it comes first.
    QCOMPARE(db.weakest(poolPath, ids, 10), (QList<int>{2, 1}));
    // Upgrading raises no notice and so shows no box.
    QVERIFY(log.kinds.isEmpty());
    Inspector in(dbPath());
    QCOMPARE(in.value(QStringLiteral("PRAGMA user_version")).toInt(), HistoryDb::SchemaVersion);
    checkCountsAgree(dbPath());
}

// A file of version 2 has no certainties: its attempts read as not asked, and new ones keep theirs.
void TestHistory::migratesCertaintyFromVersion2()
{
    const QString poolPath =
        QFileInfo(writePool(QStringLiteral("v2.bml"), QStringLiteral("Old"), plainQuestions(2)))
            .absoluteFilePath();
    auto s = loadPool(poolPath);
    {
        // Written by the current version, then taken back by hand to the version 2 layout.
        HistoryDb db(dbPath());
        QVERIFY(db.record(wholeSnapshot(*s, poolPath, QStringLiteral("RW"), at(0))) != 0);
    }
    {
        // Back to what version 2 wrote.
        Inspector in(dbPath());
        // Dropping only what later versions added leaves the version 2 tables with the attempt's
        // rows intact.
        QVERIFY(in.run(QStringLiteral("ALTER TABLE answers DROP COLUMN certainty")));
        QVERIFY(in.run(QStringLiteral("ALTER TABLE attempts DROP COLUMN certainty_asked")));
        // and without the scheduler's tables.
        for (const char* sql : {"DROP TABLE memory_states", "DROP TABLE schedule_meta", "DROP TABLE stale_states",
                                "ALTER TABLE attempts DROP COLUMN utc_offset"})
            QVERIFY2(in.run(QString::fromLatin1(sql)), sql);
        QVERIFY(in.run(QStringLiteral("PRAGMA user_version = 2")));
    }
    NoticeLog log;
    HistoryDb db(dbPath());
    log.attach(db);
    std::vector<AttemptRow> rows = db.attempts(poolPath);
    QCOMPARE(rows.size(), std::size_t(1));
    // Attempts from before certainties read as not asked.
    QVERIFY(!rows[0].certaintyAsked);
    brimlow::EvaluationSnapshot e = wholeSnapshot(*s, poolPath, QStringLiteral("RW"), at(1));
    e.certaintyAsked = true;
    e.questions[0].certainty = brimlow::Certainty::Sure;
    e.questions[1].certainty = brimlow::Certainty::NotSure;
    QVERIFY(db.record(e) != 0);
    rows = db.attempts(poolPath);
    QCOMPARE(rows.size(), std::size_t(2));
    QVERIFY(rows[0].certaintyAsked);
    QVERIFY(!rows[1].certaintyAsked);
    QVERIFY(log.kinds.isEmpty());
    // Only the attempt that asked counts for the calibration: "sure" right once, "not sure" wrong once.
    const std::vector<CalibrationRow> calibration = db.calibration(poolPath, 10);
    QCOMPARE(calibration.size(), std::size_t(1));
    QCOMPARE(calibration[0].evaluatedAtMs, at(1));
    // Certainty is stored as 1 for not sure and 3 for sure, and slot k of each array counts level
    // k + 1: one answer at each of levels 1 and 3, only the sure one right.
    QCOMPARE(calibration[0].answered, (std::array<int, 3>{1, 0, 1}));
    QCOMPARE(calibration[0].right, (std::array<int, 3>{0, 0, 1}));
    Inspector in(dbPath());
    QCOMPARE(in.value(QStringLiteral("PRAGMA user_version")).toInt(), HistoryDb::SchemaVersion);
    // Certainties in attempt and number order: 0 and 0 for the version 2 attempt, 3 and 1 for the
    // new one.
    QCOMPARE(in.value(QStringLiteral("SELECT group_concat(certainty, '') FROM "
                                     "(SELECT certainty FROM answers ORDER BY attempt_id, number)"))
                 .toString(),
             QStringLiteral("0031"));
    checkCountsAgree(dbPath());
}

void TestHistory::unusableFileMovedAside_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("movedAside");
    QTest::newRow("text file") << "text" << true;
    QTest::newRow("damaged pages") << "damaged" << true;
    QTest::newRow("cut short") << "truncated" << true;
    QTest::newRow("another program's database") << "foreign" << true;
    // SQLite treats a zero-length file as a new, empty database, so nothing is moved aside and no
    // box is shown.
    QTest::newRow("empty file is a fresh database") << "empty" << false;
}

void TestHistory::unusableFileMovedAside()
{
    QFETCH(QString, content);
    QFETCH(bool, movedAside);
    const QString pool = writePool(QStringLiteral("b.bml"), QStringLiteral("B"), plainQuestions(3));
    auto s = loadPool(pool);
    QDir().mkpath(QFileInfo(dbPath()).absolutePath());
    if (content == QLatin1String("text")) {
        // Plain text repeated 200 times: not an SQLite file at all.
        QVERIFY(writeFile(dbPath(), QByteArray("These are my notes, no database.\n").repeated(200)));
    } else if (content == QLatin1String("empty")) {
        QVERIFY(writeFile(dbPath(), {}));
    } else if (content == QLatin1String("foreign")) {
        // A valid SQLite file whose only table belongs to nothing the history knows.
        Inspector in(dbPath());
        QVERIFY(in.run(QStringLiteral("CREATE TABLE notes(id INTEGER PRIMARY KEY, text TEXT)")));
    } else {
        {
            // The history is closed at the end of the block, before its file is changed below.
            HistoryDb db(dbPath());
            // Forty attempts make the file larger than four 4096-byte blocks, which the size check
            // below requires.
            for (int i = 0; i < 40; ++i)
                QVERIFY(db.record(wholeSnapshot(*s, pool, QStringLiteral("RWN"), at(i))) != 0);
        }
        QFile f(dbPath());
        QVERIFY(f.open(QIODevice::ReadWrite));
        const qint64 size = f.size();
        QVERIFY(size > 4 * 4096);
        if (content == QLatin1String("truncated")) {
            // Cut to 6144 bytes: the first 4096 bytes and half of what follows.
            QVERIFY(f.resize(4096 + 2048));
        } else {
            // Every page but the first filled with noise.
            QByteArray noise(int(size - 4096), '\0');
            for (int i = 0; i < noise.size(); ++i)
                noise[i] = char((i * 7919 + 13) & 0xff);
            // Leaves the first 4096 bytes as they were and writes a fixed byte pattern over all
            // the rest.
            QVERIFY(f.seek(4096));
            QCOMPARE(f.write(noise), noise.size());
        }
    }

    NoticeLog log;
    HistoryDb db(dbPath());
    log.attach(db);
    // Reads meet the damaged file first; their results are not checked, only that the record below
    // lands in a fresh file.
    db.attempts(pool);
    db.hardest(pool);
    // The test goes on: the attempt lands in the fresh database.
    QVERIFY(db.record(wholeSnapshot(*s, pool, QStringLiteral("RRW"), at(100))) != 0);
    QCOMPARE(db.attempts(pool).size(), std::size_t(1));

    const QStringList aside = QDir(QFileInfo(dbPath()).absolutePath())
                                  .entryList({QStringLiteral("history.sqlite.broken-*")}, QDir::Files);
    if (!movedAside) {
        QVERIFY(aside.isEmpty());
        QVERIFY(log.script.shown.isEmpty());
        return;
    }
    QCOMPARE(log.kinds, QList<HistoryNotice::Kind>{HistoryNotice::Kind::MovedAside});
    QCOMPARE(aside.size(), 1);
    // The suffix must be eight digits, a dash and six digits.
    QVERIFY2(QRegularExpression(QStringLiteral("^history\\.sqlite\\.broken-\\d{8}-\\d{6}$"))
                 .match(aside[0])
                 .hasMatch(),
             qPrintable(aside[0]));
    QCOMPARE(log.script.shown.size(), 1);
    // The box names the moved file, so the learner can find it.
    QVERIFY(log.script.shown[0].startsWith(QStringLiteral("information: The history file was damaged.")));
    QVERIFY(log.script.shown[0].contains(aside[0]));
    QCOMPARE(log.script.captions, QStringList{QStringLiteral("History")});
}

void TestHistory::newerSchemaReadOnly()
{
    const QString pool = writePool(QStringLiteral("n.bml"), QStringLiteral("N"), plainQuestions(2));
    auto s = loadPool(pool);
    {
        HistoryDb db(dbPath());
        QVERIFY(db.record(wholeSnapshot(*s, pool, QStringLiteral("RW"), at(0))) != 0);
    }
    {
        Inspector in(dbPath());
        // 99 lies above the schema this version knows, so the file reads as written by a newer
        // one.
        QVERIFY(in.run(QStringLiteral("PRAGMA user_version = 99")));
    }
    NoticeLog log;
    HistoryDb db(dbPath());
    log.attach(db);
    // What this version can read is still shown.
    QCOMPARE(db.attempts(pool).size(), std::size_t(1));
    QVERIFY(!db.canRecord());
    // Recording is refused with 0 and forgetting with false, and the attempt count stays at 1.
    QCOMPARE(db.record(wholeSnapshot(*s, pool, QStringLiteral("RR"), at(1))), qint64(0));
    QVERIFY(!db.forgetAll());
    QCOMPARE(db.attempts(pool).size(), std::size_t(1));
    QCOMPARE(log.kinds, QList<HistoryNotice::Kind>{HistoryNotice::Kind::NewerSchema});
    QCOMPARE(log.script.shown,
             QStringList{QStringLiteral(
                 "information: The history was written by a newer version of this program. It is "
                 "shown, but this version cannot record into it.")});
    Inspector in(dbPath());
    // The file keeps its version and its single attempt: nothing was written to it.
    QCOMPARE(in.value(QStringLiteral("PRAGMA user_version")).toInt(), 99);
    QCOMPARE(in.value(QStringLiteral("SELECT count(*) FROM attempts")).toInt(), 1);
}

void TestHistory::unwritableFolder()
{
    const QString pool = writePool(QStringLiteral("u.bml"), QStringLiteral("U"), plainQuestions(2));
    auto s = loadPool(pool);
    // A file where the data folder should be: no folder can be made there, whoever runs the test.
    QVERIFY(writeFile(dir->filePath(QStringLiteral("blocked")), "x"));
    NoticeLog log;
    // The path leads through the file "blocked", so the data folder cannot be created there.
    HistoryDb db(dir->filePath(QStringLiteral("blocked/data/history.sqlite")));
    log.attach(db);
    QCOMPARE(db.record(wholeSnapshot(*s, pool, QStringLiteral("RW"), at(0))), qint64(0));
    // A second failing record raises no second notice: kinds holds CannotWrite once.
    QCOMPARE(db.record(wholeSnapshot(*s, pool, QStringLiteral("RR"), at(1))), qint64(0));
    QVERIFY(db.attempts().empty());
    QVERIFY(db.hardest(pool).empty());
    QVERIFY(!db.canRecord());
    // One warning in the whole run.
    QCOMPARE(log.kinds, QList<HistoryNotice::Kind>{HistoryNotice::Kind::CannotWrite});
    QCOMPARE(log.script.shown.size(), 1);
    QVERIFY(
        log.script.shown[0].startsWith(QStringLiteral("error: Your results cannot be added to the history")));
}

void TestHistory::partlyUnusable_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("listed");   // attempts `--history` lists; -1: none, with an error
    QTest::addColumn<int>("inWindow"); // attempts of the pool in the history window
    QTest::addColumn<int>("hardest");  // questions in its hardest list
    QTest::addColumn<QString>("says"); // in the one box and in the window; empty: nothing is said

    const QString readOnly = QStringLiteral("cannot be written");
    QTest::newRow("intact") << "" << 3 << 3 << 2 << "";
    QTest::newRow("read-only file") << "file" << 3 << 3 << 2 << readOnly;
    QTest::newRow("read-only folder") << "folder" << 3 << 3 << 2 << readOnly;
    QTest::newRow("read-only file and folder") << "file folder" << 3 << 3 << 2 << readOnly;
    // Words other than file and folder are table names dropped from the file; dropping attempts
    // makes the listing fail with an error naming that table, shown as -1.
    QTest::newRow("attempts lost") << "attempts" << -1 << 0 << 2 << "attempts";
    // Without pools the listing still shows its three attempts, but the window shows none of them
    // and no hardest question.
    QTest::newRow("pools lost") << "pools" << 3 << 0 << 0 << "pools";
    QTest::newRow("questions lost") << "questions" << 3 << 3 << 0 << "questions";
    QTest::newRow("answers lost") << "answers" << 3 << 3 << 2 << "answers";
    QTest::newRow("counts lost") << "question_counts" << 3 << 3 << 0 << "question_counts";
}

// A history that cannot be written, or that lost a table, still shows what can be read, says in
// one box and in the window what cannot be, records nothing and changes nothing in the file.
void TestHistory::partlyUnusable()
{
    QFETCH(QString, damage);
    QFETCH(int, listed);
    QFETCH(int, inWindow);
    QFETCH(int, hardest);
    QFETCH(QString, says);

    const QString pool = writePool(QStringLiteral("p.bml"), QStringLiteral("P"), plainQuestions(2));
    auto s = loadPool(pool);
    {
        HistoryDb db(dbPath());
        // Three attempts alternating RW, WR, RW, so each question is missed in at least one and
        // both appear in the hardest list.
        for (int i = 0; i < 3; ++i)
            QVERIFY(db.record(wholeSnapshot(*s, pool, i == 1 ? QStringLiteral("WR") : QStringLiteral("RW"),
                                            at(i))) != 0);
    }
    const QString folder = QFileInfo(dbPath()).absolutePath();
    // Split on spaces, so "file folder" applies both damages.
    const QStringList words = damage.split(u' ', Qt::SkipEmptyParts);
    for (const QString& what : words) {
        // 0444 makes the file read-only for everyone and 0555 does the same for the folder, so
        // nothing new can be created in it.
        if (what == QLatin1String("file"))
            QCOMPARE(chmod(QFile::encodeName(dbPath()).constData(), 0444), 0);
        else if (what == QLatin1String("folder"))
            QCOMPARE(chmod(QFile::encodeName(folder).constData(), 0555), 0);
        else
            QVERIFY(Inspector(dbPath()).run(QStringLiteral("DROP TABLE ") + what));
    }
    // The file's bytes after the damage, to show later that the history itself changed nothing;
    // empty if the file cannot be read.
    const QByteArray before = [&] {
        QFile f(dbPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    {
        // Held for the whole block: root would otherwise ignore the permission bits just set.
        const PermissionBitsApply asAUser;
        NoticeLog log;
        HistoryDb db(dbPath());
        log.attach(db);

        QString error;
        const QString listing = QString::fromStdString(historyListing(db, false, &error));
        if (listed < 0) {
            QVERIFY(listing.isEmpty());
            QVERIFY2(error.contains(says), qPrintable(error));
        } else {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            // A header plus one line per attempt.
            QCOMPARE(listing.count(u'\n'), listed + 1);
        }

        THistory window(&db, &log.dialogs);
        window.setPool(pool, QStringLiteral("P"), HistoryDb::poolIdentities(*s));
        window.showHistory();
        QCOMPARE(window.findChild<QTableView*>(QStringLiteral("historyTable"))->model()->rowCount(),
                 inWindow);
        QCOMPARE(window.findChild<QTableView*>(QStringLiteral("hardestTable"))->model()->rowCount(), hardest);
        auto* problem = window.findChild<QLabel*>(QStringLiteral("historyProblem"));
        QVERIFY(problem);
        // The label is shown exactly when there is something to say, and its text holds the
        // expected word; any text holds the empty word.
        QCOMPARE(problem->isVisibleTo(&window), !says.isEmpty());
        QVERIFY2(problem->text().contains(says), qPrintable(problem->text()));

        // Recording works only on an intact history; on every other row it fails and canRecord
        // agrees.
        const qint64 added = db.record(wholeSnapshot(*s, pool, QStringLiteral("RR"), at(9)));
        QCOMPARE(added != 0, says.isEmpty());
        QCOMPARE(db.canRecord(), says.isEmpty());
        if (says.isEmpty()) {
            QVERIFY(log.script.shown.isEmpty());
        } else {
            // One box, whatever was asked of the history.
            QCOMPARE(log.script.shown.size(), 1);
            QVERIFY2(log.script.shown[0].contains(says), qPrintable(log.script.shown[0]));
            QVERIFY2(log.script.shown[0].contains(QDir::toNativeSeparators(dbPath())),
                     qPrintable(log.script.shown[0]));
        }
    }
    // Restored after the block, with capabilities back, so the file can be compared below and the
    // folder deleted in cleanup.
    QCOMPARE(chmod(QFile::encodeName(folder).constData(), 0755), 0);
    QCOMPARE(chmod(QFile::encodeName(dbPath()).constData(), 0644), 0);
    // The intact row recorded an attempt, so only the damaged rows must match the earlier bytes.
    if (!says.isEmpty()) {
        QFile f(dbPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY2(f.readAll() == before, "the file is left as it was");
        // A history that is only partly unusable is never moved aside.
        QVERIFY(QDir(folder).entryList(QStringList{QStringLiteral("*.broken*")}, QDir::Files).isEmpty());
    }
}

void TestHistory::fullDisk()
{
    // 400 long questions, so each attempt writes many rows.
    const QString pool =
        writePool(QStringLiteral("f.bml"), QStringLiteral("F"),
                  plainQuestions(400, QStringLiteral("A rather long question text to fill pages")));
    auto s = loadPool(pool);
    NoticeLog log;
    HistoryDb db(dbPath());
    log.attach(db);
    // Every question wrong, so every question's counts change on each record.
    const QString verdicts(400, u'W');
    const qint64 kept = db.record(wholeSnapshot(*s, pool, verdicts, at(0)));
    QVERIFY(kept != 0);

    // No file may grow past its size now, as on a full disk.
    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Past the size limit the kernel sends SIGXFSZ, whose default action ends the process;
    // ignored, the write fails instead and the history sees an error.
    const auto previous = signal(SIGXFSZ, SIG_IGN);
    const qint64 largest =
        std::max(QFileInfo(dbPath()).size(), QFileInfo(dbPath() + QStringLiteral("-wal")).size());
    rlimit tight = old;
    // The larger current size of the database and its -wal file becomes the limit for every file
    // this process writes.
    tight.rlim_cur = rlim_t(largest);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &tight), 0);
    qint64 failed = 0;
    // Records until one fails, at most 20 times, since records may still fit in room the files
    // already have; failed keeps the round of the first failure, 0 if none failed.
    for (int i = 1; i <= 20 && failed == 0; ++i)
        failed = db.record(wholeSnapshot(*s, pool, verdicts, at(i))) == 0 ? i : 0;
    // One more record while the limit holds, which must also fail and must raise no second notice.
    const qint64 second = db.record(wholeSnapshot(*s, pool, verdicts, at(30)));
    // Limit and signal handling are restored before any check, so a failing comparison cannot
    // leave them in place.
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &old), 0);
    signal(SIGXFSZ, previous);

    QVERIFY2(failed != 0, "the tight limit made a record fail");
    QCOMPARE(second, qint64(0));
    QCOMPARE(log.kinds, QList<HistoryNotice::Kind>{HistoryNotice::Kind::CannotWrite});
    // Room again: recording goes on, with no second box.
    QVERIFY(db.record(wholeSnapshot(*s, pool, verdicts, at(40))) != 0);
    QCOMPARE(log.script.shown.size(), 1);
    checkCountsAgree(dbPath());
    const std::vector<AttemptRow> rows = db.attempts(pool);
    // The oldest attempt is the one made before the limit; the newest, at at(40), was recorded
    // after room came back.
    QCOMPARE(rows.back().id, kept);
    QCOMPARE(rows.front().evaluatedAtMs, at(40));
}

void TestHistory::killedWhileRecording()
{
    // 500 questions make each record a large transaction.
    const QString pool = writePool(QStringLiteral("kill.bml"), QStringLiteral("Kill"), plainQuestions(500));
    QSet<qint64> committed;
    for (int round = 0; round < 40; ++round) {
        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        // The child is this test binary itself, started with --record-loop, which main sends to
        // recordLoop.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--record-loop"), dbPath(), pool});
        QVERIFY2(child.waitForStarted(10000), qPrintable(child.errorString()));
        // Killed after a varying number of commits, so in the middle of a record or between two.
        const int wanted = 1 + round % 4;
        int seen = 0;
        QByteArray pending;
        while (seen < wanted) {
            // A child that prints nothing for 20 seconds, or exits, fails the test with its
            // standard error.
            if (!child.canReadLine() && !child.waitForReadyRead(20000))
                QFAIL(qPrintable(QStringLiteral("the child stopped: %1")
                                     .arg(QString::fromLocal8Bit(child.readAllStandardError()))));
            while (child.canReadLine()) {
                // Each line is "new id" or "updated id"; both name an attempt whose transaction
                // committed.
                const QList<QByteArray> words = child.readLine().trimmed().split(' ');
                QCOMPARE(words.size(), 2);
                committed << words[1].toLongLong();
                ++seen;
            }
        }
        ::kill(pid_t(child.processId()), SIGKILL);
        // SIGKILL gives the child no chance to finish its transaction or close the file, and its
        // end counts as a crash.
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    }

    NoticeLog log;
    HistoryDb db(dbPath());
    log.attach(db);
    QSet<qint64> present;
    for (const AttemptRow& r : db.attempts(pool))
        present << r.id;
    // QSet::contains with a set checks that every committed id is present; more may be present,
    // from transactions committed after the last line was read.
    QVERIFY(present.contains(committed));
    // Surviving a kill must not look like damage: no notice, so nothing was moved aside.
    QVERIFY(log.kinds.isEmpty());
    checkCountsAgree(dbPath());
}

void TestHistory::twoCopiesRecord()
{
    const QString pool = writePool(QStringLiteral("two.bml"), QStringLiteral("Two"), plainQuestions(300));
    auto s = loadPool(pool);
    QProcess other;
    other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--record-loop"), dbPath(), pool});
    QVERIFY(other.waitForStarted(10000));
    // Waits for the other copy's first line, so it has committed once and is recording on.
    QVERIFY(other.waitForReadyRead(20000));
    // While the other copy records without a pause, this one records as well, into the same pool.
    HistoryDb db(dbPath());
    NoticeLog log;
    log.attach(db);
    QString verdicts(300, u'W');
    for (int i = 0; i < 30; ++i) {
        // One more question turns right each time, so every attempt differs.
        verdicts[i] = u'R';
        // Every record must succeed while the other process writes the same file; a failure shows
        // the boxes as its message.
        QVERIFY2(db.record(wholeSnapshot(*s, pool, verdicts, at(1000 + i))) != 0,
                 qPrintable(log.script.shown.join(u'\n')));
    }
    // The other copy still running means none of its records failed, since any failure ends
    // recordLoop.
    QVERIFY(other.state() == QProcess::Running);
    ::kill(pid_t(other.processId()), SIGKILL);
    QVERIFY(other.waitForFinished(10000));
    QVERIFY(log.kinds.isEmpty());
    // Transactions of two processes interleaved must still leave the counts in agreement.
    checkCountsAgree(dbPath());
}

// ---------------------------------------------------------------------------------------------
// The window

namespace {

// Members are built in the order declared: script before the dialogs that write to it, db before
// the window that reads it.
struct WindowFixture {
    FakeDialogs::Script script;
    FakeDialogs dialogs{&script};
    HistoryDb db;
    THistory window;
    QString poolA;
    QString poolB;
    std::unique_ptr<brimlow::PoolState> a;
    std::unique_ptr<brimlow::PoolState> b;

    WindowFixture(const QString& dbFile, const QString& folder) : db(dbFile), window(&db, &dialogs)
    {
        poolA = folder + QStringLiteral("/a.bml");
        poolB = folder + QStringLiteral("/b.bml");
        QList<Question> qa = plainQuestions(5, QStringLiteral("Planet question"));
        qa[2].lines =
            QStringList{QStringLiteral("Which planet has rings,"), QStringLiteral("seen from Earth?")};
        writeFile(poolA, poolText(QStringLiteral("Solar system"), qa));
        writeFile(poolB, poolText(QStringLiteral("Capitals"), plainQuestions(3, QStringLiteral("Capital"))));
        a = loadPool(poolA);
        b = loadPool(poolB);
        // Pool A's four attempts at at(0), at(24), at(48) and at(72) score 60, 80, 60 and 100
        // percent; question 3 is missed in the first three.
        const QStringList va{QStringLiteral("RRWRN"), QStringLiteral("RRWRR"), QStringLiteral("WRWRR"),
                             QStringLiteral("RRRRR")};
        for (int i = 0; i < va.size(); ++i)
            db.record(wholeSnapshot(*a, poolA, va[i], at(24 * i)));
        // Pool B's one attempt, at at(30), lies between pool A's second and third.
        db.record(wholeSnapshot(*b, poolB, QStringLiteral("RWR"), at(30)));
        window.setPool(poolA, QStringLiteral("Solar system"), HistoryDb::poolIdentities(*a));
    }

    // Finds a descendant of the window by object name; null if none has that name.
    template <typename T> T* child(const char* name)
    {
        return window.findChild<T*>(QString::fromLatin1(name));
    }
    // Display text of one column for the rows the model has loaded, from top to bottom.
    QStringList column(const char* table, int col)
    {
        QAbstractItemModel* m = child<QTableView>(table)->model();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, col).data().toString();
        return out;
    }
};

} // namespace

// Beside the other chart once the pool has an attempt that asked how sure the learner was.
void TestHistory::windowCalibrationChart()
{
    WindowFixture fx(dbPath(), dir->path());
    fx.window.showHistory();
    // None of the fixture's attempts asked for certainty, so the calibration chart stays hidden.
    QVERIFY(!fx.child<QWidget>("calibrationChart")->isVisible());
    brimlow::EvaluationSnapshot e = wholeSnapshot(*fx.a, fx.poolA, QStringLiteral("RRWWN"), at(100));
    e.certaintyAsked = true;
    // With verdicts RRWWN, sure was given for three answered questions, R, R and W, while the
    // unanswered fifth is not counted; not sure was given once, for a wrong answer.
    const Certainty levels[] = {Certainty::Sure, Certainty::Sure, Certainty::Sure, Certainty::NotSure,
                                Certainty::Sure};
    for (std::size_t i = 0; i < e.questions.size(); ++i)
        e.questions[i].certainty = levels[i];
    QVERIFY(fx.db.record(e) != 0);
    fx.window.showHistory();
    auto* view = fx.child<QChartView>("calibrationChart");
    QVERIFY(view->isVisible());
    // The last series covers every level; each point is a level and the percent right at it.
    auto* overall = qobject_cast<QLineSeries*>(view->chart()->series().constLast());
    QVERIFY(overall);
    QCOMPARE(overall->count(), 2); // nothing at "fairly sure"
    QCOMPARE(overall->at(0), QPointF(1, 0));
    // Sure: 2 of 3 right, 200/3, about 66.7 percent.
    QCOMPARE(overall->at(1), QPointF(3, 200.0 / 3));
    // The description gives that percentage without its fraction, 66.
    QVERIFY2(view->accessibleDescription().contains(
                 QStringLiteral("Sure, but right only 66 % of the time: you were over-confident")),
             qPrintable(view->accessibleDescription()));
}

void TestHistory::windowShowsHistory()
{
    WindowFixture fx(dbPath(), dir->path());
    fx.window.showHistory();
    QVERIFY(fx.window.isVisible());
    QCOMPARE(fx.window.objectName(), QStringLiteral("history"));
    QCOMPARE(fx.window.windowTitle(), QStringLiteral("History"));
    QVERIFY(fx.window.isWindow() && !fx.window.isModal());
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&fx.window);
    QVERIFY(a);
    QCOMPARE(a->role(), QAccessible::Window);
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("History"));
    // Focus starts in the attempt list.
    QCOMPARE(fx.window.focusWidget(), fx.child<QTableView>("historyTable"));

    // Attempts of the pool on show, newest first.
    QCOMPARE(fx.column("historyTable", 0).size(), 4);
    // Percent with one decimal, newest first: 100, 60, 80 and 60 for at(72), at(48), at(24) and
    // at(0).
    QCOMPARE(fx.column("historyTable", 4), (QStringList{QStringLiteral("100.0%"), QStringLiteral("60.0%"),
                                                        QStringLiteral("80.0%"), QStringLiteral("60.0%")}));
    QCOMPARE(fx.column("historyTable", 1).first(), QStringLiteral("Solar system"));
    // 307 seconds shown as minutes and seconds.
    QCOMPARE(fx.column("historyTable", 5).first(), QStringLiteral("5:07"));
    QCOMPARE(fx.column("historyTable", 6).first(), QStringLiteral("20 min, testing mode"));
    QAbstractItemModel* m = fx.child<QTableView>("historyTable")->model();
    // The accessible text joins the date, the title, the right count and the percent.
    QCOMPARE(m->index(0, 0).data(Qt::AccessibleTextRole).toString(),
             fx.column("historyTable", 0).first() + QStringLiteral(", Solar system: 5 of 5 right, 100.0%"));

    // One point per attempt, oldest on the left, dated.
    auto* view = fx.child<QChartView>("historyChart");
    QVERIFY(view);
    auto* series = qobject_cast<QLineSeries*>(view->chart()->series().constFirst());
    QCOMPARE(series->count(), 4);
    // x is the evaluation time in milliseconds, y the percentage.
    QCOMPARE(series->at(0), QPointF(double(at(0)), 60.0));
    QCOMPARE(series->at(3), QPointF(double(at(72)), 100.0));

    // Hardest: the two-line question first, by its first line and today's number.
    QCOMPARE(fx.column("hardestTable", 0).first(), QStringLiteral("3"));
    QCOMPARE(fx.column("hardestTable", 1).first(), QStringLiteral("Which planet has rings,"));
    QCOMPARE(fx.column("hardestTable", 1).at(1), QStringLiteral("Planet question 1"));
    QCOMPARE(fx.column("hardestTable", 4).first(), QStringLiteral("75.0%"));
    QAbstractItemModel* h = fx.child<QTableView>("hardestTable")->model();
    QCOMPARE(h->index(0, 0).data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Question 3, wrong 3 of 4 times: Which planet has rings,"));

    // A new evaluation shows at once while the window is open; a retake is a point of its own.
    fx.db.record(wholeSnapshot(*fx.a, fx.poolA, QStringLiteral("WWWWW"), at(100)));
    // The window follows the history's changes without another showHistory call.
    QCOMPARE(fx.column("historyTable", 4).first(), QStringLiteral("0.0%"));
    QCOMPARE(series->count(), 5);
    fx.db.record(snapshot(*fx.a, fx.poolA, {{3, 'R'}}, at(101), PoolKind::Retake));
    QCOMPARE(fx.column("historyTable", 6).first(), QStringLiteral("retake, 20 min, testing mode"));
    // A retake adds no point to the whole-pool series; it gets one in the second series, 100 for
    // its single right answer.
    QCOMPARE(series->count(), 5);
    auto* retakes = qobject_cast<QXYSeries*>(view->chart()->series().at(1));
    QCOMPARE(retakes->count(), 1);
    QCOMPARE(retakes->at(0), QPointF(double(at(101)), 100.0));
}

void TestHistory::windowAllPools()
{
    WindowFixture fx(dbPath(), dir->path());
    fx.window.showHistory();
    auto* all = fx.child<QCheckBox>("historyAllPools");
    all->setChecked(true);
    // Every pool, newest first: Capitals at at(30) sits between Solar system at at(48) and at
    // at(24).
    QCOMPARE(fx.column("historyTable", 1),
             (QStringList{QStringLiteral("Solar system"), QStringLiteral("Solar system"),
                          QStringLiteral("Capitals"), QStringLiteral("Solar system"),
                          QStringLiteral("Solar system")}));
    // The chart stays with the pool on show.
    auto* series =
        qobject_cast<QLineSeries*>(fx.child<QChartView>("historyChart")->chart()->series().constFirst());
    QCOMPARE(series->count(), 4);
    all->setChecked(false);
    QCOMPARE(fx.column("historyTable", 1).size(), 4);

    // No pool open: every pool, and nothing to practise or forget for one pool.
    fx.window.setPool({}, {}, {});
    // With no pool set the list shows all five attempts of both pools, and the chart and the
    // hardest list are empty.
    QCOMPARE(fx.column("historyTable", 1).size(), 5);
    QCOMPARE(series->count(), 0);
    QVERIFY(fx.column("hardestTable", 1).isEmpty());
    QVERIFY(!fx.child<QPushButton>("practiseWeakest")->isEnabled());
    QVERIFY(!fx.child<QPushButton>("forgetPool")->isEnabled());
    QVERIFY(fx.child<QPushButton>("forgetAll")->isEnabled());
}

void TestHistory::windowPagesLongHistory()
{
    const QString path = writePool(QStringLiteral("long.bml"), QStringLiteral("Long"), plainQuestions(2));
    auto s = loadPool(path);
    FakeDialogs::Script script;
    FakeDialogs dialogs(&script);
    HistoryDb db(dbPath());
    // 450 attempts alternating 100 and 50 percent, each at its own time.
    for (int i = 0; i < 450; ++i)
        QVERIFY(db.record(wholeSnapshot(*s, path, i % 2 ? QStringLiteral("RW") : QStringLiteral("RR"),
                                        at(i))) != 0);
    THistory window(&db, &dialogs);
    window.setPool(path, QStringLiteral("Long"), HistoryDb::poolIdentities(*s));
    window.showHistory();
    auto* table = window.findChild<QTableView*>(QStringLiteral("historyTable"));
    QAbstractItemModel* m = table->model();
    // The chart has every attempt at once; the list reads on as it is scrolled.
    auto* chart = window.findChild<QChartView*>(QStringLiteral("historyChart"));
    QCOMPARE(qobject_cast<QLineSeries*>(chart->chart()->series().constFirst())->count(), 450);
    // The list model loads attempts in pages, so at first it holds fewer than all of them.
    QVERIFY(m->rowCount() < 450);
    // Fetches pages until the model reports none left.
    while (m->canFetchMore({}))
        m->fetchMore({});
    QCOMPARE(m->rowCount(), 450);
    // Newest first, each attempt once, across the pages.
    QStringList whens;
    for (int r = 0; r < m->rowCount(); ++r)
        whens << m->index(r, 0).data().toString();
    QCOMPARE(whens.first(),
             QLocale().toString(QDateTime::fromMSecsSinceEpoch(at(449)), QLocale::ShortFormat));
    QCOMPARE(whens.last(), QLocale().toString(QDateTime::fromMSecsSinceEpoch(at(0)), QLocale::ShortFormat));
    // 450 different date strings: no attempt repeated or skipped across page boundaries.
    QCOMPARE(QSet<QString>(whens.begin(), whens.end()).size(), 450);
}

void TestHistory::windowPractiseWeakest_data()
{
    QTest::addColumn<int>("answer"); // 0: cancelled
    QTest::addColumn<QList<int>>("expected");
    // From the fixture: question 3 missed 3 of 4, questions 1 and 5 each 1 of 4, question 1 more
    // recently.
    QTest::newRow("ten, as offered") << 10 << QList<int>{3, 1, 5};
    QTest::newRow("two") << 2 << QList<int>{3, 1};
    QTest::newRow("cancelled") << 0 << QList<int>{};
}

void TestHistory::windowPractiseWeakest()
{
    QFETCH(int, answer);
    QFETCH(QList<int>, expected);
    WindowFixture fx(dbPath(), dir->path());
    fx.window.showHistory();
    QSignalSpy practise(&fx.window, &THistory::practiseRequested);
    // Left unset for the cancelled row, where the fake number box gives no answer.
    if (answer > 0)
        fx.script.numberAnswer = answer;
    fx.child<QPushButton>("practiseWeakest")->click();
    // The number box comes before anything else.
    QCOMPARE(fx.script.shown.value(0), QStringLiteral("number: Number of questions:"));
    if (expected.isEmpty()) {
        QCOMPARE(practise.size(), 0);
        return;
    }
    QCOMPARE(practise.size(), 1);
    // The signal's first argument is the list of question numbers to practise.
    QCOMPARE(practise[0][0].value<QList<int>>(), expected);
}

void TestHistory::windowNothingToPractise()
{
    const QString path = writePool(QStringLiteral("good.bml"), QStringLiteral("Good"), plainQuestions(3));
    auto s = loadPool(path);
    FakeDialogs::Script script;
    FakeDialogs dialogs(&script);
    HistoryDb db(dbPath());
    QVERIFY(db.record(wholeSnapshot(*s, path, QStringLiteral("RRR"), at(0))) != 0);
    THistory window(&db, &dialogs);
    window.setPool(path, QStringLiteral("Good"), HistoryDb::poolIdentities(*s));
    window.showHistory();
    QSignalSpy practise(&window, &THistory::practiseRequested);
    script.numberAnswer = 10;
    window.findChild<QPushButton*>(QStringLiteral("practiseWeakest"))->click();
    QCOMPARE(practise.size(), 0);
    // Asked for a number first, then told no question was missed, and no practice is requested.
    QCOMPARE(script.shown,
             (QStringList{QStringLiteral("number: Number of questions:"),
                          QStringLiteral("information: No question of this pool has been answered "
                                         "wrongly yet.")}));
}

void TestHistory::windowExport_data()
{
    QTest::addColumn<bool>("withQuestions");
    QTest::addColumn<bool>("allPools");
    QTest::addColumn<int>("attemptRows");
    QTest::newRow("attempts of the pool") << false << false << 4;
    QTest::newRow("attempts and questions") << true << false << 4;
    QTest::newRow("every pool") << false << true << 5;
}

void TestHistory::windowExport()
{
    QFETCH(bool, withQuestions);
    QFETCH(bool, allPools);
    QFETCH(int, attemptRows);
    WindowFixture fx(dbPath(), dir->path());
    fx.window.showHistory();
    fx.child<QCheckBox>("historyAllPools")->setChecked(allPools);
    // Answered without an extension: the export writes out.csv and, for two files,
    // out-questions.csv beside it.
    fx.script.saveAnswers << dir->filePath(QStringLiteral("out"));
    // The chosen filter decides whether the questions file is written.
    fx.script.saveFilterAnswer = withQuestions
                                     ? QStringLiteral("Attempts and their questions, two files (*.csv)")
                                     : QStringLiteral("Attempts (*.csv)");
    fx.child<QPushButton>("exportCsv")->click();
    QCOMPARE(fx.script.shown, QStringList{QStringLiteral("save: Export CSV")});
    bool strict = false;
    // A header plus one row per attempt: 4 for pool A, 5 with every pool.
    QCOMPARE(parseCsv(readText(dir->filePath(QStringLiteral("out.csv"))), &strict).size(), 1 + attemptRows);
    const QString questions = dir->filePath(QStringLiteral("out-questions.csv"));
    QCOMPARE(QFileInfo::exists(questions), withQuestions);
    // The questions file holds a header plus the five questions of each of pool A's four attempts:
    // 21 records.
    if (withQuestions)
        QCOMPARE(parseCsv(readText(questions), &strict).size(), 1 + 4 * 5);
}

void TestHistory::windowExportUnreadable_data()
{
    QTest::addColumn<QString>("broken");
    QTest::addColumn<bool>("withQuestions");
    QTest::newRow("attempts unreadable") << "attempts" << false;
    QTest::newRow("attempts unreadable, with questions") << "attempts" << true;
    QTest::newRow("answers fail part way") << "answers" << true;
}

// A history that cannot be read is no empty export: a box says so, and the files already there
// stay as they were, with nothing left beside them.
void TestHistory::windowExportUnreadable()
{
    QFETCH(QString, broken);
    QFETCH(bool, withQuestions);
    WindowFixture fx(dbPath(), dir->path());
    fx.window.showHistory();
    const QString out = dir->filePath(QStringLiteral("out.csv"));
    const QString questions = dir->filePath(QStringLiteral("out-questions.csv"));
    // Files of an earlier export, which a failed export must leave alone.
    QVERIFY(writeFile(out, "an earlier export\r\n"));
    QVERIFY(writeFile(questions, "its questions\r\n"));
    breakReading(dbPath(), broken);

    fx.script.saveAnswers << out;
    fx.script.saveFilterAnswer = withQuestions
                                     ? QStringLiteral("Attempts and their questions, two files (*.csv)")
                                     : QStringLiteral("Attempts (*.csv)");
    fx.child<QPushButton>("exportCsv")->click();
    // The save box and then one error box, nothing more.
    QCOMPARE(fx.script.shown.size(), 2);
    QCOMPARE(fx.script.shown[0], QStringLiteral("save: Export CSV"));
    QVERIFY2(fx.script.shown[1].startsWith(
                 QStringLiteral("error: The history could not be exported:\r\nThe history cannot be read (")),
             qPrintable(fx.script.shown[1]));
    QCOMPARE(readText(out), QStringLiteral("an earlier export\r\n"));
    QCOMPARE(readText(questions), QStringLiteral("its questions\r\n"));
    // Hidden files are listed too, so no temporary file may be left beside the two.
    QCOMPARE(QDir(dir->path()).entryList({QStringLiteral("out*")}, QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("out-questions.csv"), QStringLiteral("out.csv")}));
}

void TestHistory::windowForget_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("left");  // attempts left in every pool
    QTest::addColumn<int>("shown"); // attempts the window lists for the pool on show
    QTest::addColumn<QString>("question");
    const QString pool =
        QStringLiteral("question: Forget every recorded attempt of \"Solar system\"? This cannot be undone.");
    const QString all =
        QStringLiteral("question: Forget every recorded attempt of every pool? This cannot be undone.");
    // Forgetting pool A leaves pool B's one attempt, and the window on pool A lists none.
    QTest::newRow("this pool, yes") << "forgetPool" << true << 1 << 0 << pool;
    QTest::newRow("this pool, no") << "forgetPool" << false << 5 << 4 << pool;
    QTest::newRow("all, yes") << "forgetAll" << true << 0 << 0 << all;
    QTest::newRow("all, no") << "forgetAll" << false << 5 << 4 << all;
}

void TestHistory::windowForget()
{
    QFETCH(QString, button);
    QFETCH(bool, yes);
    QFETCH(int, left);
    QFETCH(int, shown);
    QFETCH(QString, question);
    WindowFixture fx(dbPath(), dir->path());
    fx.window.showHistory();
    fx.script.yesAnswer = yes;
    fx.child<QPushButton>(button.toLatin1().constData())->click();
    QCOMPARE(fx.script.shown, QStringList{question});
    QCOMPARE(int(fx.db.attempts().size()), left);
    QCOMPARE(fx.column("historyTable", 0).size(), shown);
    checkCountsAgree(dbPath());
    Inspector in(dbPath());
    // Question rows go with their pool: 5 + 3 = 8 for both pools, 3 for pool B alone, 0 after
    // forgetting all.
    QCOMPARE(in.value(QStringLiteral("SELECT count(*) FROM questions")).toInt(), left == 1   ? 3
                                                                                 : left == 0 ? 0
                                                                                             : 8);
}

// Shows the window over a few dozen made-up attempts, to look at it as a learner would:
// tst_history --demo, or --demo-due for the due window the day after the last attempt.
int showDemo(bool due)
{
    // The history and the pool files live in a temporary folder removed when the demo ends.
    QTemporaryDir folder;
    const QList<Question> planets{
        {{QStringLiteral("Which planet is closest to the Sun?")},
         {QStringLiteral("A: Mercury"), QStringLiteral("B: Venus"), QStringLiteral("C: Earth")},
         QStringLiteral("A")},
        {{QStringLiteral("Which of these planets are gas giants?"),
          QStringLiteral("(More than one answer is right.)")},
         {QStringLiteral("A: Jupiter"), QStringLiteral("B: Mars"), QStringLiteral("C: Saturn")},
         QStringLiteral("AC")},
        {{QStringLiteral("How many planets circle the Sun?")},
         {QStringLiteral("A: seven"), QStringLiteral("B: eight")},
         QStringLiteral("B")},
        {{QStringLiteral(
             "Which planet has the longest day, longer even than its own year, because it turns so "
             "slowly about its axis?")},
         {QStringLiteral("A: Venus"), QStringLiteral("B: Mercury")},
         QStringLiteral("A")},
        {{QStringLiteral("What is the Great Red Spot?")},
         {QStringLiteral("A: a storm"), QStringLiteral("B: a crater")},
         QStringLiteral("A")},
        {{QStringLiteral("Which moon has a thick atmosphere?")},
         {QStringLiteral("A: Titan"), QStringLiteral("B: Io")},
         QStringLiteral("A")},
        {{QStringLiteral("Where is the asteroid belt?")},
         {QStringLiteral("A: between Mars and Jupiter"), QStringLiteral("B: beyond Neptune")},
         QStringLiteral("A")},
        {{QStringLiteral("Which planet is tilted on its side?")},
         {QStringLiteral("A: Uranus"), QStringLiteral("B: Neptune")},
         QStringLiteral("A")},
    };
    const QString solar = folder.filePath(QStringLiteral("solar-system.bml"));
    const QString capitals = folder.filePath(QStringLiteral("capitals.bml"));
    writeFile(solar, poolText(QStringLiteral("The solar system"), planets));
    writeFile(capitals, poolText(QStringLiteral("European capitals"),
                                 plainQuestions(6, QStringLiteral("Capital of country"))));
    auto s = loadPool(solar);
    auto c = loadPool(capitals);
    HistoryDb db(folder.filePath(QStringLiteral("history.sqlite")));
    // Six weeks of practice, getting better, with a retake now and then.
    std::uint32_t r = 7;
    // With the fixed start value of r every run shows the same history; days advance by 1 and 2 in
    // turn, 0, 1, 3, 4, 6, 7 and so on up to 40.
    for (int day = 0; day < 42; day += 1 + day % 3) {
        QString verdicts;
        for (int k = 0; k < s->QuestionCount; ++k) {
            r = r * 1103515245u + 12345u;
            // The chance of a right answer rises by one point a day; question index 3 starts 30
            // points lower and index 1 15 points lower.
            const int chance = 35 + day + (k == 3 ? -30 : 0) + (k == 1 ? -15 : 0);
            // Right when the draw from 0 to 99 is below chance + 20, so question 0 on day 0 is
            // right for draws under 55; otherwise unanswered one time in five, else wrong.
            verdicts += int((r >> 16) % 100) < chance + 20 ? u'R' : (r >> 8) % 5 == 0 ? u'N' : u'W';
        }
        // One whole-pool attempt per practice day, at a time that shifts with day % 5.
        db.record(wholeSnapshot(*s, solar, verdicts, at(day * 24 + 9 + day % 5)));
        // Days 4, 13, 22, 31 and 40 also get a retake of questions 2 and 4.
        if (day % 9 == 4)
            db.record(snapshot(*s, solar, {{2, 'R'}, {4, 'W'}}, at(day * 24 + 10), PoolKind::Retake));
        // Of the practice days, only 9, 16, 30 and 37 have day % 7 == 2 and get a Capitals
        // attempt.
        if (day % 7 == 2)
            db.record(wholeSnapshot(*c, capitals, QStringLiteral("RRWRNR"), at(day * 24 + 18)));
    }
    QtDialogs dialogs;
    if (due) {
        // A pool whose file is gone since.
        const QString rivers = folder.filePath(QStringLiteral("rivers.bml"));
        writeFile(rivers,
                  poolText(QStringLiteral("Rivers of Europe"), plainQuestions(4, QStringLiteral("River"))));
        // Recorded before the file is removed, so the history keeps an attempt of a pool file that
        // no longer exists.
        db.record(wholeSnapshot(*loadPool(rivers), rivers, QStringLiteral("RWRW"), at(40 * 24)));
        QFile::remove(rivers);
        TDue window(&db, &dialogs);
        // The window's clock is fixed, so what it lists does not depend on the day the demo runs.
        window.setClock([] { return at(42 * 24 + 10); });
        window.showDue();
        // Runs until the window is closed and returns the event loop's exit code.
        return QApplication::exec();
    }
    THistory window(&db, &dialogs);
    window.setPool(solar, QStringLiteral("The solar system"), HistoryDb::poolIdentities(*s));
    window.showHistory();
    return QApplication::exec();
}

void TestHistory::dueWindowSaysWhy_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("says"); // in the window; empty: nothing is said

    QTest::newRow("intact") << ""
                            << "";
    QTest::newRow("newer schema") << "newer"
                                  << "newer version";
    QTest::newRow("attempts lost") << "attempts"
                                   << "attempts";
}

// A history that cannot be read in full, or only read: the due window says why above its list.
void TestHistory::dueWindowSaysWhy()
{
    QFETCH(QString, damage);
    QFETCH(QString, says);
    const QString pool = writePool(QStringLiteral("d.bml"), QStringLiteral("Due"), plainQuestions(3));
    auto s = loadPool(pool);
    {
        HistoryDb db(dbPath());
        // One attempt at at(0), with one wrong and one unanswered question.
        QVERIFY(db.record(wholeSnapshot(*s, pool, QStringLiteral("RWN"), at(0))) != 0);
    }
    if (damage == QLatin1String("newer")) {
        Inspector in(dbPath());
        QVERIFY(in.run(QStringLiteral("PRAGMA user_version = 99")));
    } else if (!damage.isEmpty()) {
        breakReading(dbPath(), damage);
    }
    FakeDialogs::Script script;
    FakeDialogs dialogs(&script);
    HistoryDb db(dbPath());
    db.setUtcOffsetForTests(0);
    TDue window(&db, &dialogs);
    // The window's clock reads at(24), later than the attempt.
    window.setClock([] { return at(24); });
    window.showDue();
    const int rows = window.findChild<QTableView*>(QStringLiteral("dueTable"))->model()->rowCount();
    // Only the intact history fixes the count, to one row.
    QCOMPARE(rows, damage.isEmpty() ? 1 : rows);
    auto* label = window.findChild<QLabel*>(QStringLiteral("dueProblem"));
    // The label is shown exactly when there is a reason to give.
    QCOMPARE(label->isVisibleTo(&window), !says.isEmpty());
    QVERIFY2(label->text().contains(says), qPrintable(label->text()));
}

int main(int argc, char** argv)
{
    // --demo or --demo-due as the only argument opens the demo window instead of running the
    // tests.
    if (argc == 2 && (qstrcmp(argv[1], "--demo") == 0 || qstrcmp(argv[1], "--demo-due") == 0)) {
        QApplication app(argc, argv);
        return showDemo(qstrcmp(argv[1], "--demo-due") == 0);
    }
    // The crash and concurrency tests start this same binary with these three arguments; the loop
    // needs no widgets, so a QCoreApplication is enough.
    if (argc == 4 && qstrcmp(argv[1], "--record-loop") == 0) {
        QCoreApplication app(argc, argv);
        return recordLoop(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    // All other arguments go to QtTest, so its usual options select functions and rows.
    QApplication app(argc, argv);
    TestHistory t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_history.moc"
