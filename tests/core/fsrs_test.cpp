// SPDX-License-Identifier: MIT
// The scheduler against the table the reference package wrote (tools/fsrs-reference/), the input it
// refuses, and the learner's day: its 04:00 boundary, same-day reviews and a clock set back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "learning/fsrs.h"
#include "learning/schedule.h"

using namespace brimlow::fsrs;

namespace {

// Divides by the reference value's magnitude, floored at 1e-300, so a zero reference gives a
// finite ratio instead of a division by zero: ours 0 and theirs 0 give 0, while any nonzero ours
// against a zero reference gives a huge ratio that fails the 1e-6 bound.
double relativeDifference(double ours, double theirs)
{
    return std::abs(ours - theirs) / std::max(std::abs(theirs), 1e-300);
}

// Starts from the default parameters and changes only the desired retention, so a refusal or an
// interval it leads to can come from that one field alone.
Parameters withRetention(double retention)
{
    Parameters p = Parameters::defaults();
    p.desiredRetention = retention;
    return p;
}

} // namespace

// Each sequence is replayed from our own states, so small differences would add up and show.
TEST(FsrsReference, TableAgrees)
{
    // BRIMLOW_TEST_DATA is a path prefix; the table file is opened relative to it.
    std::ifstream in(std::string(BRIMLOW_TEST_DATA) + "/fsrs/reference.json");
    ASSERT_TRUE(in) << "tests/data/fsrs/reference.json is missing";
    const auto table = nlohmann::json::parse(in);
    const auto& sequences = table.at("sequences");
    // Requiring at least 300 sequences keeps an empty or cut-short table from passing with nothing
    // checked.
    ASSERT_GE(sequences.size(), 300u);

    // These maxima only feed the report printed at the end; the asserts in the loop stop the test
    // on the first review that differs too much.
    double worstStability = 0, worstDifficulty = 0, worstRetrievability = 0;
    std::size_t reviews = 0, clampedChecked = 0;
    for (std::size_t n = 0; n < sequences.size(); ++n) {
        const auto& seq = sequences[n];
        // Every one of the 21 weights, the retention and the maximum interval are overwritten from
        // the sequence. A missing key makes at() throw, which fails the test.
        Parameters p;
        for (std::size_t i = 0; i < 21; ++i)
            p.w[i] = seq.at("w").at(i).get<double>();
        p.desiredRetention = seq.at("retention").get<double>();
        p.maximumIntervalDays = seq.at("maximum").get<int>();
        // Only some sequences carry "clamped". Where they do, the clamped weights must equal the
        // table exactly, not just nearly.
        if (seq.contains("clamped")) {
            const auto ours = clampedWeights(p);
            for (std::size_t i = 0; i < 21; ++i)
                ASSERT_EQ(ours[i], seq.at("clamped").at(i).get<double>())
                    << "sequence " << n << ", w[" << i << "]";
            ++clampedChecked;
        }

        // Empty until the first review, which is why that review gets no retrievability check:
        // there is no earlier stability to measure from.
        std::optional<MemoryState> state;
        for (std::size_t k = 0; k < seq.at("reviews").size(); ++k) {
            // Each row holds, by index: grade, elapsed days, then stability, difficulty, the
            // retrievability before the review, and the interval in whole days.
            const auto& row = seq.at("reviews")[k];
            const auto grade = static_cast<Grade>(row[0].get<int>());
            const double t = row[1].get<double>();
            const std::string where = "sequence " + std::to_string(n) + ", review " + std::to_string(k);
            if (state) {
                // Retrievability is checked with an absolute bound of 1e-9. Stability and
                // difficulty below use a relative bound of 1e-6, since their sizes vary widely.
                const double r = retrievability(t, state->stability, p);
                const double diff = std::abs(r - row[4].get<double>());
                worstRetrievability = std::max(worstRetrievability, diff);
                ASSERT_LE(diff, 1e-9) << where;
            }
            state = nextState(state, t, grade, p);
            const double ds = relativeDifference(state->stability, row[2].get<double>());
            const double dd = relativeDifference(state->difficulty, row[3].get<double>());
            worstStability = std::max(worstStability, ds);
            worstDifficulty = std::max(worstDifficulty, dd);
            ASSERT_LE(ds, 1e-6) << where << ": stability " << state->stability << " vs " << row[2];
            ASSERT_LE(dd, 1e-6) << where << ": difficulty " << state->difficulty << " vs " << row[3];
            // The interval is an integer and must match exactly. A rounding difference of half a
            // day anywhere in the table fails here.
            ASSERT_EQ(nextIntervalDays(state->stability, p), row[5].get<int>()) << where;
            ++reviews;
        }
    }
    // Guards against a table in which no sequence has "clamped", which would leave clampedWeights
    // never checked.
    EXPECT_GT(clampedChecked, 0u);
    std::cout << "fsrs reference: " << sequences.size() << " sequences, " << reviews
              << " reviews; largest differences: stability " << worstStability << " (relative), difficulty "
              << worstDifficulty << " (relative), retrievability " << worstRetrievability << '\n';
}

