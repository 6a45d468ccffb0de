// SPDX-License-Identifier: MIT
// The attempt history's SQLite store: the only code of the program that uses Qt Sql. It lives in
// the plugin brimlow_history, loaded when the history is first used.
#pragma once

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>
#include <span>
#include <vector>

#include "history/historybackend.h"
#include "learning/fsrs.h"

class QSqlQuery;

class SqlHistory final : public HistoryBackend {
public:
    SqlHistory(const QString& path, HistoryEvents* events);
    ~SqlHistory() override;

    qint64 record(const brimlow::EvaluationSnapshot& snapshot, qint64 attemptKey) override;
    std::vector<AttemptRow> attempts(const QString& poolPath, int limit, int offset, QString* error) override;
    std::vector<AnswerRow> answers(const QString& poolPath, QString* error) override;
    std::vector<ProgressPoint> progress(const QString& poolPath) override;
    std::vector<CalibrationRow> calibration(const QString& poolPath, int n) override;
    std::vector<QuestionStats> hardest(const QString& poolPath) override;
    QList<int> weakest(const QString& poolPath, const QList<QuestionIdentity>& currentIdentities,
                       int n) override;
    bool exportCsv(const QString& attemptsFile, const QString& questionsFile, const QString& poolPath,
                   QString* error) override;
    bool forgetPool(const QString& poolPath) override;
    bool forgetAll() override;
    bool canRecord() override;
    void setDesiredRetention(double retention) override;
    std::vector<DueSummary> dueSummaries(qint64 nowMs, int utcOffsetSeconds, QString* error) override;
    QList<int> dueQuestions(const QString& poolPath, const QList<QuestionIdentity>& currentIdentities, qint64 nowMs,
                            int utcOffsetSeconds, int n) override;
    std::vector<int> dueForecast(const QString& poolPath, qint64 nowMs, int utcOffsetSeconds, int days) override;
    QString problem() const override;

private:
    HistoryEvents* events_;
    enum class State { Closed, ReadWrite, ReadOnly, Unusable };
    enum class Failure { None, Damaged, CannotWrite };
    struct SqlFailure {
        Failure kind = Failure::None;
        QString why;
    };

    bool ensureOpen();
    bool openFile(bool readOnly, bool immutable = false);
    void closeFile();
    bool prepareSchema();
    // Opens the file for reading only, after it could not be written for `why`.
    bool openReadOnly(const QString& why);
    // True when the file lacks a table its version has; the user is told what cannot be shown.
    bool findMissingTables(int version);
    bool hasColumn(const QString& table, const QString& column);
    bool moveAside();
    static SqlFailure failureOf(const QSqlQuery& q);
    bool act(const SqlFailure& failure, bool writing);
    void noteCannotWrite(const QString& why);
    void flushNotices();
    QString poolFileSha256(const QString& path);
    qint64 writeAttempt(const brimlow::EvaluationSnapshot& snapshot, qint64 attemptKey, SqlFailure* failure);

    // The scheduler's memory states: a cache of the review log (see sqlhistory.cpp).
    struct MemoryRow {
        qint64 pool = 0;
        QuestionIdentity identity = 0;
        double stability = 0;
        double difficulty = 0;
        qint64 lastDay = 0;
        qint64 dueDay = 0;
        int reviews = 0;
        qint64 lastMs = 0; // the evaluation time of the newest review in the state
    };
    // What the scheduler reads, as of one learner's day.
    struct DueRow {
        QuestionIdentity identity;
        qint64 dueDay;
        double recall;
    };
    // The pool file as it is now: its question identities in order.
    struct PoolFile {
        bool missing = false;
        bool readable = false;
        QList<QuestionIdentity> identities;
    };
    QString scheduleKey() const;
    bool statesValid(QSqlQuery& q, bool* valid);
    // Rebuilds the states of every pool (pool 0), or of these identities of one pool, from the log,
    // inside the caller's transaction.
    bool rebuildStates(QSqlQuery& q, qint64 pool, const QList<QuestionIdentity>& identities);
    bool staleStates(QSqlQuery& q, qint64 pool, QHash<qint64, QList<QuestionIdentity>>* out);
    bool markStale(QSqlQuery& q, qint64 pool, const QList<QuestionIdentity>& identities);
    bool replayLog(QSqlQuery& q, qint64 pool, const QList<QuestionIdentity>& identities,
                   std::vector<MemoryRow>* out);
    bool writeStates(QSqlQuery& q, const std::vector<MemoryRow>& rows);
    bool scheduleAttempt(QSqlQuery& q, qint64 pool, const brimlow::EvaluationSnapshot& s,
                         const std::vector<QuestionIdentity>& identities, bool replaced,
                         const QList<QuestionIdentity>& before);
    // The states of one pool (pool 0: every pool) valid for the current parameters: read from the
    // cache, which is rebuilt first when it is stale and the file can be written; replayed in
    // memory when it cannot. False with `failure` set when the history cannot be read.
    bool currentStates(qint64 pool, std::vector<MemoryRow>* out, SqlFailure* failure, QString* why);
    std::vector<DueRow> dueRows(std::span<const MemoryRow> rows, qint64 today) const;
    const PoolFile& poolFile(const QString& path);
    qint64 poolId(const QString& poolPath, SqlFailure* failure);

    brimlow::fsrs::Parameters parameters_ = brimlow::fsrs::Parameters::defaults();
    std::optional<brimlow::fsrs::Model> model_;
    int version_ = 0; // the schema version of the open file
    struct PoolFileCache {
        qint64 size;
        qint64 modifiedMs;
        PoolFile file;
    };
    QHash<QString, PoolFileCache> poolFiles_;

    QString path_;
    QString connection_;
    QSqlDatabase db_;
    State state_ = State::Closed;
    bool warnedCannotWrite_ = false;
    // What of the file cannot be read or written now, as the user is told; empty when all is well.
    QString problem_;
    QStringList missingTables_;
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
