// SPDX-License-Identifier: MIT
// Days as learners live them, and the memory state of each question replayed from its reviews.
//
// A learner's day starts at 04:00 local time, so a late evening's practice after midnight still
// belongs to that evening. Day 0 runs from 1970-01-01 04:00 to 1970-01-02 04:00 local time.
// The local offset from UTC is passed in, never read from the machine, so tests need no clock.
// Errors are refused as in fsrs.h, by throwing InvalidInput.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>

#include "learning/fsrs.h"

namespace brimlow::fsrs {

// When a learner's day starts, in seconds after local midnight.
inline constexpr int dayStartSeconds = 4 * 60 * 60;

// The learner's day of a moment given in UTC milliseconds since the epoch, with the local offset
// from UTC at that moment in seconds (east positive, as QDateTime::offsetFromUtc gives it).
std::int64_t reviewDay(std::int64_t utcMs, int utcOffsetSeconds);

// Whole days from one review day to a later one: 0 on the same day, and 0 when toDay lies before
// fromDay (a clock set back), never negative.
std::int64_t elapsedDays(std::int64_t fromDay, std::int64_t toDay);

// What the scheduler keeps per question.
struct ScheduledState {
    MemoryState memory{};
    std::int64_t lastReviewDay = 0;
    std::int64_t dueDay = 0; // the last review day plus the interval
    int reviews = 0;
};

// The state after a review on `day` with this grade; without a previous state it is the first
// review. Several reviews on one day use the same-day rule. A day before the last review day (a
// clock set back) counts as that last day. Refuses a day outside +-1e12.
ScheduledState schedule(const std::optional<ScheduledState>& previous, std::int64_t day, Grade,
                        const Parameters&);
ScheduledState schedule(const std::optional<ScheduledState>& previous, std::int64_t day, Grade, const Model&);

// One review in the log: which question, when, with what grade.
struct Review {
    std::int64_t identity;
    std::int64_t utcMs;
    int utcOffsetSeconds; // the local offset from UTC at that moment
    Grade grade;
};

// The state of every reviewed question after replaying the reviews in the order given (the order
// they happened). `today` is the learner's day now (reviewDay of the clock): a review on a later
// day (a clock set back since) counts as today.
std::unordered_map<std::int64_t, ScheduledState> replay(std::span<const Review>, std::int64_t today,
                                                        const Parameters&);

} // namespace brimlow::fsrs
