// SPDX-License-Identifier: MIT
#include "history/historyrecorder.h"

#include "history/historydb.h"

HistoryRecorder::HistoryRecorder(HistoryDb& database, QObject* parent) : QObject(parent), db(database) {}

void HistoryRecorder::evaluated(const brimlow::EvaluationSnapshot& e, quint64 serial)
{
    if (!enabled || e.poolPath.empty())
        return; // not wanted, or questions of a pool that could not be read to its end
    if (serial != attemptSerial) {
        attemptSerial = serial;
        attemptId = 0;
    }
    attemptId = db.record(e, attemptId);
}
