// SPDX-License-Identifier: MIT
// Does the scheduler keep what it promises? Simulated learners whose true memory follows FSRS-6 with
// parameters of their own (each default weight scaled by a random factor around 1) practise a pool
// of four-choice questions for 180 days. A question is answered right with probability
// R + (1 - R) / 4, R being the learner's true recall; wrong gives Again, right gives Good. The
// scheduler knows only the answers and uses the default parameters.
//
//   simulate_practice [--learners N] [--spread SIGMA] [--seed S]
//
// Prints, per desired retention, the share of due questions answered right (a perfect scheduler
// lands near retention + (1 - retention) / 4), and for the pool of 500 questions the reviews needed
// until the exam on day 180 against a drill of the whole pool every day, with the recall on the
// exam day that each leaves.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "learning/fsrs.h"
#include "learning/schedule.h"

using namespace brimlow::fsrs;

namespace {

constexpr int poolSize = 500;
constexpr int practiceDays = 180; // days 0 to 179; the exam is on day 180
constexpr int examDay = practiceDays;

// splitmix64: small and the same with every standard library.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; } // [0, 1)
    double normal()                                                            // Box-Muller
    {
        const double u = 1 - uniform();
        return std::sqrt(-2 * std::log(u)) * std::cos(2 * M_PI * uniform());
    }

private:
    std::uint64_t state_;
};

// A learner's true memory: the default weights, each scaled by exp(N(0, spread)), then clamped.
Parameters trueParameters(Random& random, double spread)
{
    Parameters p = Parameters::defaults();
    for (double& w : p.w)
        w *= std::exp(spread * random.normal());
    p.w = clampedWeights(p);
    return p;
}

struct Question {
    std::optional<MemoryState> truth;
    std::int64_t lastDay = 0;
    std::optional<ScheduledState> scheduled;
};

// One review on `day`: the learner answers from true memory, both memories take the grade.
// Returns whether the answer was right.
bool review(Question& q, int day, const Model& truth, const Model& scheduler, Random& random)
{
    const double elapsed = q.truth ? static_cast<double>(day - q.lastDay) : 0;
    const double recall = q.truth ? truth.retrievability(elapsed, q.truth->stability) : 0;
    const bool right = random.uniform() < recall + (1 - recall) / 4;
    const Grade grade = right ? Grade::Good : Grade::Again;
    q.truth = truth.nextState(q.truth, elapsed, grade);
    q.lastDay = day;
    q.scheduled = schedule(q.scheduled, day, grade, scheduler);
    return right;
}

struct Outcome {
    long reviews = 0;
    long dueReviews = 0; // reviews of questions seen before
    long dueRight = 0;
    double expectedRight = 0; // the sum of R + (1 - R) / 4 over them, R as the scheduler predicts it
    long floorReviews = 0;    // those after the shortest interval, 1 day, at a recall below the target
    long floorRight = 0;
    double predictedRecall = 0; // the scheduler's mean recall on the exam day
    double predictedAbove = 0;  // the share of questions it predicts at 0.9 or more then
    double trueRecall = 0;      // the learner's mean recall on the exam day
};

