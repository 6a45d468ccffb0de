// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "history/historydb.h"

// The attempts as the command line prints them, one line each: a header line, then tab-separated
// fields (tabs and line breaks inside a field become spaces). UTF-8, lines ending in LF.
std::string attemptsAsText(const std::vector<AttemptRow>& rows);

// The same as a JSON array of objects, one per attempt, with times in ISO 8601 and milliseconds,
// the learner's name and the attempt's answers (from `answers`, by attempt id): a learner's result
// file, which the class report reads.
std::string attemptsAsJson(const std::vector<AttemptRow>& rows, const std::vector<AnswerRow>& answers = {},
                           const QString& learner = {});

// The scheduler's view per pool as the command line prints it: a header line, then per pool its
// title, file, questions due today, due in the next 7 days, never answered, the mean predicted
// recall now (0 to 1, empty when no question has a state) and whether the file is missing,
// tab-separated. UTF-8, lines ending in LF.
std::string dueAsText(const std::vector<DueSummary>& rows);

// The same as a JSON array of objects, one per pool; recall is null when no question has a state.
std::string dueAsJson(const std::vector<DueSummary>& rows);

// What `brimlow --due` prints, as of `nowMs`. A history that was never written has no pools, and no
// file is made for it. A history that cannot be read gives nothing, and `error` gets the reason.
std::string dueListing(HistoryDb& db, bool json, qint64 nowMs, QString* error);
// What `brimlow --history` prints: every attempt of the pool file `poolPath` (of every pool when
// empty), newest first, as text or JSON (with `learner` and the answers). A history that was
// never written has no attempts, and no file is made for it. A history that cannot be read gives
// nothing, and `error` gets the reason.
std::string historyListing(HistoryDb& db, bool json, QString* error, const QString& poolPath = {},
                           const QString& learner = {});
