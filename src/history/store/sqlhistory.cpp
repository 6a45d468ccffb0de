// SPDX-License-Identifier: MIT
#include "history/store/sqlhistory.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <array>
#include <cstdint>
#include <atomic>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>

#include "files/savefile.h"
#include "history/csv.h"
#include "history/historykeys.h"
#include "learning/certainty.h"
#include "learning/schedule.h"
#include "pool/loader.h"
#include "pool/questiontext.h"

using namespace brimlow;

namespace {

// SQLite's primary result codes that decide what we do about a failure.
constexpr int SqliteReadOnly = 8;
constexpr int SqliteCorrupt = 11;
constexpr int SqliteNotADb = 26;

// The tables each schema version has, and what cannot be shown without each.
struct TableUse {
    const char* name;
    int since; // the version that made it
    const char* loses;
};
constexpr std::array<TableUse, 5> Tables{{
    {"attempts", 1, QT_TRANSLATE_NOOP("HistoryDb", "the attempts and their chart")},
    {"pools", 1,
     QT_TRANSLATE_NOOP("HistoryDb", "which pool each attempt was of, the chart and the hardest questions")},
    {"questions", 1, QT_TRANSLATE_NOOP("HistoryDb", "the hardest questions")},
    {"answers", 1, QT_TRANSLATE_NOOP("HistoryDb", "each question's answers in the CSV export")},
    {"question_counts", 2, QT_TRANSLATE_NOOP("HistoryDb", "the hardest questions")},
}};

// Verdicts as stored: 0 right, anything else a miss.
int verdictCode(Verdict v)
{
    switch (v) {
    case Verdict::Right:
        return 0;
    case Verdict::Wrong:
        return 1;
    case Verdict::NotAnswered:
        return 2;
    }
    return 2;
}

int kindCode(PoolKind k)
{
    switch (k) {
    case PoolKind::Whole:
        return 0;
    case PoolKind::Retake:
        return 1;
    case PoolKind::Practice:
        return 2;
    case PoolKind::DuePractice:
        return 3;
    }
    return 0;
}

PoolKind kindFromCode(int c)
{
    return c == 1 ? PoolKind::Retake : c == 2 ? PoolKind::Practice : c == 3 ? PoolKind::DuePractice : PoolKind::Whole;
}

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

// The SQLite driver binds a null QString as NULL; our text columns hold empty texts instead.
QString orEmpty(const QString& s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

bool exec(QSqlQuery& q, const QString& sql)
{
    return q.prepare(sql) && q.exec();
}

// Each step takes the schema from the version before it to its own number, inside the caller's
// transaction. Steps are never changed once released: files of every version must still open.
bool migrateTo1(QSqlQuery& q)
{
    return exec(q, QStringLiteral("CREATE TABLE pools("
                                  " id INTEGER PRIMARY KEY,"
                                  " path TEXT NOT NULL UNIQUE,"
                                  " title TEXT NOT NULL)")) &&
           exec(q, QStringLiteral("CREATE TABLE attempts("
                                  " id INTEGER PRIMARY KEY,"
                                  " pool_id INTEGER NOT NULL REFERENCES pools(id) ON DELETE CASCADE,"
                                  " pool_title TEXT NOT NULL,"
                                  " pool_sha256 TEXT NOT NULL,"
                                  " kind INTEGER NOT NULL,"
                                  " started_ms INTEGER NOT NULL,"
                                  " evaluated_ms INTEGER NOT NULL,"
                                  " limit_minutes INTEGER NOT NULL,"
                                  " testing_mode INTEGER NOT NULL,"
                                  " random_order INTEGER NOT NULL,"
                                  " show_interim INTEGER NOT NULL,"
                                  " question_count INTEGER NOT NULL,"
                                  " right_count INTEGER NOT NULL,"
                                  " percent REAL NOT NULL,"
                                  " result_text TEXT NOT NULL)")) &&
           exec(q, QStringLiteral("CREATE TABLE questions("
                                  " pool_id INTEGER NOT NULL REFERENCES pools(id) ON DELETE CASCADE,"
                                  " identity INTEGER NOT NULL,"
                                  " text TEXT NOT NULL,"
                                  " right_letters TEXT NOT NULL,"
                                  " PRIMARY KEY(pool_id, identity)) WITHOUT ROWID")) &&
           exec(q,
                QStringLiteral("CREATE TABLE answers("
                               " attempt_id INTEGER NOT NULL REFERENCES attempts(id) ON DELETE CASCADE,"
                               " number INTEGER NOT NULL,"
                               " pool_number INTEGER NOT NULL,"
                               " identity INTEGER NOT NULL,"
                               " chosen TEXT NOT NULL,"
                               " verdict INTEGER NOT NULL,"
                               " flagged INTEGER NOT NULL,"
                               // Keyed by question too: a question's answer in an attempt is found at once.
                               " PRIMARY KEY(attempt_id, identity, number)) WITHOUT ROWID"));
}

// Counting every answer for each question made the hardest-question list too slow with a long
// history: the counts are now kept per question on every record, in a narrow table of their own.
bool migrateTo2(QSqlQuery& q)
{
    return exec(q, QStringLiteral("CREATE TABLE question_counts("
                                  " pool_id INTEGER NOT NULL REFERENCES pools(id) ON DELETE CASCADE,"
                                  " identity INTEGER NOT NULL,"
                                  " asked INTEGER NOT NULL,"
                                  " missed INTEGER NOT NULL,"
                                  " last_miss_ms INTEGER,"
                                  " PRIMARY KEY(pool_id, identity)) WITHOUT ROWID")) &&
           // The lists and the chart read attempts by pool and by time.
           exec(q, QStringLiteral("CREATE INDEX attempts_by_pool ON attempts(pool_id, evaluated_ms)")) &&
           exec(q, QStringLiteral("CREATE INDEX attempts_by_time ON attempts(evaluated_ms)")) &&
           exec(q,
                QStringLiteral("INSERT INTO question_counts(pool_id, identity, asked, missed, last_miss_ms) "
                               "SELECT t.pool_id, a.identity, count(*), sum(a.verdict <> 0), "
                               "max(CASE WHEN a.verdict <> 0 THEN t.evaluated_ms END) "
                               "FROM answers a JOIN attempts t ON t.id = a.attempt_id "
                               "GROUP BY t.pool_id, a.identity"));
}

// The scheduler's memory states, a cache of the review log that every read checks against the
// parameters it was computed with (schedule_meta). Shared with the step below: a file that lost
// these tables gets them back and rebuilt, since nothing in them is not also in the log.
const QString MemoryStatesTable =
    QStringLiteral("CREATE TABLE IF NOT EXISTS memory_states("
                   " pool_id INTEGER NOT NULL REFERENCES pools(id) ON DELETE CASCADE,"
                   " identity INTEGER NOT NULL,"
                   " stability REAL NOT NULL,"
                   " difficulty REAL NOT NULL,"
                   " last_day INTEGER NOT NULL," // the learner's day of the last review (fsrs::reviewDay)
                   " due_day INTEGER NOT NULL,"
                   " reviews INTEGER NOT NULL,"
                   " last_ms INTEGER NOT NULL," // the evaluation time of that review
                   " PRIMARY KEY(pool_id, identity)) WITHOUT ROWID");
const QString ScheduleMetaTable = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS schedule_meta(key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID");
// Questions whose states must be replayed from the log before they are read: recording marks them
// when an evaluation replaces one or comes before their last review, so that it stays short and
// holds the file for no longer than it must (another copy of the program may be waiting).
const QString StaleStatesTable =
    QStringLiteral("CREATE TABLE IF NOT EXISTS stale_states("
                   " pool_id INTEGER NOT NULL REFERENCES pools(id) ON DELETE CASCADE,"
                   " identity INTEGER NOT NULL,"
                   " PRIMARY KEY(pool_id, identity)) WITHOUT ROWID");

// Every answer is a review for the memory model. The states are filled at their first use. Each
// attempt keeps the local offset from UTC at its evaluation, so that its reviews stay on the same
// learner's day when the machine's time zone changes later; attempts from before have none, and
// their offset is taken from the machine's time zone rules for that moment.
bool migrateTo3(QSqlQuery& q)
{
    return exec(q, QStringLiteral("ALTER TABLE attempts ADD COLUMN utc_offset INTEGER")) &&
           exec(q, MemoryStatesTable) && exec(q, ScheduleMetaTable) && exec(q, StaleStatesTable);
}

// How sure the learner was of each answer, and whether the attempt asked at all: attempts of older
// versions did not, and read as "not asked" (0).
bool migrateTo4(QSqlQuery& q)
{
    return exec(q, QStringLiteral(
                       "ALTER TABLE attempts ADD COLUMN certainty_asked INTEGER NOT NULL DEFAULT 0")) &&
           exec(q, QStringLiteral("ALTER TABLE answers ADD COLUMN certainty INTEGER NOT NULL DEFAULT 0"));
}

using Migration = bool (*)(QSqlQuery&);
constexpr std::array<Migration, HistorySchemaVersion> Migrations{&migrateTo1, &migrateTo2, &migrateTo3,
                                                                 &migrateTo4};

// The first line of the question that says something.
QString firstLineOf(const QString& text)
{
    const auto lines = QStringView(text).split(u'\n');
    for (const QStringView line : lines) {
        if (!line.trimmed().isEmpty())
            return line.trimmed().toString();
    }
    return {};
}

QString isoTime(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).toString(Qt::ISODate);
}

QString kindName(PoolKind k)
{
    switch (k) {
    case PoolKind::Whole:
        return QStringLiteral("whole");
    case PoolKind::Retake:
        return QStringLiteral("retake");
    case PoolKind::Practice:
        return QStringLiteral("practice");
    case PoolKind::DuePractice:
        return QStringLiteral("due");
    }
    return {};
}

std::atomic<int> connectionCounter{0};

Q_LOGGING_CATEGORY(lcHistory, "brimlow.history")

// The texts keep the context they had when this code was part of HistoryDb.
struct HistoryTexts {
    Q_DECLARE_TR_FUNCTIONS(HistoryDb)
};

} // namespace

SqlHistory::SqlHistory(const QString& path, HistoryEvents* events)
    : events_(events),
      path_(path),
      connection_(QStringLiteral("brimlow-history-%1").arg(connectionCounter.fetch_add(1)))
{
}

SqlHistory::~SqlHistory()
{
    closeFile();
}

// ---------------------------------------------------------------------------------------------
// Opening

bool SqlHistory::openFile(bool readOnly, bool immutable)
{
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000");
    if (readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    if (immutable) {
        // SQLite then takes no lock and keeps no index: the file must not change while it is open.
        db_.setDatabaseName(QUrl::fromLocalFile(path_).toString(QUrl::FullyEncoded) +
                            QStringLiteral("?mode=ro&immutable=1"));
        options += QStringLiteral(";QSQLITE_OPEN_URI");
    } else {
        db_.setDatabaseName(path_);
    }
    db_.setConnectOptions(options);
    return db_.open();
}

void SqlHistory::closeFile()
{
    knownTexts_.clear();
    if (!db_.isValid())
        return;
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection_);
    state_ = State::Closed;
}

bool SqlHistory::ensureOpen()
{
    if (state_ == State::ReadWrite || state_ == State::ReadOnly)
        return true;
    problem_.clear();
    missingTables_.clear();
    // A failed open is tried again on the next call: the folder or the disk may have recovered.
    for (int round = 0; round < 2; ++round) {
        const QString folder = QFileInfo(path_).absolutePath();
        if (!QDir().mkpath(folder)) {
            noteCannotWrite(HistoryTexts::tr("the folder %1 cannot be created").arg(QDir::toNativeSeparators(folder)));
            return false;
        }
        if (!openFile(false)) {
            const QString why = db_.lastError().databaseText();
            if (QFileInfo::exists(path_))
                return openReadOnly(why);
            noteCannotWrite(why);
            closeFile();
            return false;
        }
        if (prepareSchema())
            return true;
        // A damaged file was set aside (the state is Closed again): start a fresh one, once.
        if (state_ != State::Closed)
            return false;
    }
    return false;
}

// Checks the file, upgrades its schema and sets the connection up. A damaged file or one that is
// not ours is moved aside and false returned with the state Closed, so the caller starts afresh.
bool SqlHistory::prepareSchema()
{
    SqlFailure failure;
    int version = 0;
    {
        QSqlQuery q(db_);
        // The first read tells whether the file is an SQLite database at all.
        if (!exec(q, QStringLiteral("SELECT count(*) FROM sqlite_master")) || !q.next())
            failure = failureOf(q);
        const int objects = failure.kind == Failure::None ? q.value(0).toInt() : 0;
        if (failure.kind == Failure::None) {
            if (!exec(q, QStringLiteral("PRAGMA user_version")) || !q.next())
                failure = failureOf(q);
            else
                version = q.value(0).toInt();
        }
        // Tables without our version number: not ours, so it is set aside like a damaged file.
        if (failure.kind == Failure::None && version == 0 && objects > 0)
            failure = {Failure::Damaged, {}};
    }
    if (failure.kind == Failure::None && version > HistorySchemaVersion) {
        closeFile();
        if (!openFile(true)) {
            noteCannotWrite(db_.lastError().databaseText());
            closeFile();
            state_ = State::Unusable;
            return false;
        }
        state_ = State::ReadOnly;
        version_ = version;
        problem_ =
            HistoryTexts::tr("The history was written by a newer version of this program. It is shown, "
                             "but this version cannot record into it.");
        pending_.push_back({HistoryNotice::Kind::NewerSchema, problem_});
        return true;
    }
    if (failure.kind == Failure::None) {
        QSqlQuery q(db_);
        // WAL lets a second running copy read while this one writes; NORMAL sync still keeps every
        // committed attempt when the program is killed.
        bool ok = exec(q, QStringLiteral("PRAGMA journal_mode = WAL")) &&
                  exec(q, QStringLiteral("PRAGMA synchronous = NORMAL")) &&
                  exec(q, QStringLiteral("PRAGMA foreign_keys = ON")) &&
                  exec(q, QStringLiteral("PRAGMA secure_delete = FAST"));
        if (ok && version < HistorySchemaVersion) {
            ok = exec(q, QStringLiteral("BEGIN IMMEDIATE"));
            // Another copy of the program may have upgraded the file meanwhile.
            ok = ok && exec(q, QStringLiteral("PRAGMA user_version")) && q.next();
            if (ok) {
                version = q.value(0).toInt();
                q.finish();
            }
            for (int step = version; ok && step < HistorySchemaVersion; ++step)
                ok = Migrations[std::size_t(step)](q);
            // PRAGMA takes no bound values; the number is ours.
            ok = ok &&
                 exec(q, QStringLiteral("PRAGMA user_version = %1").arg(std::max(version, HistorySchemaVersion))) &&
                 exec(q, QStringLiteral("COMMIT"));
            if (!ok) {
                failure = failureOf(q);
                QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
            }
        } else if (!ok) {
            failure = failureOf(q);
        }
    }
    if (failure.kind == Failure::None) {
        // SQLite opens a file it may not write for reading without a word, and in WAL mode even
        // takes the write lock: only a write tells. This one is rolled back.
        QSqlQuery q(db_);
        const bool wrote =
            exec(q, QStringLiteral("BEGIN IMMEDIATE")) &&
            exec(q, QStringLiteral("PRAGMA user_version = %1").arg(std::max(version, HistorySchemaVersion)));
        if (!wrote && (q.lastError().nativeErrorCode().toInt() & 0xff) == SqliteReadOnly)
            failure = failureOf(q);
        QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
    }
    if (failure.kind == Failure::None) {
        state_ = State::ReadWrite;
        version_ = std::max(version, HistorySchemaVersion);
        // A file that lost a table is read as far as it goes, and nothing more is written into it.
        if (findMissingTables(HistorySchemaVersion))
            state_ = State::ReadOnly;
        return true;
    }
    if (failure.kind == Failure::Damaged) {
        if (!moveAside())
            state_ = State::Unusable;
        return false;
    }
    // What the file holds is still shown when it cannot be written.
    return openReadOnly(failure.why);
}

bool SqlHistory::openReadOnly(const QString& why)
{
    int version = 0;
    QString readWhy;
    const auto tryRead = [&](bool immutable) {
        closeFile();
        if (!openFile(true, immutable)) {
            readWhy = db_.lastError().databaseText();
            return false;
        }
        QSqlQuery q(db_);
        if (exec(q, QStringLiteral("SELECT count(*) FROM sqlite_master")) && q.next() &&
            exec(q, QStringLiteral("PRAGMA user_version")) && q.next()) {
            version = q.value(0).toInt();
            return true;
        }
        readWhy = failureOf(q).why;
        return false;
    };
    // Reading a WAL file needs its shared-memory index, which a folder that cannot be written
    // cannot hold. With no journal beside it the file is whole, and is read as it is.
    const QFileInfo journal(path_ + QStringLiteral("-wal"));
    const bool ok = tryRead(false) || ((!journal.exists() || journal.size() == 0) && tryRead(true));
    if (!ok) {
        noteCannotWrite(why);
        problem_ = HistoryTexts::tr("The history file %1 can be neither written nor read (%2).")
                       .arg(QDir::toNativeSeparators(path_), readWhy.isEmpty() ? why : readWhy);
        closeFile();
        state_ = State::Unusable;
        return false;
    }
    state_ = State::ReadOnly;
    version_ = version;
    // Said once; a later write that fails says nothing more.
    warnedCannotWrite_ = true;
    if (!findMissingTables(version)) {
        problem_ =
            HistoryTexts::tr("The history file %1 cannot be written (%2). The attempts recorded so far "
                             "are shown, but new results are not recorded while this lasts.")
                .arg(QDir::toNativeSeparators(path_), why);
        pending_.push_back({HistoryNotice::Kind::ReadOnly, problem_});
    }
    return true;
}

bool SqlHistory::hasColumn(const QString& table, const QString& column)
{
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE name = ?")))
        return false;
    q.addBindValue(table);
    q.addBindValue(column);
    return q.exec() && q.next() && q.value(0).toInt() > 0;
}

bool SqlHistory::findMissingTables(int version)
{
    QSet<QString> present;
    {
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        if (!exec(q, QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view')")))
            return false;
        while (q.next())
            present.insert(q.value(0).toString());
    }
    QStringList lost;
    for (const TableUse& t : Tables) {
        const QString name = QString::fromLatin1(t.name);
        if (t.since > version || present.contains(name))
            continue;
        missingTables_ << name;
        const QString what = QCoreApplication::translate("HistoryDb", t.loses);
        if (!lost.contains(what))
            lost << what;
    }
    if (missingTables_.isEmpty())
        return false;
    problem_ =
        HistoryTexts::tr("The history file %1 has lost part of its contents (the table %2). These cannot "
                         "be shown: %3. New results are not recorded into it; move the file away to "
                         "start a new history.")
            .arg(QDir::toNativeSeparators(path_), missingTables_.join(QStringLiteral(", ")),
                 lost.join(QStringLiteral("; ")));
    pending_.push_back({HistoryNotice::Kind::MissingTables, problem_});
    warnedCannotWrite_ = true;
    return true;
}

bool SqlHistory::moveAside()
{
    closeFile();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = path_ + QStringLiteral(".broken-") + stamp;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = path_ + QStringLiteral(".broken-") + stamp + QStringLiteral("-%1").arg(n);
    if (!QFile::rename(path_, target)) {
        noteCannotWrite(HistoryTexts::tr("the damaged file %1 cannot be moved aside").arg(QDir::toNativeSeparators(path_)));
        return false;
    }
    // The journal belongs to the damaged file; the shared-memory index is rebuilt from it.
    QFile::rename(path_ + QStringLiteral("-wal"), target + QStringLiteral("-wal"));
    QFile::remove(path_ + QStringLiteral("-shm"));
    pending_.push_back({HistoryNotice::Kind::MovedAside,
                        HistoryTexts::tr("The history file was damaged. It has been moved aside to %1 and a new "
                           "history has been started.")
                            .arg(QDir::toNativeSeparators(target))});
    return true;
}

SqlHistory::SqlFailure SqlHistory::failureOf(const QSqlQuery& q)
{
    const QSqlError e = q.lastError();
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok) & 0xff;
    const QString why = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    if (ok && (code == SqliteCorrupt || code == SqliteNotADb))
        return {Failure::Damaged, why};
    // Busy, locked, read-only, I/O error, full disk, cannot open, and whatever else: this call
    // cannot write, and the user hears of it once.
    return {Failure::CannotWrite, why};
}

// Call with no query of ours alive. A damaged file is set aside (true: try again on the fresh one);
// anything else means this call writes nothing.
bool SqlHistory::act(const SqlFailure& failure, bool writing)
{
    if (failure.kind == Failure::Damaged) {
        if (moveAside())
            return true;
        state_ = State::Unusable;
        return false;
    }
    if (failure.kind == Failure::CannotWrite && writing)
        noteCannotWrite(failure.why);
    return false;
}

void SqlHistory::noteCannotWrite(const QString& why)
{
    if (warnedCannotWrite_)
        return;
    warnedCannotWrite_ = true;
    pending_.push_back({HistoryNotice::Kind::CannotWrite,
                        HistoryTexts::tr("Your results cannot be added to the history (%1). Tests go on as usual, but "
                           "they are not recorded while this lasts.")
                            .arg(why)});
}

void SqlHistory::flushNotices()
{
    // Taken out first: a slot that shows a box may call back into us.
    std::vector<HistoryNotice> out;
    out.swap(pending_);
    for (const HistoryNotice& n : out)
        events_->historyNotice(n);
}

QString SqlHistory::problem() const
{
    return problem_;
}

bool SqlHistory::canRecord()
{
    const bool ok = ensureOpen() && state_ == State::ReadWrite;
    flushNotices();
    return ok;
}

// ---------------------------------------------------------------------------------------------
// Recording

namespace {

void appendJsonString(std::string& out, std::string_view text)
{
    out += '"';
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += "0123456789abcdef"[u >> 4];
            out += "0123456789abcdef"[u & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

std::string letterString(const Table1<std::uint8_t, MaxAnswerMarks>& marks)
{
    std::string out;
    for (int j = 1; j <= MaxAnswerMarks; ++j) {
        if (marks[j] != 0)
            out += char('A' + j - 1);
    }
    return out;
}

// Every answer of an evaluation as one JSON array that SQLite takes apart itself: one bound value
// instead of thousands keeps recording fast. Each element:
// [number, pool number, identity, verdict, flagged, chosen letters].
QByteArray answerRows(const EvaluationSnapshot& s, const std::vector<QuestionIdentity>& identities)
{
    std::string out;
    out.reserve(s.questions.size() * 48 + 2);
    out += '[';
    for (std::size_t i = 0; i < s.questions.size(); ++i) {
        const QuestionOutcome& o = s.questions[i];
        if (i > 0)
            out += ',';
        out += '[';
        out += std::to_string(o.number) + ',' + std::to_string(o.poolNumber) + ',' +
               std::to_string(identities[i]) + ',' + std::to_string(verdictCode(o.verdict)) + ',' +
               (o.flagged ? '1' : '0') + ',';
        appendJsonString(out, o.answer.Answered != 0 ? letterString(o.answer.Chosen) : std::string());
        out += ',' + std::to_string(static_cast<int>(o.certainty));
        out += ']';
    }
    out += ']';
    return QByteArray::fromStdString(out);
}

// The texts of the questions not in `known` yet, each once: [identity, text, right letters].
QByteArray textRows(const EvaluationSnapshot& s, const std::vector<QuestionIdentity>& identities,
                    const QSet<QuestionIdentity>& known, QSet<QuestionIdentity>* added)
{
    std::string out = "[";
    for (std::size_t i = 0; i < s.questions.size(); ++i) {
        if (known.contains(identities[i]) || added->contains(identities[i]))
            continue;
        added->insert(identities[i]);
        if (out.size() > 1)
            out += ',';
        out += '[' + std::to_string(identities[i]) + ',';
        std::string text;
        bool first = true;
        for (const std::string& line : SplitQuestion(s.questions[i].question).questionLines) {
            if (!first)
                text += '\n';
            text += line;
            first = false;
        }
        appendJsonString(out, text);
        out += ',';
        appendJsonString(out, letterString(s.questions[i].question.Right));
        out += ']';
    }
    out += ']';
    return QByteArray::fromStdString(out);
}

QByteArray identityList(const QList<QuestionIdentity>& ids)
{
    QByteArray out = "[";
    for (QuestionIdentity id : ids) {
        if (out.size() > 1)
            out += ',';
        out += QByteArray::number(id);
    }
    return out + ']';
}

} // namespace

qint64 SqlHistory::record(const EvaluationSnapshot& snapshot, qint64 attemptKey)
{
    qint64 id = 0;
    if (ensureOpen() && state_ == State::ReadWrite) {
        SqlFailure failure;
        id = writeAttempt(snapshot, attemptKey, &failure);
        // A damaged file was set aside: the attempt goes into the fresh one.
        if (id == 0 && act(failure, true) && ensureOpen() && state_ == State::ReadWrite) {
            id = writeAttempt(snapshot, 0, &failure);
            if (id == 0)
                act(failure, true);
        }
    }
    flushNotices();
    if (id != 0)
        events_->historyChanged();
    return id;
}

// One transaction; on failure it is rolled back and `failure` says why.
qint64 SqlHistory::writeAttempt(const EvaluationSnapshot& s, qint64 attemptKey, SqlFailure* failure)
{
    // Everything that needs no database is done before the transaction, to keep it short.
    const QString poolPath = historyPoolPath(qs(s.poolPath));
    const QString sha = poolFileSha256(poolPath);
    std::vector<QuestionIdentity> identities;
    identities.reserve(s.questions.size());
    QCryptographicHash hasher(QCryptographicHash::Sha256);
    for (const QuestionOutcome& o : s.questions)
        identities.push_back(historyQuestionIdentity(hasher, o.question));
    const QByteArray answers = answerRows(s, identities);
    const double percent = s.questionCount > 0 ? 100.0 * s.right / s.questionCount : 0.0;

    QSqlQuery q(db_);
    auto abort = [&](const QSqlQuery& bad) -> qint64 {
        *failure = failureOf(bad);
        qCWarning(lcHistory) << "recording failed:" << bad.lastError().text() << bad.lastQuery();
        QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
        return 0;
    };
    auto run = [&q](const QString& sql, const QVariantList& values) {
        if (!q.prepare(sql))
            return false;
        for (const QVariant& v : values)
            q.addBindValue(v);
        return q.exec();
    };
    if (!exec(q, QStringLiteral("BEGIN IMMEDIATE")))
        return abort(q);
    // Texts this connection wrote stay known until another one changes the file.
    if (!exec(q, QStringLiteral("PRAGMA data_version")) || !q.next())
        return abort(q);
    if (q.value(0).toLongLong() != knownVersion_) {
        knownTexts_.clear();
        knownVersion_ = q.value(0).toLongLong();
    }
    q.finish();

    if (!run(QStringLiteral("INSERT INTO pools(path, title) VALUES(?, ?) "
                            "ON CONFLICT(path) DO UPDATE SET title = excluded.title"),
             {poolPath, orEmpty(qs(s.poolTitle))}) ||
        !run(QStringLiteral("SELECT id FROM pools WHERE path = ?"), {poolPath}) || !q.next())
        return abort(q);
    const qint64 pool = q.value(0).toLongLong();
    q.finish();

    // The same test evaluated again replaces its attempt: its answers leave the counts first.
    qint64 id = 0;
    QList<QuestionIdentity> missedBefore;
    QList<QuestionIdentity> reviewedBefore;
    if (attemptKey != 0) {
        if (!run(QStringLiteral("SELECT id FROM attempts WHERE id = ? AND pool_id = ?"), {attemptKey, pool}))
            return abort(q);
        if (q.next())
            id = attemptKey;
        q.finish();
    }
    if (id != 0) {
        if (!run(
                QStringLiteral("SELECT DISTINCT identity FROM answers WHERE attempt_id = ? AND verdict <> 0"),
                {id}))
            return abort(q);
        while (q.next())
            missedBefore << q.value(0).toLongLong();
        q.finish();
        if (!run(QStringLiteral("SELECT DISTINCT identity FROM answers WHERE attempt_id = ?"), {id}))
            return abort(q);
        while (q.next())
            reviewedBefore << q.value(0).toLongLong();
        q.finish();
        if (!run(
                QStringLiteral("UPDATE question_counts SET asked = asked - c.n, missed = missed - c.m "
                               "FROM (SELECT identity, count(*) AS n, sum(verdict <> 0) AS m FROM answers "
                               "WHERE attempt_id = ? GROUP BY identity) AS c "
                               "WHERE question_counts.pool_id = ? AND question_counts.identity = c.identity"),
                {id, pool}) ||
            !run(QStringLiteral("DELETE FROM answers WHERE attempt_id = ?"), {id}))
            return abort(q);
    }
    const QVariantList attempt{orEmpty(qs(s.poolTitle)),
                               orEmpty(sha),
                               kindCode(s.kind),
                               qint64(s.startedAtMs),
                               qint64(s.evaluatedAtMs),
                               s.limitMinutes,
                               s.testingMode ? 1 : 0,
                               s.randomOrder ? 1 : 0,
                               s.showInterim ? 1 : 0,
                               s.questionCount,
                               s.right,
                               percent,
                               orEmpty(qs(s.resultText)),
                               QDateTime::fromMSecsSinceEpoch(s.evaluatedAtMs).offsetFromUtc(),
                               s.certaintyAsked ? 1 : 0,
                               id != 0 ? id : pool};
    if (id != 0) {
        if (!run(QStringLiteral(
                     "UPDATE attempts SET pool_title = ?, pool_sha256 = ?, kind = ?, started_ms = ?, "
                     "evaluated_ms = ?, limit_minutes = ?, testing_mode = ?, random_order = ?, "
                     "show_interim = ?, question_count = ?, right_count = ?, percent = ?, "
                     "result_text = ?, utc_offset = ?, certainty_asked = ? WHERE id = ?"),
                 attempt))
            return abort(q);
    } else {
        if (!run(QStringLiteral(
                     "INSERT INTO attempts(pool_title, pool_sha256, kind, started_ms, evaluated_ms, "
                     "limit_minutes, testing_mode, random_order, show_interim, question_count, "
                     "right_count, percent, result_text, utc_offset, certainty_asked, pool_id) "
                     "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 attempt))
            return abort(q);
        id = q.lastInsertId().toLongLong();
    }

    // The questions' texts (kept once per pool), the answers, then the counts they add up to.
    // "WHERE true" tells SQLite that ON CONFLICT belongs to the insert, not to a join.
    QSet<QuestionIdentity> added;
    const QByteArray texts = textRows(s, identities, knownTexts_.value(pool), &added);
    if ((!added.isEmpty() &&
         !run(QStringLiteral("INSERT INTO questions(pool_id, identity, text, right_letters) "
                             "SELECT ?, value ->> 0, value ->> 1, value ->> 2 "
                             "FROM json_each(CAST(? AS TEXT)) WHERE true "
                             "ON CONFLICT(pool_id, identity) DO NOTHING"),
              {pool, texts})) ||
        // Each element is read once, not once per field.
        !run(QStringLiteral(
                 "WITH r(v) AS MATERIALIZED (SELECT value FROM json_each(CAST(? AS TEXT))) "
                 "INSERT INTO answers(attempt_id, number, pool_number, identity, verdict, flagged, chosen, "
                 "certainty) SELECT ?, v ->> 0, v ->> 1, v ->> 2, v ->> 3, v ->> 4, v ->> 5, v ->> 6 FROM r"),
             {answers, id}) ||
        !run(QStringLiteral("INSERT INTO question_counts(pool_id, identity, asked, missed, last_miss_ms) "
                            "SELECT ?, identity, count(*), sum(verdict <> 0), "
                            "CASE WHEN sum(verdict <> 0) > 0 THEN ? END FROM answers WHERE attempt_id = ? "
                            "GROUP BY identity ON CONFLICT(pool_id, identity) DO UPDATE SET "
                            "asked = asked + excluded.asked, missed = missed + excluded.missed, "
                            "last_miss_ms = max(coalesce(last_miss_ms, excluded.last_miss_ms), "
                            "coalesce(excluded.last_miss_ms, last_miss_ms))"),
             {pool, qint64(s.evaluatedAtMs), id}))
        return abort(q);

    if (!missedBefore.isEmpty()) {
        // A question missed in the replaced evaluation may have had its last miss there: look for
        // the newest miss left, from the newest attempt back.
        if (!run(QStringLiteral(
                     "UPDATE question_counts SET last_miss_ms = (SELECT t.evaluated_ms FROM attempts t "
                     "JOIN answers a ON a.attempt_id = t.id AND a.identity = question_counts.identity "
                     "WHERE t.pool_id = question_counts.pool_id AND a.verdict <> 0 "
                     "ORDER BY t.evaluated_ms DESC LIMIT 1) "
                     "WHERE pool_id = ? AND identity IN (SELECT value FROM json_each(CAST(? AS TEXT)))"),
                 {pool, identityList(missedBefore)}) ||
            !run(QStringLiteral("DELETE FROM question_counts WHERE pool_id = ? AND asked <= 0"), {pool}))
            return abort(q);
    }
    if (!scheduleAttempt(q, pool, s, identities, attemptKey != 0 && id == attemptKey, reviewedBefore) ||
        !exec(q, QStringLiteral("COMMIT")))
        return abort(q);
    knownTexts_[pool].unite(added);
    return id;
}

// A pool is often evaluated again and again in one run: its hash is kept while the file's size
// and time stamp stay the same.
QString SqlHistory::poolFileSha256(const QString& path)
{
    const QFileInfo info(path);
    const FileHash seen{info.size(), info.lastModified().toMSecsSinceEpoch(), {}};
    const auto it = fileHashes_.constFind(path);
    if (it != fileHashes_.cend() && it->size == seen.size && it->modifiedMs == seen.modifiedMs)
        return it->sha256;
    QFile f(path);
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!f.open(QIODevice::ReadOnly) || !h.addData(&f))
        return {};
    const QString sha = QString::fromLatin1(h.result().toHex());
    fileHashes_.insert(path, {seen.size, seen.modifiedMs, sha});
    return sha;
}

// ---------------------------------------------------------------------------------------------
// Reading

std::vector<AttemptRow> SqlHistory::attempts(const QString& poolPath, int limit, int offset, QString* error)
{
    std::vector<AttemptRow> out;
    SqlFailure failure;
    const bool opened = ensureOpen();
    if (opened) {
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        // Without the pools the attempts of every pool are still listed, with no file name.
        const bool pools = !missingTables_.contains(QStringLiteral("pools"));
        const QString columns =
            QStringLiteral(
                "SELECT t.id, %1, t.pool_title, t.pool_sha256, t.kind, t.started_ms, t.evaluated_ms, "
                "t.limit_minutes, t.testing_mode, t.random_order, t.show_interim, t.question_count, "
                "t.right_count, t.percent, t.result_text, %3 FROM attempts t %2")
                .arg(pools ? QStringLiteral("p.path") : QStringLiteral("''"),
                     pools ? QStringLiteral("JOIN pools p ON p.id = t.pool_id ") : QString(),
                     // A file of an older version, only read, has no certainties.
                     hasColumn(QStringLiteral("attempts"), QStringLiteral("certainty_asked"))
                         ? QStringLiteral("t.certainty_asked")
                         : QStringLiteral("0"));
        bool ok = false;
        const QString order = QStringLiteral("ORDER BY t.evaluated_ms DESC, t.id DESC LIMIT ? OFFSET ?");
        const bool attemptsLost = missingTables_.contains(QStringLiteral("attempts"));
        if (attemptsLost || (!pools && !poolPath.isEmpty())) {
            if (error)
                *error = HistoryTexts::tr("The history cannot be read: its table %1 is missing.")
                             .arg(attemptsLost ? QStringLiteral("attempts") : QStringLiteral("pools"));
            flushNotices();
            return out;
        }
        if (q.prepare(columns + (poolPath.isEmpty() ? order : QStringLiteral("WHERE p.path = ? ") + order))) {
            if (!poolPath.isEmpty())
                q.addBindValue(historyPoolPath(poolPath));
            q.addBindValue(limit < 0 ? -1 : limit);
            q.addBindValue(std::max(offset, 0));
            ok = q.exec();
        }
        if (ok) {
            while (q.next()) {
                AttemptRow r;
                r.id = q.value(0).toLongLong();
                r.poolPath = q.value(1).toString();
                r.poolTitle = q.value(2).toString();
                r.poolSha256 = q.value(3).toString();
                r.kind = kindFromCode(q.value(4).toInt());
                r.startedAtMs = q.value(5).toLongLong();
                r.evaluatedAtMs = q.value(6).toLongLong();
                r.limitMinutes = q.value(7).toInt();
                r.testingMode = q.value(8).toInt() != 0;
                r.randomOrder = q.value(9).toInt() != 0;
                r.showInterim = q.value(10).toInt() != 0;
                r.questionCount = q.value(11).toInt();
                r.right = q.value(12).toInt();
                r.percent = q.value(13).toDouble();
                r.resultText = q.value(14).toString();
                r.certaintyAsked = q.value(15).toInt() != 0;
                out.push_back(std::move(r));
            }
        }
        if (!ok || q.lastError().isValid()) {
            out.clear();
            failure = failureOf(q);
        }
    }
    if (error && !opened)
        *error = HistoryTexts::tr("The history cannot be read.");
    else if (error && failure.kind != Failure::None)
        *error = HistoryTexts::tr("The history cannot be read (%1).").arg(failure.why);
    act(failure, false);
    flushNotices();
    return out;
}

std::vector<CalibrationRow> SqlHistory::calibration(const QString& poolPath, int n)
{
    std::vector<CalibrationRow> out;
    // A file of an older version, only read, has no certainties to show.
    if (!ensureOpen() || !missingTables_.isEmpty() ||
        !hasColumn(QStringLiteral("answers"), QStringLiteral("certainty"))) {
        flushNotices();
        return out;
    }
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    // Answered questions only (verdict 2 is "not answered"); an answer without a certainty is "not sure".
    const bool ok = q.prepare(QStringLiteral(
        "WITH last AS (SELECT t.id, t.evaluated_ms FROM attempts t JOIN pools p ON p.id = t.pool_id "
        "WHERE p.path = ? AND t.certainty_asked <> 0 ORDER BY t.evaluated_ms DESC, t.id DESC LIMIT ?) "
        "SELECT l.id, l.evaluated_ms, max(a.certainty, 1), count(*), sum(a.verdict = 0) "
        "FROM last l JOIN answers a ON a.attempt_id = l.id WHERE a.verdict <> 2 "
        "GROUP BY l.id, max(a.certainty, 1) ORDER BY l.evaluated_ms, l.id"));
    if (ok) {
        q.addBindValue(historyPoolPath(poolPath));
        q.addBindValue(std::max(n, 0));
    }
    if (ok && q.exec()) {
        qint64 attempt = 0;
        while (q.next()) {
            if (out.empty() || q.value(0).toLongLong() != attempt) {
                attempt = q.value(0).toLongLong();
                out.push_back({q.value(1).toLongLong(), {}, {}});
            }
            const int level = std::clamp(q.value(2).toInt(), 1, 3) - 1;
            out.back().answered[std::size_t(level)] = q.value(3).toInt();
            out.back().right[std::size_t(level)] = q.value(4).toInt();
        }
    }
    flushNotices();
    return out;
}

std::vector<AnswerRow> SqlHistory::answers(const QString& poolPath, QString* error)
{
    std::vector<AnswerRow> out;
    if (!ensureOpen()) {
        if (error)
            *error = HistoryTexts::tr("The history cannot be read.");
        flushNotices();
        return out;
    }
    for (const char* table : {"attempts", "answers", "pools"}) {
        if (missingTables_.contains(QLatin1String(table))) {
            if (error)
                *error = HistoryTexts::tr("The history cannot be read: its table %1 is missing.")
                             .arg(QLatin1String(table));
            flushNotices();
            return out;
        }
    }
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    // Without the questions' texts (a lost table) the answers still count: they carry the identity.
    const bool texts = !missingTables_.contains(QStringLiteral("questions"));
    const QString sql =
        QStringLiteral(
            "SELECT a.attempt_id, a.number, a.pool_number, a.identity, %1, a.chosen, %2, a.verdict "
            "FROM answers a JOIN attempts t ON t.id = a.attempt_id JOIN pools p ON p.id = t.pool_id "
            "%3 %4ORDER BY t.evaluated_ms DESC, t.id DESC, a.number")
            .arg(texts ? QStringLiteral("qu.text") : QStringLiteral("''"),
                 texts ? QStringLiteral("qu.right_letters") : QStringLiteral("''"),
                 texts ? QStringLiteral("LEFT JOIN questions qu ON qu.pool_id = t.pool_id AND qu.identity = "
                                        "a.identity")
                       : QString(),
                 poolPath.isEmpty() ? QString() : QStringLiteral("WHERE p.path = ? "));
    bool ok = q.prepare(sql);
    if (ok && !poolPath.isEmpty())
        q.addBindValue(historyPoolPath(poolPath));
    ok = ok && q.exec();
    while (ok && q.next()) {
        AnswerRow r;
        r.attemptId = q.value(0).toLongLong();
        r.number = q.value(1).toInt();
        r.poolNumber = q.value(2).toInt();
        r.identity = q.value(3).toLongLong();
        r.question = q.value(4).toString();
        r.chosen = q.value(5).toString();
        r.rightLetters = q.value(6).toString();
        const int v = q.value(7).toInt();
        r.verdict = v == 0 ? Verdict::Right : v == 1 ? Verdict::Wrong : Verdict::NotAnswered;
        out.push_back(std::move(r));
    }
    if (!ok || q.lastError().isValid()) {
        out.clear();
        const SqlFailure failure = failureOf(q);
        q = QSqlQuery();
        if (error)
            *error = HistoryTexts::tr("The history cannot be read (%1).").arg(failure.why);
        act(failure, false);
    }
    flushNotices();
    return out;
}

std::vector<ProgressPoint> SqlHistory::progress(const QString& poolPath)
{
    std::vector<ProgressPoint> out;
    SqlFailure failure;
    if (ensureOpen()) {
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        bool ok = q.prepare(QStringLiteral("SELECT evaluated_ms, percent, kind FROM attempts "
                                           "WHERE pool_id = (SELECT id FROM pools WHERE path = ?) "
                                           "ORDER BY evaluated_ms, id"));
        if (ok) {
            q.addBindValue(historyPoolPath(poolPath));
            ok = q.exec();
        }
        if (ok) {
            while (q.next())
                out.push_back(
                    {q.value(0).toLongLong(), q.value(1).toDouble(), kindFromCode(q.value(2).toInt())});
        }
        if (!ok || q.lastError().isValid()) {
            out.clear();
            failure = failureOf(q);
        }
    }
    act(failure, false);
    flushNotices();
    return out;
}

std::vector<QuestionStats> SqlHistory::hardest(const QString& poolPath)
{
    std::vector<QuestionStats> out;
    SqlFailure failure;
    if (ensureOpen()) {
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        bool ok = q.prepare(
            QStringLiteral("SELECT c.identity, q.text, q.right_letters, c.asked, c.missed, c.last_miss_ms "
                           "FROM question_counts c "
                           "JOIN questions q ON q.pool_id = c.pool_id AND q.identity = c.identity "
                           "WHERE c.pool_id = (SELECT id FROM pools WHERE path = ?) AND c.asked > 0 "
                           "ORDER BY CAST(c.missed AS REAL) / c.asked DESC, coalesce(c.last_miss_ms, 0) "
                           "DESC, q.text, c.identity"));
        if (ok) {
            q.addBindValue(historyPoolPath(poolPath));
            ok = q.exec();
        }
        if (ok) {
            while (q.next()) {
                QuestionStats r;
                r.identity = q.value(0).toLongLong();
                r.text = q.value(1).toString();
                r.firstLine = firstLineOf(r.text);
                r.rightLetters = q.value(2).toString();
                r.asked = q.value(3).toInt();
                r.missed = q.value(4).toInt();
                r.lastMissMs = q.value(5).toLongLong();
                out.push_back(std::move(r));
            }
        }
        if (!ok || q.lastError().isValid()) {
            out.clear();
            failure = failureOf(q);
        }
    }
    // The scheduler's view, as of now; the counts stand without it.
    if (!out.empty() && failure.kind == Failure::None) {
        std::vector<MemoryRow> rows;
        QString why;
        const qint64 pool = poolId(poolPath, &failure);
        if (pool != 0 && currentStates(pool, &rows, &failure, &why)) {
            const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
            const qint64 today =
                fsrs::reviewDay(nowMs, QDateTime::fromMSecsSinceEpoch(nowMs).offsetFromUtc());
            if (!model_)
                model_.emplace(parameters_);
            QHash<QuestionIdentity, DueRow> states;
            for (const DueRow& r : dueRows(rows, today))
                states.insert(r.identity, r);
            for (QuestionStats& r : out) {
                const auto it = states.constFind(r.identity);
                if (it != states.cend()) {
                    r.recall = it->recall;
                    r.dueDay = it->dueDay;
                }
            }
        }
    }
    act(failure, false);
    flushNotices();
    return out;
}

QList<int> SqlHistory::weakest(const QString& poolPath, const QList<QuestionIdentity>& currentIdentities,
                              int n)
{
    QHash<QuestionIdentity, QList<int>> numbers;
    for (int i = 0; i < currentIdentities.size(); ++i)
        numbers[currentIdentities[i]] << i + 1;
    QList<int> out;
    for (const QuestionStats& q : hardest(poolPath)) {
        if (q.missed <= 0)
            break; // sorted by miss rate: the rest were never missed
        for (int number : numbers.value(q.identity)) {
            if (out.size() >= n)
                return out;
            out << number;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Export

bool SqlHistory::exportCsv(const QString& attemptsFile, const QString& questionsFile, const QString& poolPath,
                          QString* error)
{
    auto failWith = [&](const QString& text) {
        if (error)
            *error = text;
        flushNotices();
        return false;
    };
    if (!ensureOpen())
        return failWith(HistoryTexts::tr("The history cannot be read."));
    // Read before any file is opened: a history that cannot be read leaves no file behind.
    QString readError;
    const std::vector<AttemptRow> rows = attempts(poolPath, -1, 0, &readError);
    if (!readError.isEmpty())
        return failWith(readError);

    AtomicFile attemptsOut(attemptsFile);
    if (!attemptsOut.open())
        return failWith(attemptsOut.errorString());
    {
        CsvWriter csv(attemptsOut.device());
        // Column names stay English: scripts read them.
        csv.row({QStringLiteral("attempt"), QStringLiteral("pool file"), QStringLiteral("pool title"),
                 QStringLiteral("pool sha256"), QStringLiteral("kind"), QStringLiteral("started"),
                 QStringLiteral("evaluated"), QStringLiteral("seconds"), QStringLiteral("time limit minutes"),
                 QStringLiteral("testing mode"), QStringLiteral("random order"),
                 QStringLiteral("interim result"), QStringLiteral("questions"), QStringLiteral("right"),
                 QStringLiteral("percentage"), QStringLiteral("result")});
        const auto yesNo = [](bool b) { return b ? QStringLiteral("yes") : QStringLiteral("no"); };
        // Texts from pools and file paths may read as formulas: CsvWriter::text defuses them. The
        // numbers, times and words written here are ours and stay as they are.
        for (const AttemptRow& r : rows) {
            csv.row({QString::number(r.id), CsvWriter::text(r.poolPath), CsvWriter::text(r.poolTitle),
                     r.poolSha256, kindName(r.kind), isoTime(r.startedAtMs), isoTime(r.evaluatedAtMs),
                     QString::number((r.evaluatedAtMs - r.startedAtMs) / 1000),
                     QString::number(r.limitMinutes), yesNo(r.testingMode), yesNo(r.randomOrder),
                     yesNo(r.showInterim), QString::number(r.questionCount), QString::number(r.right),
                     QString::number(r.percent, 'f', 2), CsvWriter::text(r.resultText)});
        }
    }

    AtomicFile questionsOut(questionsFile);
    if (!questionsFile.isEmpty()) {
        if (!questionsOut.open())
            return failWith(questionsOut.errorString());
        CsvWriter csv(questionsOut.device());
        csv.row({QStringLiteral("attempt"), QStringLiteral("evaluated"), QStringLiteral("pool title"),
                 QStringLiteral("number"), QStringLiteral("number in pool file"), QStringLiteral("question"),
                 QStringLiteral("chosen"), QStringLiteral("right answers"), QStringLiteral("result"),
                 QStringLiteral("flagged")});
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        const QString sql = QStringLiteral(
            "SELECT a.attempt_id, t.evaluated_ms, t.pool_title, a.number, a.pool_number, qu.text, a.chosen, "
            "qu.right_letters, a.verdict, a.flagged FROM answers a JOIN attempts t ON t.id = a.attempt_id "
            "JOIN pools p ON p.id = t.pool_id "
            "LEFT JOIN questions qu ON qu.pool_id = t.pool_id AND qu.identity = a.identity %1"
            "ORDER BY t.evaluated_ms DESC, t.id DESC, a.number");
        bool ok = q.prepare(sql.arg(poolPath.isEmpty() ? QString() : QStringLiteral("WHERE p.path = ? ")));
        if (ok && !poolPath.isEmpty())
            q.addBindValue(historyPoolPath(poolPath));
        ok = ok && q.exec();
        static const QString verdicts[] = {QStringLiteral("right"), QStringLiteral("wrong"),
                                           QStringLiteral("not answered")};
        while (ok && q.next()) {
            const int v = std::clamp(q.value(8).toInt(), 0, 2);
            QString text = q.value(5).toString();
            text.replace(u'\n', QStringLiteral("\r\n"));
            csv.row({q.value(0).toString(), isoTime(q.value(1).toLongLong()),
                     CsvWriter::text(q.value(2).toString()), q.value(3).toString(), q.value(4).toString(),
                     CsvWriter::text(text), q.value(6).toString(), q.value(7).toString(), verdicts[v],
                     q.value(9).toInt() != 0 ? QStringLiteral("yes") : QStringLiteral("no")});
        }
        // A read that fails part of the way through ends the rows early: no file is kept then.
        if (!ok || q.lastError().isValid()) {
            const SqlFailure failure = failureOf(q);
            q = QSqlQuery();
            act(failure, false);
            return failWith(HistoryTexts::tr("The history cannot be read (%1).").arg(failure.why));
        }
    }
    if (!attemptsOut.commit())
        return failWith(attemptsOut.errorString());
    if (!questionsFile.isEmpty() && !questionsOut.commit())
        return failWith(questionsOut.errorString());
    flushNotices();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Forgetting

bool SqlHistory::forgetPool(const QString& poolPath)
{
    knownTexts_.clear();
    bool ok = false;
    SqlFailure failure;
    if (ensureOpen() && state_ == State::ReadWrite) {
        QSqlQuery q(db_);
        ok = exec(q, QStringLiteral("BEGIN IMMEDIATE")) && exec(q, MemoryStatesTable) &&
             exec(q, StaleStatesTable) &&
             q.prepare(QStringLiteral("DELETE FROM stale_states WHERE pool_id = "
                                      "(SELECT id FROM pools WHERE path = ?)"));
        if (ok) {
            q.addBindValue(historyPoolPath(poolPath));
            ok = q.exec() && q.prepare(QStringLiteral("DELETE FROM memory_states WHERE pool_id = "
                                                      "(SELECT id FROM pools WHERE path = ?)"));
        }
        if (ok) {
            q.addBindValue(historyPoolPath(poolPath));
            ok = q.exec() && q.prepare(QStringLiteral("DELETE FROM pools WHERE path = ?"));
        }
        if (ok) {
            q.addBindValue(historyPoolPath(poolPath));
            ok = q.exec() && exec(q, QStringLiteral("COMMIT"));
        }
        if (!ok) {
            failure = failureOf(q);
            QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
        }
    }
    act(failure, true);
    flushNotices();
    if (ok)
        events_->historyChanged();
    return ok;
}

bool SqlHistory::forgetAll()
{
    knownTexts_.clear();
    bool ok = false;
    SqlFailure failure;
    if (ensureOpen() && state_ == State::ReadWrite) {
        QSqlQuery q(db_);
        // Children first, so no cascade has to look anything up.
        ok = exec(q, QStringLiteral("BEGIN IMMEDIATE")) && exec(q, MemoryStatesTable) &&
             exec(q, StaleStatesTable) && exec(q, QStringLiteral("DELETE FROM stale_states")) &&
             exec(q, QStringLiteral("DELETE FROM memory_states")) &&
             exec(q, QStringLiteral("DELETE FROM answers")) &&
             exec(q, QStringLiteral("DELETE FROM question_counts")) &&
             exec(q, QStringLiteral("DELETE FROM questions")) &&
             exec(q, QStringLiteral("DELETE FROM attempts")) &&
             exec(q, QStringLiteral("DELETE FROM pools")) && exec(q, QStringLiteral("COMMIT"));
        if (!ok) {
            failure = failureOf(q);
            QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
        }
    }
    act(failure, true);
    flushNotices();
    if (ok)
        events_->historyChanged();
    return ok;
}

// ---------------------------------------------------------------------------------------------
// Scheduling
//
// The review log is the answers table: every question of every attempt is one review at the
// attempt's evaluation time, in the order (evaluation time, attempt, identity, number). The memory
// states are what replaying that log gives, cached per pool and question identity in
// memory_states; schedule_meta names the parameters they were computed with. The cache holds the
// log's days as they are; a review on a day after today (a clock set back) is taken as today's
// only when the states are read, so the cache never depends on the clock.

namespace {

struct StateKey {
    qint64 pool;
    QuestionIdentity identity;
    bool operator==(const StateKey&) const = default;
};

struct StateKeyHash {
    std::size_t operator()(const StateKey& k) const noexcept
    {
        // Unsigned: the mixing product wraps instead of overflowing.
        return std::hash<std::uint64_t>()(std::uint64_t(k.identity) ^ (std::uint64_t(k.pool) * 0x9E3779B97F4A7C15ull));
    }
};

// Numbers as SQL literals; a double in the shortest text that reads back as the same number.
void appendNumber(std::string& out, double v)
{
    std::array<char, 32> buf{};
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    out.append(buf.data(), r.ptr);
    // "2" would be read as an integer; the column's affinity makes it a real again, but say so.
    if (std::string_view(buf.data(), std::size_t(r.ptr - buf.data())).find_first_of(".e") ==
        std::string_view::npos)
        out += ".0";
}

void appendNumber(std::string& out, qint64 v)
{
    std::array<char, 24> buf{};
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    out.append(buf.data(), r.ptr);
}

// Verdict 0 is right; a certainty outside 1 to 3 is "not asked".
fsrs::Grade gradeOfAnswer(int verdict, int certainty)
{
    const Certainty c = certainty >= 1 && certainty <= 3 ? static_cast<Certainty>(certainty) : Certainty::NotAsked;
    return gradeFor(verdict == 0, c);
}

// The learner's day of an evaluation, with the offset the attempt keeps or, for attempts from
// before it was kept, the machine's at that moment.
qint64 dayOf(qint64 evaluatedMs, const QVariant& storedOffset)
{
    const int offset = storedOffset.isNull() ? QDateTime::fromMSecsSinceEpoch(evaluatedMs).offsetFromUtc()
                                             : storedOffset.toInt();
    return fsrs::reviewDay(evaluatedMs, offset);
}

} // namespace

QString SqlHistory::scheduleKey() const
{
    QString key = QStringLiteral("fsrs-6 retention %1 maximum %2 weights")
                      .arg(QString::number(parameters_.desiredRetention, 'g', 17))
                      .arg(parameters_.maximumIntervalDays);
    for (const double w : parameters_.w)
        key += u' ' + QString::number(w, 'g', 17);
    return key;
}

// `valid`: the cache's tables are there and were filled with the parameters in use.
bool SqlHistory::statesValid(QSqlQuery& q, bool* valid)
{
    *valid = false;
    if (!exec(q, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                                "name IN ('memory_states', 'schedule_meta', 'stale_states')")) ||
        !q.next())
        return false;
    const bool tables = q.value(0).toInt() == 3;
    q.finish();
    if (!tables)
        return true;
    if (!exec(q, QStringLiteral("SELECT value FROM schedule_meta WHERE key = 'parameters'")))
        return false;
    *valid = q.next() && q.value(0).toString() == scheduleKey();
    q.finish();
    return !q.lastError().isValid();
}

// The questions marked stale, of one pool (pool 0: of every pool), by pool.
bool SqlHistory::staleStates(QSqlQuery& q, qint64 pool, QHash<qint64, QList<QuestionIdentity>>* out)
{
    out->clear();
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT pool_id, identity FROM stale_states %1")
                       .arg(pool != 0 ? QStringLiteral("WHERE pool_id = ?") : QString())))
        return false;
    if (pool != 0)
        q.addBindValue(pool);
    if (!q.exec())
        return false;
    while (q.next())
        (*out)[q.value(0).toLongLong()] << q.value(1).toLongLong();
    const bool ok = !q.lastError().isValid();
    q.finish();
    return ok;
}

bool SqlHistory::markStale(QSqlQuery& q, qint64 pool, const QList<QuestionIdentity>& identities)
{
    if (identities.isEmpty())
        return true;
    if (!q.prepare(QStringLiteral("INSERT OR IGNORE INTO stale_states(pool_id, identity) "
                                  "SELECT ?, value FROM json_each(CAST(? AS TEXT))")))
        return false;
    q.addBindValue(pool);
    q.addBindValue(identityList(identities));
    return q.exec();
}

bool SqlHistory::replayLog(QSqlQuery& q, qint64 pool, const QList<QuestionIdentity>& identities,
                           std::vector<MemoryRow>* out)
{
    if (!model_)
        model_.emplace(parameters_);
    // Files from before the offsets were kept (read-only ones stay so) take the machine's.
    const QString offset = version_ >= 3 ? QStringLiteral("t.utc_offset") : QStringLiteral("NULL");
    const QString certainty = version_ >= 4 ? QStringLiteral("a.certainty") : QStringLiteral("0");
    QString where;
    if (pool != 0)
        where = identities.isEmpty() ? QStringLiteral("WHERE t.pool_id = ? ")
                                     : QStringLiteral("WHERE t.pool_id = ? AND a.identity IN "
                                                      "(SELECT value FROM json_each(CAST(? AS TEXT))) ");
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT t.pool_id, a.identity, t.evaluated_ms, %1, a.verdict, t.id, %3 "
                                  "FROM attempts t JOIN answers a ON a.attempt_id = t.id %2"
                                  "ORDER BY t.evaluated_ms, t.id, a.identity, a.number")
                       .arg(offset, where, certainty)))
        return false;
    if (pool != 0) {
        q.addBindValue(pool);
        if (!identities.isEmpty())
            q.addBindValue(identityList(identities));
    }
    if (!q.exec())
        return false;
    std::unordered_map<StateKey, MemoryRow, StateKeyHash> states;
    qint64 attempt = 0;
    qint64 day = 0;
    while (q.next()) {
        const qint64 ms = q.value(2).toLongLong();
        const qint64 id = q.value(5).toLongLong();
        if (id != attempt) {
            attempt = id;
            day = dayOf(ms, q.value(3));
        }
        const StateKey key{q.value(0).toLongLong(), q.value(1).toLongLong()};
        const fsrs::Grade grade = gradeOfAnswer(q.value(4).toInt(), q.value(6).toInt());
        auto it = states.find(key);
        std::optional<fsrs::ScheduledState> previous;
        if (it != states.end())
            previous = fsrs::ScheduledState{{it->second.stability, it->second.difficulty},
                                            it->second.lastDay,
                                            it->second.dueDay,
                                            it->second.reviews};
        fsrs::ScheduledState next;
        try {
            next = fsrs::schedule(previous, day, grade, *model_);
        } catch (const fsrs::InvalidInput&) {
            continue; // a day no clock gives: the review is left out
        }
        if (it == states.end())
            it = states.emplace(key, MemoryRow{key.pool, key.identity, 0, 0, 0, 0, 0, 0}).first;
        it->second.stability = next.memory.stability;
        it->second.difficulty = next.memory.difficulty;
        it->second.lastDay = next.lastReviewDay;
        it->second.dueDay = next.dueDay;
        it->second.reviews = next.reviews;
        it->second.lastMs = ms;
    }
    if (q.lastError().isValid())
        return false;
    q.finish();
    out->clear();
    out->reserve(states.size());
    for (const auto& [key, row] : states)
        out->push_back(row);
    std::sort(out->begin(), out->end(), [](const MemoryRow& a, const MemoryRow& b) {
        return a.pool != b.pool ? a.pool < b.pool : a.identity < b.identity;
    });
    return true;
}

// The values are written into the statement's text, many rows at a time: the driver spends several
// times SQLite's own work on every bound value. They are our numbers, so nothing needs quoting.
bool SqlHistory::writeStates(QSqlQuery& q, const std::vector<MemoryRow>& rows)
{
    constexpr std::size_t chunk = 500;
    std::string sql;
    for (std::size_t i = 0; i < rows.size(); i += chunk) {
        sql = "INSERT OR REPLACE INTO memory_states(pool_id, identity, stability, difficulty, last_day, "
              "due_day, "
              "reviews, last_ms) VALUES";
        const std::size_t end = std::min(rows.size(), i + chunk);
        for (std::size_t k = i; k < end; ++k) {
            const MemoryRow& r = rows[k];
            sql += k == i ? "(" : ",(";
            appendNumber(sql, r.pool);
            sql += ',';
            appendNumber(sql, r.identity);
            sql += ',';
            appendNumber(sql, r.stability);
            sql += ',';
            appendNumber(sql, r.difficulty);
            sql += ',';
            appendNumber(sql, r.lastDay);
            sql += ',';
            appendNumber(sql, r.dueDay);
            sql += ',';
            appendNumber(sql, qint64(r.reviews));
            sql += ',';
            appendNumber(sql, r.lastMs);
            sql += ')';
        }
        if (!q.exec(QString::fromLatin1(sql)))
            return false;
    }
    return true;
}

bool SqlHistory::rebuildStates(QSqlQuery& q, qint64 pool, const QList<QuestionIdentity>& identities)
{
    if (pool != 0 && identities.isEmpty())
        return true;
    std::vector<MemoryRow> rows;
    if (!exec(q, MemoryStatesTable) || !exec(q, ScheduleMetaTable) || !exec(q, StaleStatesTable) ||
        !replayLog(q, pool, identities, &rows))
        return false;
    if (pool == 0) {
        if (!exec(q, QStringLiteral("DELETE FROM memory_states")) ||
            !exec(q, QStringLiteral("DELETE FROM stale_states")))
            return false;
    } else {
        for (const QString& table : {QStringLiteral("memory_states"), QStringLiteral("stale_states")}) {
            if (!q.prepare(QStringLiteral("DELETE FROM %1 WHERE pool_id = ? AND identity IN "
                                          "(SELECT value FROM json_each(CAST(? AS TEXT)))")
                               .arg(table)))
                return false;
            q.addBindValue(pool);
            q.addBindValue(identityList(identities));
            if (!q.exec())
                return false;
        }
    }
    if (!writeStates(q, rows))
        return false;
    if (pool != 0)
        return true;
    if (!q.prepare(
            QStringLiteral("INSERT OR REPLACE INTO schedule_meta(key, value) VALUES('parameters', ?)")))
        return false;
    q.addBindValue(scheduleKey());
    return q.exec();
}

// Inside the recording's transaction, after the attempt's answers are in. An attempt that is the
// newest review of each of its questions moves their states on; anything else (the same test
// evaluated again, an evaluation older than a question's last review) marks them stale, to be
// replayed from the log when they are next read.
bool SqlHistory::scheduleAttempt(QSqlQuery& q, qint64 pool, const EvaluationSnapshot& s,
                                 const std::vector<QuestionIdentity>& identities, bool replaced,
                                 const QList<QuestionIdentity>& before)
{
    bool valid = false;
    if (!statesValid(q, &valid))
        return false;
    if (!valid)
        return rebuildStates(q, 0, {});
    struct Review {
        QuestionIdentity identity;
        int number;
        fsrs::Grade grade;
    };
    std::vector<Review> reviews;
    reviews.reserve(s.questions.size());
    for (std::size_t i = 0; i < s.questions.size(); ++i)
        reviews.push_back({identities[i], s.questions[i].number,
                           gradeFor(s.questions[i].verdict == Verdict::Right, s.questions[i].certainty)});
    // The order in which the log replays one attempt's answers.
    std::sort(reviews.begin(), reviews.end(), [](const Review& a, const Review& b) {
        return a.identity != b.identity ? a.identity < b.identity : a.number < b.number;
    });
    QList<QuestionIdentity> ids;
    for (std::size_t i = 0; i < reviews.size(); ++i) {
        if (i == 0 || reviews[i].identity != reviews[i - 1].identity)
            ids << reviews[i].identity;
    }
    if (replaced) {
        QList<QuestionIdentity> affected = before;
        affected += ids;
        return markStale(q, pool, affected);
    }
    // The states of the attempt's questions, and which are stale: those stay so, their states are
    // not what the log says.
    QSet<QuestionIdentity> stale;
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral(
            "SELECT j.value, m.identity IS NOT NULL, s.identity IS NOT NULL, m.stability, m.difficulty, "
            "m.last_day, m.due_day, m.reviews, m.last_ms FROM json_each(CAST(? AS TEXT)) j "
            "LEFT JOIN memory_states m ON m.pool_id = ? AND m.identity = j.value "
            "LEFT JOIN stale_states s ON s.pool_id = ? AND s.identity = j.value")))
        return false;
    q.addBindValue(identityList(ids));
    q.addBindValue(pool);
    q.addBindValue(pool);
    if (!q.exec())
        return false;
    QHash<QuestionIdentity, MemoryRow> known;
    known.reserve(ids.size());
    while (q.next()) {
        const QuestionIdentity identity = q.value(0).toLongLong();
        if (q.value(2).toInt() != 0)
            stale.insert(identity);
        if (q.value(1).toInt() == 0)
            continue;
        MemoryRow r;
        r.pool = pool;
        r.identity = identity;
        r.stability = q.value(3).toDouble();
        r.difficulty = q.value(4).toDouble();
        r.lastDay = q.value(5).toLongLong();
        r.dueDay = q.value(6).toLongLong();
        r.reviews = q.value(7).toInt();
        r.lastMs = q.value(8).toLongLong();
        known.insert(r.identity, r);
    }
    if (q.lastError().isValid())
        return false;
    q.finish();

    if (!model_)
        model_.emplace(parameters_);
    const qint64 day =
        fsrs::reviewDay(s.evaluatedAtMs, QDateTime::fromMSecsSinceEpoch(s.evaluatedAtMs).offsetFromUtc());
    std::vector<MemoryRow> rows;
    rows.reserve(ids.size());
    QList<QuestionIdentity> replay;
    for (std::size_t i = 0; i < reviews.size();) {
        const QuestionIdentity identity = reviews[i].identity;
        std::size_t end = i;
        while (end < reviews.size() && reviews[end].identity == identity)
            ++end;
        const auto it = known.constFind(identity);
        std::optional<fsrs::ScheduledState> state;
        if (it != known.cend())
            state =
                fsrs::ScheduledState{{it->stability, it->difficulty}, it->lastDay, it->dueDay, it->reviews};
        bool ok = !stale.contains(identity) && (it == known.cend() || it->lastMs <= s.evaluatedAtMs);
        for (std::size_t k = i; ok && k < end; ++k) {
            try {
                state = fsrs::schedule(state, day, reviews[k].grade, *model_);
            } catch (const fsrs::InvalidInput&) {
                ok = false; // a state no replay gives: made again from the log
            }
        }
        if (ok)
            rows.push_back({pool, identity, state->memory.stability, state->memory.difficulty,
                            state->lastReviewDay, state->dueDay, state->reviews, s.evaluatedAtMs});
        else
            replay << identity;
        i = end;
    }
    return writeStates(q, rows) && markStale(q, pool, replay);
}

qint64 SqlHistory::poolId(const QString& poolPath, SqlFailure* failure)
{
    QSqlQuery q(db_);
    if (!q.prepare(QStringLiteral("SELECT id FROM pools WHERE path = ?"))) {
        *failure = failureOf(q);
        return 0;
    }
    q.addBindValue(historyPoolPath(poolPath));
    if (!q.exec()) {
        *failure = failureOf(q);
        return 0;
    }
    return q.next() ? q.value(0).toLongLong() : 0;
}

bool SqlHistory::currentStates(qint64 pool, std::vector<MemoryRow>* out, SqlFailure* failure, QString* why)
{
    out->clear();
    if (!ensureOpen()) {
        *why = HistoryTexts::tr("The history cannot be read.");
        return false;
    }
    // A newer version may keep its states otherwise: nothing is scheduled from its file.
    if (version_ > HistorySchemaVersion) {
        *why = problem_;
        return false;
    }
    for (const QString& table :
         {QStringLiteral("attempts"), QStringLiteral("answers"), QStringLiteral("pools")}) {
        if (missingTables_.contains(table)) {
            *why = HistoryTexts::tr("The history cannot be read: its table %1 is missing.").arg(table);
            return false;
        }
    }
    auto fail = [&](const QSqlQuery& bad) {
        *failure = failureOf(bad);
        *why = HistoryTexts::tr("The history cannot be read (%1).").arg(failure->why);
        out->clear();
        return false;
    };
    QSqlQuery q(db_);
    bool valid = false;
    QHash<qint64, QList<QuestionIdentity>> stale;
    if (version_ >= 3 && (!statesValid(q, &valid) || (valid && !staleStates(q, pool, &stale))))
        return fail(q);
    if (!stale.isEmpty())
        valid = false;
    if (!valid && state_ == State::ReadWrite) {
        // Rebuilt under the write lock; another copy may have done it meanwhile.
        const auto rebuild = [&] {
            if (!statesValid(q, &valid))
                return false;
            if (!valid)
                return rebuildStates(q, 0, {});
            if (!staleStates(q, 0, &stale))
                return false;
            for (auto it = stale.cbegin(); it != stale.cend(); ++it) {
                if (!rebuildStates(q, it.key(), it.value()))
                    return false;
            }
            return true;
        };
        bool ok =
            exec(q, QStringLiteral("BEGIN IMMEDIATE")) && rebuild() && exec(q, QStringLiteral("COMMIT"));
        if (!ok) {
            const SqlFailure f = failureOf(q);
            QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
            if (f.kind == Failure::Damaged)
                return fail(q);
            valid = false; // cannot be written now: replayed in memory below
        } else {
            valid = true;
        }
    }
    if (!valid)
        return replayLog(q, pool, {}, out) || fail(q);
    q.setForwardOnly(true);
    const QString sql =
        QStringLiteral("SELECT pool_id, identity, stability, difficulty, last_day, due_day, reviews, "
                       "last_ms FROM memory_states %1ORDER BY pool_id, identity");
    if (!q.prepare(sql.arg(pool != 0 ? QStringLiteral("WHERE pool_id = ? ") : QString())))
        return fail(q);
    if (pool != 0)
        q.addBindValue(pool);
    if (!q.exec())
        return fail(q);
    while (q.next()) {
        out->push_back({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toDouble(),
                        q.value(3).toDouble(), q.value(4).toLongLong(), q.value(5).toLongLong(),
                        q.value(6).toInt(), q.value(7).toLongLong()});
    }
    if (q.lastError().isValid())
        return fail(q);
    return true;
}

// Each state as of `today`. A last review after today (the clock was set back since) counts as
// today's, its interval kept.
std::vector<SqlHistory::DueRow> SqlHistory::dueRows(std::span<const MemoryRow> rows, qint64 today) const
{
    std::vector<DueRow> out;
    out.reserve(rows.size());
    for (const MemoryRow& r : rows) {
        const qint64 last = std::min(r.lastDay, today);
        const qint64 due = r.dueDay - (r.lastDay - last);
        try {
            out.push_back({r.identity, due,
                           model_->retrievability(double(fsrs::elapsedDays(last, today)), r.stability)});
        } catch (const fsrs::InvalidInput&) {
            out.push_back({r.identity, due, 0.0}); // a stability no replay gives: taken as forgotten
        }
    }
    return out;
}

// Read again only when the file's size or time stamp changed.
const SqlHistory::PoolFile& SqlHistory::poolFile(const QString& path)
{
    const QFileInfo info(path);
    const qint64 size = info.exists() ? info.size() : -1;
    const qint64 modified = info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0;
    auto it = poolFiles_.find(path);
    if (it != poolFiles_.end() && it->size == size && it->modifiedMs == modified)
        return it->file;
    PoolFile file;
    file.missing = !info.exists();
    if (!file.missing) {
        auto s = std::make_unique<PoolState>();
        ResetPool(*s);
        s->QuestionCount = 0;
        const LoadResult loaded = LoadQuestionFile(*s, path.toStdString());
        file.readable = loaded.ok() && !s->Enciphered;
        if (file.readable) {
            QCryptographicHash hasher(QCryptographicHash::Sha256);
            for (int k = 1; s->isLoadedQuestion(k); ++k)
                file.identities << historyQuestionIdentity(hasher, s->Questions[k]);
        }
    }
    it = poolFiles_.insert(path, {size, modified, std::move(file)});
    return it->file;
}

void SqlHistory::setDesiredRetention(double retention)
{
    if (!std::isfinite(retention))
        return;
    retention = std::clamp(retention, 0.70, 0.99);
    if (retention == parameters_.desiredRetention)
        return;
    parameters_.desiredRetention = retention;
    model_.reset();
}

std::vector<DueSummary> SqlHistory::dueSummaries(qint64 nowMs, int utcOffsetSeconds, QString* error)
{
    std::vector<DueSummary> out;
    SqlFailure failure;
    QString why;
    std::vector<MemoryRow> rows;
    if (!currentStates(0, &rows, &failure, &why)) {
        if (error)
            *error = why;
        act(failure, false);
        flushNotices();
        return out;
    }
    // Paths and the title of each pool's latest attempt.
    QHash<qint64, std::pair<QString, QString>> pools;
    {
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        if (exec(q,
                 QStringLiteral("SELECT p.id, p.path, coalesce((SELECT t.pool_title FROM attempts t WHERE "
                                "t.pool_id = p.id ORDER BY t.evaluated_ms DESC, t.id DESC LIMIT 1), p.title) "
                                "FROM pools p"))) {
            while (q.next())
                pools.insert(q.value(0).toLongLong(), {q.value(1).toString(), q.value(2).toString()});
        }
        if (q.lastError().isValid()) {
            failure = failureOf(q);
            if (error)
                *error = HistoryTexts::tr("The history cannot be read (%1).").arg(failure.why);
            q = QSqlQuery();
            act(failure, false);
            flushNotices();
            return out;
        }
    }
    if (!model_)
        model_.emplace(parameters_);
    const qint64 today = fsrs::reviewDay(nowMs, utcOffsetSeconds);
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t end = i;
        while (end < rows.size() && rows[end].pool == rows[i].pool)
            ++end;
        const auto poolIt = pools.constFind(rows[i].pool);
        if (poolIt == pools.cend()) {
            i = end;
            continue;
        }
        DueSummary d;
        d.poolPath = poolIt->first;
        d.poolTitle = poolIt->second;
        const PoolFile& file = poolFile(d.poolPath);
        d.fileMissing = file.missing;
        QSet<QuestionIdentity> inFile;
        if (file.readable)
            inFile = QSet<QuestionIdentity>(file.identities.cbegin(), file.identities.cend());
        QSet<QuestionIdentity> scheduled;
        scheduled.reserve(qsizetype(end - i));
        double recall = 0;
        const std::span<const MemoryRow> group(rows.data() + i, end - i);
        for (const DueRow& r : dueRows(group, today)) {
            scheduled.insert(r.identity);
            // Questions edited out of a pool that can be read are no longer practised.
            if (file.readable && !inFile.contains(r.identity))
                continue;
            ++d.scheduled;
            recall += r.recall;
            if (r.dueDay <= today)
                ++d.dueNow;
            else if (r.dueDay <= today + 7)
                ++d.dueNext7;
        }
        for (const QuestionIdentity id : file.identities)
            d.newCount += scheduled.contains(id) ? 0 : 1;
        if (d.scheduled > 0)
            d.meanRecall = recall / d.scheduled;
        out.push_back(std::move(d));
        i = end;
    }
    std::sort(out.begin(), out.end(), [](const DueSummary& a, const DueSummary& b) {
        const int c = QString::localeAwareCompare(a.poolTitle, b.poolTitle);
        return c != 0 ? c < 0 : a.poolPath < b.poolPath;
    });
    flushNotices();
    return out;
}

QList<int> SqlHistory::dueQuestions(const QString& poolPath, const QList<QuestionIdentity>& currentIdentities,
                                    qint64 nowMs, int utcOffsetSeconds, int n)
{
    QList<int> out;
    SqlFailure failure;
    QString why;
    std::vector<MemoryRow> rows;
    const qint64 pool = ensureOpen() ? poolId(poolPath, &failure) : 0;
    if (pool != 0 && !currentStates(pool, &rows, &failure, &why)) {
        act(failure, false);
        flushNotices();
        return out;
    }
    if (failure.kind != Failure::None) {
        act(failure, false);
        flushNotices();
        return out;
    }
    if (!model_)
        model_.emplace(parameters_);
    const qint64 today = fsrs::reviewDay(nowMs, utcOffsetSeconds);
    QHash<QuestionIdentity, DueRow> states;
    states.reserve(qsizetype(rows.size()));
    for (const DueRow& r : dueRows(rows, today))
        states.insert(r.identity, r);
    struct Pick {
        double recall;
        int number;
    };
    std::vector<Pick> due;
    for (int i = 0; i < currentIdentities.size(); ++i) {
        const auto it = states.constFind(currentIdentities[i]);
        if (it != states.cend() && it->dueDay <= today)
            due.push_back({it->recall, i + 1});
    }
    std::stable_sort(due.begin(), due.end(),
                     [](const Pick& a, const Pick& b) { return a.recall < b.recall; });
    for (const Pick& p : due) {
        if (out.size() >= n)
            break;
        out << p.number;
    }
    for (int i = 0; i < currentIdentities.size() && out.size() < n; ++i) {
        if (!states.contains(currentIdentities[i]))
            out << i + 1;
    }
    flushNotices();
    return out;
}

std::vector<int> SqlHistory::dueForecast(const QString& poolPath, qint64 nowMs, int utcOffsetSeconds,
                                         int days)
{
    std::vector<int> out(std::size_t(std::max(days, 0)), 0);
    SqlFailure failure;
    QString why;
    std::vector<MemoryRow> rows;
    const qint64 pool = poolPath.isEmpty() || !ensureOpen() ? 0 : poolId(poolPath, &failure);
    if (failure.kind != Failure::None || (!poolPath.isEmpty() && pool == 0) ||
        !currentStates(pool, &rows, &failure, &why) || out.empty()) {
        act(failure, false);
        flushNotices();
        return out;
    }
    QHash<qint64, QString> paths;
    {
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        if (exec(q, QStringLiteral("SELECT id, path FROM pools"))) {
            while (q.next())
                paths.insert(q.value(0).toLongLong(), q.value(1).toString());
        }
    }
    if (!model_)
        model_.emplace(parameters_);
    const qint64 today = fsrs::reviewDay(nowMs, utcOffsetSeconds);
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t end = i;
        while (end < rows.size() && rows[end].pool == rows[i].pool)
            ++end;
        // As in the summaries: what was edited out of a pool that can be read is not counted.
        const PoolFile& file = poolFile(paths.value(rows[i].pool));
        const QSet<QuestionIdentity> inFile(file.identities.cbegin(), file.identities.cend());
        const std::span<const MemoryRow> group(rows.data() + i, end - i);
        for (const DueRow& r : dueRows(group, today)) {
            if (file.readable && !inFile.contains(r.identity))
                continue;
            const qint64 d = std::max<qint64>(r.dueDay - today, 0);
            if (d < qint64(out.size()))
                ++out[std::size_t(d)];
        }
        i = end;
    }
    flushNotices();
    return out;
}
