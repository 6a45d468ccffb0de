// SPDX-License-Identifier: MIT
// The scheduler: one review's new state, and replaying a whole review log into states (the goal
// is 1,000,000 reviews in at most a second).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "learning/fsrs.h"
#include "learning/schedule.h"

using namespace brimlow::fsrs;

namespace {

// `count` reviews of `questions` questions over about two years, in time order: a fifth of them
// wrong, some on the same day as the one before.
std::vector<Review> makeLog(std::size_t count, std::int64_t questions)
{
    std::mt19937_64 random(2026);
    std::uniform_int_distribution<std::int64_t> question(1, questions);
    std::uniform_int_distribution<int> grade(1, 5);
    std::vector<Review> log;
    log.reserve(count);
    std::int64_t ms = 1'700'000'000'000;
    const std::int64_t step = 2 * 365LL * 24 * 3600 * 1000 / static_cast<std::int64_t>(count);
    for (std::size_t i = 0; i < count; ++i) {
        ms += step;
        log.push_back(Review{question(random), ms, 3600, grade(random) == 1 ? Grade::Again : Grade::Good});
    }
    return log;
}

void BM_NextState(benchmark::State& state)
{
    const Parameters p = Parameters::defaults();
    MemoryState memory{3.5, 6.2};
    double days = 1;
    for (auto _ : state) {
        memory = nextState(memory, days, Grade::Good, p);
        benchmark::DoNotOptimize(memory);
        // Keep the stability from running into its ceiling.
        if (memory.stability > 1000)
            memory = MemoryState{3.5, 6.2};
        days = days < 30 ? days + 1 : 1;
    }
}
BENCHMARK(BM_NextState);

void BM_Replay(benchmark::State& state)
{
    const auto log = makeLog(static_cast<std::size_t>(state.range(0)), state.range(1));
    const Parameters p = Parameters::defaults();
    const std::int64_t today = reviewDay(log.back().utcMs, 3600);
    for (auto _ : state) {
        auto states = replay(log, today, p);
        benchmark::DoNotOptimize(states);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Replay)->Args({1'000'000, 50'000})->Args({1'000'000, 500})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
