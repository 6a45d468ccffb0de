// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include "pool/evaluation.h"

class HistoryDb;

// Records every evaluation in the history; evaluating the same test again replaces its record.
class HistoryRecorder : public QObject {
    Q_OBJECT
public:
    HistoryRecorder(HistoryDb& db, QObject* parent = nullptr);

    // Off (--no-history): nothing is recorded; the history can still be looked at.
    void setEnabled(bool on) { enabled = on; }
    bool isEnabled() const { return enabled; }

    // An evaluation of the test counted `serial` (a new value at every Start and Open).
    void evaluated(const brimlow::EvaluationSnapshot& snapshot, quint64 serial);

private:
    HistoryDb& db;
    bool enabled = true;
    qint64 attemptId = 0;     // the record of the test `attemptSerial`, 0 before its first evaluation
    quint64 attemptSerial = 0;
};