// `drill`: every question every day; otherwise all questions on day 0, then only those due.
Outcome practise(const Parameters& learner, const Parameters& scheduling, bool drill, Random& random)
{
    const Model truth(learner);
    const Model scheduler(scheduling);
    std::vector<Question> pool(poolSize);
    Outcome out;
    for (int day = 0; day < practiceDays; ++day) {
        for (Question& q : pool) {
            const bool seen = q.scheduled.has_value();
            if (!drill && seen && q.scheduled->dueDay > day)
                continue;
            const double predicted =
                seen ? scheduler.retrievability(static_cast<double>(day - q.scheduled->lastReviewDay),
                                                q.scheduled->memory.stability)
                     : 0;
            const bool floor = seen && day - q.scheduled->lastReviewDay == 1 &&
                               predicted < scheduling.desiredRetention - 0.01;
            const bool right = review(q, day, truth, scheduler, random);
            ++out.reviews;
            if (seen) {
                ++out.dueReviews;
                out.dueRight += right;
                out.expectedRight += predicted + (1 - predicted) / 4;
                out.floorReviews += floor;
                out.floorRight += floor && right;
            }
        }
    }
    for (const Question& q : pool) {
        const double predicted = scheduler.retrievability(
            static_cast<double>(examDay - q.scheduled->lastReviewDay), q.scheduled->memory.stability);
        out.predictedRecall += predicted / poolSize;
        out.predictedAbove += predicted >= 0.9 ? 1.0 / poolSize : 0;
        out.trueRecall +=
            truth.retrievability(static_cast<double>(examDay - q.lastDay), q.truth->stability) / poolSize;
    }
    return out;
}

struct Totals {
    double reviews = 0, dueReviews = 0, dueRight = 0, expectedRight = 0, floorReviews = 0, floorRight = 0;
    double predicted = 0, above = 0, truth = 0;
    void add(const Outcome& o)
    {
        reviews += static_cast<double>(o.reviews);
        dueReviews += static_cast<double>(o.dueReviews);
        dueRight += static_cast<double>(o.dueRight);
        expectedRight += o.expectedRight;
        floorReviews += static_cast<double>(o.floorReviews);
        floorRight += static_cast<double>(o.floorRight);
        predicted += o.predictedRecall;
        above += o.predictedAbove;
        truth += o.trueRecall;
    }
};

} // namespace

int main(int argc, char** argv)
{
    int learners = 200;
    double spread = 0.2;
    std::uint64_t seed = 2026;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--learners") == 0)
            learners = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--spread") == 0)
            spread = std::atof(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seed") == 0)
            seed = std::strtoull(argv[i + 1], nullptr, 10);
    }
    std::printf("%d learners, pool of %d four-choice questions, %d days, weights spread %.2f\n\n", learners,
                poolSize, practiceDays, spread);

    // The learners are the same for every retention: the same seed draws them.
    // "right, as predicted": what the answers would give if the learners' memory were exactly the
    // scheduler's estimate. "1-day minimum": reviews after a lapse left less than a day of stability,
    // so the shortest interval already passes the target; "other" are the remaining due reviews.
    std::printf("desired retention | due reviews | answered right | right, as predicted | perfect scheduler |"
                " 1-day minimum: share, right | other: right\n");
    for (double retention : {0.80, 0.85, 0.90, 0.95}) {
        Random random(seed);
        Parameters scheduling = Parameters::defaults();
        scheduling.desiredRetention = retention;
        Totals t;
        for (int l = 0; l < learners; ++l)
            t.add(practise(trueParameters(random, spread), scheduling, false, random));
        const double others = t.dueReviews - t.floorReviews;
        std::printf("%17.2f | %11.0f | %14.4f | %19.4f | %17.4f | %19.4f, %.4f | %12.4f\n", retention,
                    t.dueReviews / learners, t.dueRight / t.dueReviews, t.expectedRight / t.dueReviews,
                    retention + (1 - retention) / 4, t.floorReviews / t.dueReviews,
                    t.floorRight / t.floorReviews, (t.dueRight - t.floorRight) / others);
    }

    std::printf("\nexam on day %d, desired retention 0.90:\n", examDay);
    std::printf(
        "strategy        | reviews per learner | predicted recall: mean, share >= 0.9 | true recall\n");
    for (bool drill : {false, true}) {
        Random random(seed);
        Totals t;
        for (int l = 0; l < learners; ++l)
            t.add(practise(trueParameters(random, spread), Parameters::defaults(), drill, random));
        std::printf("%-15s | %19.0f | %27.4f, %6.4f | %11.4f\n", drill ? "daily drill" : "scheduled",
                    t.reviews / learners, t.predicted / learners, t.above / learners, t.truth / learners);
    }
    return 0;
}
