// SPDX-License-Identifier: MIT
// What one save of a running test of 500 questions costs (it happens at every answer and move),
// and reading such a file back at a start.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

#include "pool/pool.h"
#include "testrun/resumefile.h"

namespace {

// 500 questions in random order, most answered, some flagged, half-way through.
const brimlow::PoolState& runningTest()
{
    static const auto state = [] {
        auto s = std::make_unique<brimlow::PoolState>();
        s->QuestionCount = brimlow::MaxQuestions;
        for (int k = 1; k <= brimlow::MaxQuestions; ++k) {
            s->Order[k] = (k * 7) % brimlow::MaxQuestions + 1;
            if (k % 5 != 0) {
                s->Answers[k].Answered = 1;
                s->Answers[k].Chosen[k % 4 + 1] = 1;
            }
        }
        s->Started = true;
        s->CurQuestion = 250;
        s->OrderPos = 250;
        s->Progress = 250;
        s->StepCount = 250;
        s->MinutesLeft = 42;
        s->SecondsLeft = 17;
        return s;
    }();
    return *state;
}

std::vector<bool> someFlags()
{
    std::vector<bool> flags(brimlow::MaxQuestions);
    for (std::size_t i = 0; i < flags.size(); i += 11)
        flags[i] = true;
    return flags;
}

void BM_SaveRunningTest(benchmark::State& state)
{
    QTemporaryDir dir;
    brimlow::RunningTests files(dir.path());
    const std::vector<bool> flags = someFlags();
    const QByteArray sha(32, 'x');
    for (auto _ : state) {
        const brimlow::ResumeState r = brimlow::captureResume(runningTest(), flags, {}, QStringLiteral("/pools/p.bml"), sha);
        if (!files.save(r))
            state.SkipWithError("cannot save");
    }
    files.discardOwn();
}
BENCHMARK(BM_SaveRunningTest)->Unit(benchmark::kMicrosecond);

void BM_ReadRunningTest(benchmark::State& state)
{
    const QByteArray json = brimlow::resumeToJson(
        brimlow::captureResume(runningTest(), someFlags(), {}, QStringLiteral("/pools/p.bml"), QByteArray(32, 'x')));
    for (auto _ : state) {
        const brimlow::ResumeReadResult r = brimlow::resumeFromJson(json);
        benchmark::DoNotOptimize(r.status);
    }
    state.counters["bytes"] = static_cast<double>(json.size());
}
BENCHMARK(BM_ReadRunningTest)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
