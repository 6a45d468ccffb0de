// SPDX-License-Identifier: MIT
// The seam between HistoryDb and its SQLite store in the plugin brimlow_history (store/), so that
// Qt Sql is loaded only when the history is first used, never at a start of the program.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "history/historytypes.h"

// What the store tells its owner.
class HistoryEvents {
public:
    virtual ~HistoryEvents() = default;
    virtual void historyNotice(const HistoryNotice& notice) = 0;
    // Attempts were recorded or forgotten.
    virtual void historyChanged() = 0;
};

// HistoryDb's calls, as the store answers them (see historydb.h).
class HistoryBackend {
public:
    virtual ~HistoryBackend() = default;
    virtual qint64 record(const brimlow::EvaluationSnapshot& snapshot, qint64 attemptKey) = 0;
    virtual std::vector<AttemptRow> attempts(const QString& poolPath, int limit, int offset,
                                             QString* error) = 0;
    virtual std::vector<AnswerRow> answers(const QString& poolPath, QString* error) = 0;
    virtual std::vector<ProgressPoint> progress(const QString& poolPath) = 0;
    // The last `n` attempts of the pool that asked how sure the learner was, oldest first.
    virtual std::vector<CalibrationRow> calibration(const QString& poolPath, int n) = 0;
    virtual std::vector<QuestionStats> hardest(const QString& poolPath) = 0;
    virtual QList<int> weakest(const QString& poolPath, const QList<QuestionIdentity>& currentIdentities,
                               int n) = 0;
    virtual bool exportCsv(const QString& attemptsFile, const QString& questionsFile, const QString& poolPath,
                           QString* error) = 0;
    virtual bool forgetPool(const QString& poolPath) = 0;
    virtual bool forgetAll() = 0;
    virtual bool canRecord() = 0;

    // The scheduler (see historydb.h for what each returns). `today` is the learner's day now
    // (fsrs::reviewDay of the clock), `nowMs` the clock in UTC milliseconds.
    virtual void setDesiredRetention(double retention) = 0;
    virtual std::vector<DueSummary> dueSummaries(qint64 nowMs, int utcOffsetSeconds, QString* error) = 0;
    virtual QList<int> dueQuestions(const QString& poolPath, const QList<QuestionIdentity>& currentIdentities,
                                    qint64 nowMs, int utcOffsetSeconds, int n) = 0;
    virtual std::vector<int> dueForecast(const QString& poolPath, qint64 nowMs, int utcOffsetSeconds,
                                         int days) = 0;
    // What of the file cannot be shown or recorded, for the window's note; empty when all is well.
    virtual QString problem() const = 0;
};

// What the history plugin offers: the store of the file at `path`.
class HistoryStorePlugin {
public:
    virtual ~HistoryStorePlugin() = default;
    virtual std::unique_ptr<HistoryBackend> openStore(const QString& path, HistoryEvents* events) = 0;
};

// The revision goes up whenever the interface or the types it passes change, so that a plugin
// built against an older one is refused.
#define BRIMLOW_HISTORY_STORE_PLUGIN_IID "org.example.brimlow.HistoryStorePlugin/4"
Q_DECLARE_INTERFACE(HistoryStorePlugin, BRIMLOW_HISTORY_STORE_PLUGIN_IID)
