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
#include <array>
#include <atomic>
#include <string>
#include <string_view>

#include "files/savefile.h"
#include "history/csv.h"
#include "history/historykeys.h"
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

using Migration = bool (*)(QSqlQuery&);
constexpr std::array<Migration, HistorySchemaVersion> Migrations{&migrateTo1, &migrateTo2};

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
                               id != 0 ? id : pool};
    if (id != 0) {
        if (!run(QStringLiteral(
                     "UPDATE attempts SET pool_title = ?, pool_sha256 = ?, kind = ?, started_ms = ?, "
                     "evaluated_ms = ?, limit_minutes = ?, testing_mode = ?, random_order = ?, "
                     "show_interim = ?, question_count = ?, right_count = ?, percent = ?, "
                     "result_text = ? WHERE id = ?"),
                 attempt))
            return abort(q);
    } else {
        if (!run(QStringLiteral(
                     "INSERT INTO attempts(pool_title, pool_sha256, kind, started_ms, evaluated_ms, "
                     "limit_minutes, testing_mode, random_order, show_interim, question_count, "
                     "right_count, percent, result_text, pool_id) "
                     "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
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
                 "INSERT INTO answers(attempt_id, number, pool_number, identity, verdict, flagged, chosen) "
                 "SELECT ?, v ->> 0, v ->> 1, v ->> 2, v ->> 3, v ->> 4, v ->> 5 FROM r"),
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
    if (!exec(q, QStringLiteral("COMMIT")))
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
                "t.right_count, t.percent, t.result_text FROM attempts t %2")
                .arg(pools ? QStringLiteral("p.path") : QStringLiteral("''"),
                     pools ? QStringLiteral("JOIN pools p ON p.id = t.pool_id ") : QString());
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
        ok = exec(q, QStringLiteral("BEGIN IMMEDIATE")) &&
             q.prepare(QStringLiteral("DELETE FROM pools WHERE path = ?"));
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
        ok = exec(q, QStringLiteral("BEGIN IMMEDIATE")) && exec(q, QStringLiteral("DELETE FROM answers")) &&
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

// The scheduler's calls: not yet backed by memory states.
void SqlHistory::setDesiredRetention(double) {}

std::vector<DueSummary> SqlHistory::dueSummaries(qint64, int, QString*)
{
    return {};
}

QList<int> SqlHistory::dueQuestions(const QString&, const QList<QuestionIdentity>&, qint64, int, int)
{
    return {};
}

std::vector<int> SqlHistory::dueForecast(const QString&, qint64, int, int days)
{
    return std::vector<int>(std::size_t(std::max(days, 0)), 0);
}
