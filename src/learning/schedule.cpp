// SPDX-License-Identifier: MIT
#include "learning/schedule.h"

#include <algorithm>
#include <climits>
#include <string>

namespace brimlow::fsrs {

namespace {

// 86,400,000 ms.
constexpr std::int64_t msPerDay = 24LL * 60 * 60 * 1000;
// Keeps review days, and a day plus an interval of at most INT_MAX, far inside int64.
constexpr std::int64_t dayLimit = 1'000'000'000'000;

// Division rounding towards minus infinity.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    // Example: -7 / 2 gives q = -3 and remainder -1; the signs differ, so the result is -4.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

std::int64_t reviewDay(std::int64_t utcMs, int utcOffsetSeconds)
{
    // Split first so that adding the offset cannot overflow at the ends of the range.
    std::int64_t days = utcMs / msPerDay;
    std::int64_t rest = utcMs % msPerDay;
    // Moves rest into [0, msPerDay). Example: utcMs = -1 becomes days = -1 and rest = 86,399,999.
    if (rest < 0) {
        rest += msPerDay;
        --days;
    }
    const std::int64_t shift = std::int64_t{utcOffsetSeconds} * 1000 - std::int64_t{dayStartSeconds} * 1000;
    // Example with a +3600 offset and no day start shift: 23:30 UTC gives rest 84,600,000 +
    // 3,600,000, and floorDiv adds one day.
    return days + floorDiv(rest + shift, msPerDay);
}

std::int64_t elapsedDays(std::int64_t fromDay, std::int64_t toDay)
{
    // A review dated before the last one counts as 0 days and so takes the same-day rule.
    return toDay > fromDay ? toDay - fromDay : 0;
}

ScheduledState schedule(const std::optional<ScheduledState>& previous, std::int64_t day, Grade grade,
                        const Parameters& p)
{
    return schedule(previous, day, grade, Model(p));
}

ScheduledState schedule(const std::optional<ScheduledState>& previous, std::int64_t day, Grade grade,
                        const Model& model)
{
    if (day < -dayLimit || day > dayLimit)
        throw InvalidInput("FSRS: review day out of range: " + std::to_string(day));
    ScheduledState next;
    if (previous) {
        const std::int64_t last = previous->lastReviewDay;
        if (last < -dayLimit || last > dayLimit)
            throw InvalidInput("FSRS: last review day out of range: " + std::to_string(last));
        const std::int64_t elapsed = elapsedDays(last, day);
        next.memory = model.nextState(previous->memory, static_cast<double>(elapsed), grade);
        // Equals the later of last and day, so lastReviewDay never moves back.
        next.lastReviewDay = last + elapsed;
        // The count stops at INT_MAX instead of overflowing.
        next.reviews = previous->reviews < INT_MAX ? previous->reviews + 1 : INT_MAX;
    } else {
        // A first review gets 0 elapsed days, which nextState only checks.
        next.memory = model.nextState(std::nullopt, 0, grade);
        next.lastReviewDay = day;
        next.reviews = 1;
    }
    next.dueDay = next.lastReviewDay + model.nextIntervalDays(next.memory.stability);
    return next;
}

std::unordered_map<std::int64_t, ScheduledState> replay(std::span<const Review> reviews, std::int64_t today,
                                                        const Parameters& p)
{
    const Model model(p);
    std::unordered_map<std::int64_t, ScheduledState> states;
    // Most logs hold several reviews per question; growing from nothing would rehash often.
    states.reserve(reviews.size() / 4);
    for (const Review& r : reviews) {
        // A review stamped after today is counted as today.
        const std::int64_t day = std::min(reviewDay(r.utcMs, r.utcOffsetSeconds), today);
        // Reviews are applied in span order, each updating only the state of its own identity.
        const auto it = states.find(r.identity);
        if (it == states.end())
            states.emplace(r.identity, schedule(std::nullopt, day, r.grade, model));
        else
            it->second = schedule(it->second, day, r.grade, model);
    }
    return states;
}

} // namespace brimlow::fsrs
