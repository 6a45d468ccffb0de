// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <cstdint>
#include <vector>

#include "pool/evaluation.h"

class QSqlQuery;

// A question's identity in the history: see HistoryDb::questionIdentity.
using QuestionIdentity = qint64;

// One recorded evaluation.
struct AttemptRow {
    qint64 id = 0;
    QString poolPath;
    QString poolTitle;  // the title when the attempt was recorded
    QString poolSha256; // hex of the pool file's bytes then; empty when the file could not be read
    brimlow::PoolKind kind = brimlow::PoolKind::Whole;
    qint64 startedAtMs = 0; // UTC milliseconds since the epoch
    qint64 evaluatedAtMs = 0;
    int limitMinutes = 0;
    bool testingMode = false;
    bool randomOrder = false;
    bool showInterim = false;
    int questionCount = 0;
    int right = 0;
    double percent = 0;
    QString resultText;
};

struct ProgressPoint {
    qint64 evaluatedAtMs = 0;
    double percent = 0;
    brimlow::PoolKind kind = brimlow::PoolKind::Whole;
};

// A question of one pool with its counts over every recorded attempt of that pool.
struct QuestionStats {
    QuestionIdentity identity = 0;
    QString text;         // the question lines, joined with "\n"
    QString firstLine;    // the first non-blank line of text
    QString rightLetters; // "AC"
    int asked = 0;
    int missed = 0;        // wrong or not answered
    qint64 lastMissMs = 0; // 0: never missed
    double missRate() const { return asked > 0 ? double(missed) / asked : 0; }
};

// Something the user must be told once; the text is ready to show.
struct HistoryNotice {
    enum class Kind {
        MovedAside,  // the file was no SQLite database or damaged; a fresh one was started
        NewerSchema, // written by a newer version: shown, but nothing is recorded into it
        CannotWrite, // the folder or the disk refuses writes: this run records nothing
    };
    Kind kind;
    QString text;
};

// The learner's attempt history in an SQLite file. Nothing touches the file before the first call
// that needs it. Problems never throw and never block: calls that cannot work return empty results
// (or 0) and each problem is reported once through the notice signal. Use one instance per program
// run, on the GUI thread.
class HistoryDb : public QObject {
    Q_OBJECT
public:
    static constexpr int SchemaVersion = 2;

    // `path` empty: history.sqlite in the application's data folder.
    explicit HistoryDb(const QString& path = {}, QObject* parent = nullptr);
    ~HistoryDb() override;

    QString path() const { return path_; }

    // Records an evaluation and returns its attempt id, or 0 when nothing was recorded. Pass the id
    // returned for the same test (no Start or Open since) as `attemptKey` to replace that attempt
    // instead of adding one. Reads the pool file to hash it.
    qint64 record(const brimlow::EvaluationSnapshot& snapshot, qint64 attemptKey = 0);

    // Attempts of the pool file at `poolPath` (every pool when empty), newest first: `limit` of
    // them (all when negative) after the first `offset`.
    std::vector<AttemptRow> attempts(const QString& poolPath = {}, int limit = -1, int offset = 0);
    // The percentage of each attempt of that pool, oldest first.
    std::vector<ProgressPoint> progress(const QString& poolPath);
    // Questions of that pool asked at least once, highest miss rate first; equal rates: the most
    // recent miss first.
    std::vector<QuestionStats> hardest(const QString& poolPath);
    // Up to `n` question numbers (1-based, into `currentIdentities`) of the pool as it is now, with
    // the highest miss rates; questions never missed are left out. Identities that are no longer in
    // the pool are passed over.
    QList<int> weakest(const QString& poolPath, const QList<QuestionIdentity>& currentIdentities, int n);

    // Writes the attempts (of `poolPath`, or all when empty) and, when `questionsFile` is not empty,
    // one row per question of those attempts, as RFC 4180 CSV in UTF-8. False with `error` set when a
    // file cannot be written; neither file is left half written.
    bool exportCsv(const QString& attemptsFile, const QString& questionsFile, const QString& poolPath,
                   QString* error = nullptr);

    // Deletes the attempts of one pool, or of every pool. False when nothing could be deleted.
    bool forgetPool(const QString& poolPath);
    bool forgetAll();

    // False when the database is of a newer version or cannot be written this run.
    bool canRecord();

    // A question's identity: a hash of its lines and right marks, so it survives edits elsewhere
    // in the pool file and any reordering.
    static QuestionIdentity questionIdentity(const brimlow::dbrec& q);
    // The identities of questions 1 to QuestionCount, in order.
    static QList<QuestionIdentity> poolIdentities(const brimlow::PoolState& s);
    // Absolute, cleaned form in which pool paths are stored and looked up.
    static QString normalPoolPath(const QString& path);

signals:
    void notice(const HistoryNotice& notice);
    // Attempts were recorded or forgotten.
    void changed();

private:
    enum class State { Closed, ReadWrite, ReadOnly, Unusable };
    enum class Failure { None, Damaged, CannotWrite };
    struct SqlFailure {
        Failure kind = Failure::None;
        QString why;
    };

    bool ensureOpen();
    bool openFile(bool readOnly);
    void closeFile();
    bool prepareSchema();
    bool moveAside();
    static SqlFailure failureOf(const QSqlQuery& q);
    bool act(const SqlFailure& failure, bool writing);
    void noteCannotWrite(const QString& why);
    void flushNotices();
    QString poolFileSha256(const QString& path);
    qint64 writeAttempt(const brimlow::EvaluationSnapshot& snapshot, qint64 attemptKey, SqlFailure* failure);

    QString path_;
    QString connection_;
    QSqlDatabase db_;
    State state_ = State::Closed;
    bool warnedCannotWrite_ = false;
    // Questions whose texts the file holds, by pool id; valid while data_version stays the same.
    QHash<qint64, QSet<QuestionIdentity>> knownTexts_;
    qint64 knownVersion_ = -1;
    struct FileHash {
        qint64 size;
        qint64 modifiedMs;
        QString sha256;
    };
    QHash<QString, FileHash> fileHashes_;
    std::vector<HistoryNotice> pending_;
};

Q_DECLARE_METATYPE(HistoryNotice)