TEST(FsrsReference, HalvesRoundUpAndRetentionOneGivesOneDay)
{
    // With 0.9 the interval equals the stability (the modifier is 1): 2.5 days must give 3, not 2.
    EXPECT_EQ(nextIntervalDays(2.5, Parameters::defaults()), 3);
    // Just below the half, the interval rounds down. Together with the line above, this pins
    // rounding half up.
    EXPECT_EQ(nextIntervalDays(2.49999999, Parameters::defaults()), 2);
    // A retention of exactly 1 is accepted and gives one day even for the largest stability. Above
    // 1 is refused, as the RetentionAboveOne case shows.
    EXPECT_EQ(nextIntervalDays(36500, withRetention(1.0)), 1);
    // A 36500-day stability would give a far longer interval; a maximum of 7 must cap it.
    Parameters capped = Parameters::defaults();
    capped.maximumIntervalDays = 7;
    EXPECT_EQ(nextIntervalDays(36500, capped), 7);
    // The state {0, 0} is no state, as the reference reads it.
    const auto fresh = nextState(std::nullopt, 0, Grade::Good, Parameters::defaults());
    // Twelve elapsed days on the state {0, 0} must give bit-for-bit the same result as a first
    // review at 0 days, so the elapsed days are not used then.
    const auto zero = nextState(MemoryState{0, 0}, 12, Grade::Good, Parameters::defaults());
    EXPECT_EQ(fresh.stability, zero.stability);
    EXPECT_EQ(fresh.difficulty, zero.difficulty);
}

// The call must throw InvalidInput, and the message must contain the mentions text as a substring.
struct RefusedCase {
    const char* name;
    std::function<void()> call;
    const char* mentions; // a word the message must hold
};

class FsrsRefuses : public ::testing::TestWithParam<RefusedCase> {};

// If the call returns, the test fails with "accepted". An exception of any type other than
// InvalidInput escapes the catch, and gtest reports it as a failure.
TEST_P(FsrsRefuses, WithAClearError)
{
    try {
        GetParam().call();
        FAIL() << "accepted";
    } catch (const InvalidInput& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().mentions), std::string::npos) << e.what();
    }
}

namespace {
const Parameters defaults = Parameters::defaults();
// In the cases below, this state is combined with one bad argument, and the message must name that
// argument.
const MemoryState someState{5, 5};
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

Parameters withWeight(std::size_t i, double v)
{
    Parameters p = Parameters::defaults();
    p.w[i] = v;
    return p;
}
Parameters withMaximum(int days)
{
    Parameters p = Parameters::defaults();
    p.maximumIntervalDays = days;
    return p;
}
} // namespace

