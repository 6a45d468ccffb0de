// SPDX-License-Identifier: MIT
// The attempt history's SQLite store: the only code of the program that uses Qt Sql. It lives in
// the plugin brimlow_history, loaded when the history is first used.
#pragma once

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

#include "history/historybackend.h"

class QSqlQuery;

class SqlHistory final : public HistoryBackend {
public:
    SqlHistory(const QString& path, HistoryEvents* events);
    ~SqlHistory() override;

    qint64 record(const brimlow::EvaluationSnapshot& snapshot, qint64 attemptKey) override;
    std::vector<AttemptRow> attempts(const QString& poolPath, int limit, int offset, QString* error) override;
    std::vector<AnswerRow> answers(const QString& poolPath, QString* error) override;
    std::vector<ProgressPoint> progress(const QString& poolPath) override;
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
