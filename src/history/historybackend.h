// SPDX-License-Identifier: MIT
// The seam between HistoryDb and its SQLite store in the module brimlow_history (store/), so that
// Qt Sql is loaded only when the history is first used, never at a start of the program.
#pragma once

#include <QList>
#include <QString>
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
    virtual std::vector<ProgressPoint> progress(const QString& poolPath) = 0;
    virtual std::vector<QuestionStats> hardest(const QString& poolPath) = 0;
    virtual QList<int> weakest(const QString& poolPath, const QList<QuestionIdentity>& currentIdentities,
                               int n) = 0;
    virtual bool exportCsv(const QString& attemptsFile, const QString& questionsFile, const QString& poolPath,
                           QString* error) = 0;
    virtual bool forgetPool(const QString& poolPath) = 0;
    virtual bool forgetAll() = 0;
    virtual bool canRecord() = 0;
};

// What the history module exports: the store of the file at `path`; the caller owns it.
using BrimlowMakeHistoryStore = HistoryBackend* (*)(const QString* path, HistoryEvents* events);