// Each case is named after the input it breaks. Together they pin the edges: grades 0 and 5 are
// refused, negative, NaN or infinite elapsed days are refused, and retention 0 or just above 1 is
// refused. The last case passes 2'000'000'000'000 to schedule, which must be refused with a
// message naming the day.
INSTANTIATE_TEST_SUITE_P(
    Inputs, FsrsRefuses,
    ::testing::Values(
        RefusedCase{"NegativeDays", [] { nextState(someState, -1, Grade::Good, defaults); }, "elapsed days"},
        RefusedCase{"NegativeDaysFirstReview", [] { nextState(std::nullopt, -0.5, Grade::Good, defaults); },
                    "elapsed days"},
        RefusedCase{"NanDays", [] { nextState(someState, notANumber, Grade::Good, defaults); },
                    "elapsed days"},
        RefusedCase{"InfiniteDays", [] { retrievability(infinity, 5, defaults); }, "elapsed days"},
        RefusedCase{"GradeZero", [] { nextState(someState, 1, static_cast<Grade>(0), defaults); }, "grade"},
        RefusedCase{"GradeFive", [] { nextState(std::nullopt, 1, static_cast<Grade>(5), defaults); },
                    "grade"},
        RefusedCase{"StabilityBelowMinimum",
                    [] {
                        // A stability of 0.0009 must be refused, so the least stability accepted
                        // lies above it.
                        nextState(MemoryState{0.0009, 5}, 1, Grade::Good, defaults);
                    },
                    "stability"},
        RefusedCase{"StabilityAboveMaximum",
                    [] {
                        nextState(MemoryState{36501, 5}, 1, Grade::Good, defaults);
                    },
                    "stability"},
        RefusedCase{"StabilityNan", [] { nextIntervalDays(notANumber, defaults); }, "stability"},
        RefusedCase{"StabilityZeroWithDifficulty",
                    [] {
                        // Zero stability is refused once the difficulty is nonzero. Only {0, 0} is
                        // read as no state, as the earlier test shows.
                        nextState(MemoryState{0, 5}, 1, Grade::Again, defaults);
                    },
                    "stability"},
        RefusedCase{"RetrievabilityOfZeroStability", [] { retrievability(1, 0, defaults); }, "stability"},
        RefusedCase{"DifficultyBelowOne",
                    [] {
                        nextState(MemoryState{5, 0.99}, 1, Grade::Good, defaults);
                    },
                    "difficulty"},
        RefusedCase{"DifficultyAboveTen",
                    [] {
                        // Zero elapsed days with Easy keeps every other argument acceptable, so
                        // the refusal must come from the difficulty of 10.01.
                        nextState(MemoryState{5, 10.01}, 0, Grade::Easy, defaults);
                    },
                    "difficulty"},
        RefusedCase{"DifficultyNan",
                    [] {
                        nextState(MemoryState{5, notANumber}, 1, Grade::Hard, defaults);
                    },
                    "difficulty"},
        RefusedCase{"RetentionZero", [] { nextIntervalDays(5, withRetention(0)); }, "retention"},
        RefusedCase{"RetentionAboveOne", [] { nextIntervalDays(5, withRetention(1.0001)); }, "retention"},
        RefusedCase{"RetentionNan", [] { nextState(someState, 1, Grade::Good, withRetention(notANumber)); },
                    "retention"},
        RefusedCase{"WeightNan", [] { nextState(std::nullopt, 0, Grade::Good, withWeight(2, notANumber)); },
                    "w[2]"},
        RefusedCase{"WeightInfinite", [] { retrievability(1, 5, withWeight(20, -infinity)); }, "w[20]"},
        RefusedCase{"MaximumIntervalZero", [] { nextIntervalDays(5, withMaximum(0)); }, "maximum interval"},
        RefusedCase{"ReviewDayOutOfRange",
                    [] { schedule(std::nullopt, 2'000'000'000'000, Grade::Good, defaults); }, "day"}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- The learner's day ----

namespace {
// Counted in days from the Unix epoch, as localMs multiplies it by 86400 seconds.
constexpr std::int64_t calendarDay = 20801; // 2026-12-14

// UTC milliseconds of a local time on calendarDay + dayOffset.
std::int64_t localMs(int dayOffset, int hours, int minutes, int utcOffsetSeconds)
{
    // Local seconds minus the offset give UTC. For example, localMs(0, 4, 0, 3600) is Berlin's
    // 04:00, which is 03:00 UTC.
    const std::int64_t local = (calendarDay + dayOffset) * 86400 + hours * 3600 + minutes * 60;
    return (local - utcOffsetSeconds) * 1000;
}
} // namespace

// The offset is in seconds east of UTC; day is the review day expected for that moment.
struct DayCase {
    const char* name;
    std::int64_t utcMs;
    int offset;
    std::int64_t day;
};

class ReviewDay : public ::testing::TestWithParam<DayCase> {};

TEST_P(ReviewDay, StartsAtFourLocal)
{
    EXPECT_EQ(reviewDay(GetParam().utcMs, GetParam().offset), GetParam().day);
}

// The day turns at 04:00 local, so midnight and 03:59 belong to the previous day. Kathmandu's
// 20700 seconds, that is 5 h 45 min, checks an offset that is not a whole hour. The extremes must
// not overflow: the largest millisecond count is about 106751991167.3 days, plus the 14 h offset
// minus 4 h gives about 106751991167.7, which floors to 106751991167. The smallest is about
// −106751991167.3, which minus 16 h floors to −106751991168.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, ReviewDay,
    ::testing::Values(
        DayCase{"EpochBeforeFour", 4 * 3600 * 1000 - 1, 0, -1}, DayCase{"EpochAtFour", 4 * 3600 * 1000, 0, 0},
        DayCase{"Utc0359", localMs(0, 3, 59, 0), 0, calendarDay - 1},
        DayCase{"Utc0400", localMs(0, 4, 0, 0), 0, calendarDay},
        DayCase{"UtcMidnight", localMs(0, 0, 0, 0), 0, calendarDay - 1},
        DayCase{"Utc2359", localMs(0, 23, 59, 0), 0, calendarDay},
        DayCase{"Berlin0359", localMs(0, 3, 59, 3600), 3600, calendarDay - 1},
        DayCase{"Berlin0400", localMs(0, 4, 0, 3600), 3600, calendarDay},
        DayCase{"NewYork0359", localMs(0, 3, 59, -5 * 3600), -5 * 3600, calendarDay - 1},
        DayCase{"NewYork0400", localMs(0, 4, 0, -5 * 3600), -5 * 3600, calendarDay},
        DayCase{"Kathmandu0400", localMs(0, 4, 0, 20700), 20700, calendarDay},
        DayCase{"Kathmandu0359", localMs(0, 3, 59, 20700), 20700, calendarDay - 1},
        DayCase{"Kiribati0400", localMs(0, 4, 0, 14 * 3600), 14 * 3600, calendarDay},
        DayCase{"BakerIsland0359", localMs(0, 3, 59, -12 * 3600), -12 * 3600, calendarDay - 1},
        DayCase{"Before1970", localMs(-calendarDay - 400, 4, 0, 3600), 3600, -400},
        DayCase{"LatestTime", std::numeric_limits<std::int64_t>::max(), 14 * 3600, 106751991167},
        DayCase{"EarliestTime", std::numeric_limits<std::int64_t>::min(), -12 * 3600, -106751991168}),
    [](const auto& row) { return std::string(row.param.name); });

// A second argument before the first gives 0, not a negative count, so a clock set back never
// yields negative elapsed days.
TEST(ElapsedDays, NeverNegative)
{
    EXPECT_EQ(elapsedDays(100, 100), 0);
    EXPECT_EQ(elapsedDays(100, 103), 3);
    EXPECT_EQ(elapsedDays(100, 97), 0);
}

// A replay case: reviews of a few questions, and per question the elapsed days the scheduler must
// have been given and the last review day it must end on.
struct ReplayCase {
    const char* name;
    std::vector<Review> reviews;
    std::int64_t today;
    // Each tuple gives the question identity, the elapsed days nextState must have received at
    // each review, and the last review day.
    std::vector<std::tuple<std::int64_t, std::vector<double>, std::int64_t>> expected;
};

class Replay : public ::testing::TestWithParam<ReplayCase> {};

// The expected state is rebuilt by feeding nextState the listed elapsed days. replay therefore
// passes if and only if it derives exactly those days from the timestamps and offsets.
TEST_P(Replay, UsesLearnersDays)
{
    const Parameters p = Parameters::defaults();
    // The size check rules out extra questions in the result; states.at throws for a missing one.
    const auto states = replay(GetParam().reviews, GetParam().today, p);
    ASSERT_EQ(states.size(), GetParam().expected.size());
    for (const auto& [identity, elapsed, lastDay] : GetParam().expected) {
        SCOPED_TRACE("question " + std::to_string(identity));
        // The grades of this question, in order.
        std::vector<Grade> grades;
        for (const Review& r : GetParam().reviews) {
            if (r.identity == identity)
                grades.push_back(r.grade);
        }
        ASSERT_EQ(grades.size(), elapsed.size());
        std::optional<MemoryState> want;
        for (std::size_t i = 0; i < grades.size(); ++i)
            want = nextState(want, elapsed[i], grades[i], p);

        const ScheduledState& got = states.at(identity);
        EXPECT_EQ(got.memory.stability, want->stability);
        EXPECT_EQ(got.memory.difficulty, want->difficulty);
        EXPECT_EQ(got.lastReviewDay, lastDay);
        // The due day is the last review day plus the interval from the final stability.
        EXPECT_EQ(got.dueDay, lastDay + nextIntervalDays(want->stability, p));
        EXPECT_EQ(got.reviews, static_cast<int>(grades.size()));
    }
}

namespace {
constexpr int cet = 3600;
// Today is set well after every review in the cases that use it, so no review is moved to today.
constexpr std::int64_t later = calendarDay + 100;
Review at(std::int64_t identity, int dayOffset, int hours, int minutes, Grade g, int offset = cet)
{
    return Review{identity, localMs(dayOffset, hours, minutes, offset), offset, g};
}
} // namespace

// Traces of the expectations: in LongGapsAndInterleaving, question 7 falls on days 0, 3, 400 and
// 400, giving elapsed days 0, 3, 397 and 0. In ClockSetBack, the days are 10, 8 and 12: day 8
// counts as 0 elapsed days and keeps day 10 as the last, then 12 − 10 gives 2. In
// FutureReviewsCountAsToday, today is +5, so the review on day 30 gives 5 − 0 = 5 elapsed days.
INSTANTIATE_TEST_SUITE_P(
    Days, Replay,
    ::testing::Values(ReplayCase{"SameDayTwice",
                                 {at(1, 0, 9, 0, Grade::Again), at(1, 0, 21, 30, Grade::Good)},
                                 later,
                                 {{1, {0, 0}, calendarDay}}},
                      // 02:30 the next night still belongs to the evening before; 04:00 starts a new day.
                      ReplayCase{"AfterMidnightIsSameDay",
                                 {at(1, 0, 22, 0, Grade::Good), at(1, 1, 2, 30, Grade::Good),
                                  at(1, 1, 4, 0, Grade::Good)},
                                 later,
                                 {{1, {0, 0, 1}, calendarDay + 1}}},
                      ReplayCase{"Boundary0359Versus0400",
                                 {at(1, 0, 10, 0, Grade::Good), at(1, 1, 3, 59, Grade::Hard),
                                  at(2, 0, 10, 0, Grade::Good), at(2, 1, 4, 0, Grade::Hard)},
                                 later,
                                 {{1, {0, 0}, calendarDay}, {2, {0, 1}, calendarDay + 1}}},
                      ReplayCase{"LongGapsAndInterleaving",
                                 {at(7, 0, 8, 0, Grade::Good), at(8, 0, 8, 5, Grade::Again),
                                  at(7, 3, 8, 0, Grade::Good), at(8, 40, 19, 0, Grade::Easy),
                                  at(7, 400, 12, 0, Grade::Again), at(7, 400, 12, 5, Grade::Good)},
                                 calendarDay + 500,
                                 {{7, {0, 3, 397, 0}, calendarDay + 400}, {8, {0, 40}, calendarDay + 40}}},
                      // The clock was set back: the second review carries an earlier day. It is a same-day
                      // review, and the last review day stays.
                      ReplayCase{"ClockSetBack",
                                 {at(1, 10, 12, 0, Grade::Good), at(1, 8, 12, 0, Grade::Good),
                                  at(1, 12, 12, 0, Grade::Good)},
                                 later,
                                 {{1, {0, 0, 2}, calendarDay + 12}}},
                      // Reviews on days after today count as today.
                      ReplayCase{"FutureReviewsCountAsToday",
                                 {at(1, 0, 12, 0, Grade::Good), at(1, 30, 12, 0, Grade::Good),
                                  at(2, 50, 12, 0, Grade::Again)},
                                 calendarDay + 5,
                                 {{1, {0, 5}, calendarDay + 5}, {2, {0}, calendarDay + 5}}},
                      // Each review has its own offset (summer time ended in between): 03:30 at +1 h is still
                      // the day before, though at the first review's +2 h the same moment would be 04:30.
                      ReplayCase{"OffsetPerReview",
                                 {at(1, 0, 10, 0, Grade::Good, 7200), at(1, 1, 3, 30, Grade::Good, 3600)},
                                 later,
                                 {{1, {0, 0}, calendarDay}}}),
    [](const auto& row) { return std::string(row.param.name); });
