// SPDX-License-Identifier: MIT
// What the SQLite store (store/sqlhistory.h) tells HistoryDb, its owner.
#pragma once

#include "history/historytypes.h"

class HistoryEvents {
public:
    virtual ~HistoryEvents() = default;
    virtual void historyNotice(const HistoryNotice& notice) = 0;
    // Attempts were recorded or forgotten.
    virtual void historyChanged() = 0;
};
