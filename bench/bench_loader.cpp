// SPDX-License-Identifier: MIT
// Loading question pools from memory and from a file, beside a baseline that only splits the same
// bytes into lines. Sizes grow by doubling so a quadratic step would show at once.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

#include "pool/loader.h"
#include "pool/pool.h"

using namespace brimlow;

namespace {

constexpr std::size_t MB = 1024 * 1024;

// A pool of `questions` questions: `questionLines` lines of question text, eight answers, a
// remark of two lines and a picture name, CR LF line ends.
std::string makePool(int questions, int questionLines)
{
    std::string pool = "#Copyright\r\nBenchmark school, free to use\r\n#Pool\r\nGenerated pool\r\n"
                       "#Time\r\n20 minutes\r\n";
    for (int i = 1; i <= questions; ++i) {
        const std::string n = std::to_string(i);
        pool += "#1\r\n";
        for (int k = 0; k < questionLines; ++k)
            pool += "Question " + n + " asks something about the planets of the solar system.\r\n";
        pool += "#2\r\n";
        for (char letter = 'A'; letter <= 'H'; ++letter)
            pool += std::string(letter % 3 == 0 ? "X" : " ") + letter + ": the answer text of question " + n +
                    ", answer " + letter + "\r\n";
        pool += "#3\r\nThe remark explains why the marked answers are right,\r\nin two lines.\r\n";
        pool += "#4\r\npictures/question-" + n + ".png\r\n";
    }
    pool += "#\r\n";
    return pool;
}

// 500 questions whose question blocks together fill about `bytes`.
std::string makeBigPool(std::size_t bytes)
{
    const std::size_t perLine = 76; // one question line with its line end, about
    const std::size_t lines = bytes / 500 / perLine;
    return makePool(500, static_cast<int>(lines < 1 ? 1 : lines));
}

// One question whose text is a single line of `bytes` characters.
std::string makeOneLinePool(std::size_t bytes)
{
    std::string pool = "#1\r\n";
    pool.append(bytes, 'q');
    pool += "\r\n#2\r\nXyes\r\n no\r\n#\r\n";
    return pool;
}

// As many questions as fill `bytes`; only the first 500 are stored.
std::string makeManyQuestions(std::size_t bytes)
{
    const std::string one = makePool(1, 1);
    return makePool(static_cast<int>(bytes / one.size()), 1);
}

// The baseline: the same line ends (CR LF, CR, LF) found in the same bytes, nothing stored.
std::size_t splitLines(std::string_view text)
{
    std::size_t lines = 0, chars = 0, pos = 0;
    const auto find = [&](char c, std::size_t from) {
        const void* hit = std::memchr(text.data() + from, c, text.size() - from);
        return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : text.size();
    };
    std::size_t cr = find('\r', 0), lf = find('\n', 0);
    while (pos < text.size()) {
        if (cr < pos)
            cr = find('\r', pos);
        if (lf < pos)
            lf = find('\n', pos);
        const std::size_t end = cr < lf ? cr : lf;
        chars += end - pos;
        ++lines;
        pos = end + 1;
        if (end == cr && pos < text.size() && text[pos] == '\n')
            ++pos;
    }
    return lines + chars;
}

// As the program loads: one pool state for the whole run, emptied by ResetPool before each load,
// so its strings keep their room. One load before timing fills that room: on this machine the
// first touch of fresh memory costs far more than the loading itself (see BM_Load500QuestionsFresh).
void loadFromMemory(benchmark::State& state, const std::string& pool, bool withLog)
{
    auto s = std::make_unique<PoolState>();
    LoadLog log;
    LoadQuestionBytes(*s, pool, withLog ? &log : nullptr);
    for (auto _ : state) {
        ResetPool(*s);
        s->QuestionCount = 0;
        const LoadResult r = LoadQuestionBytes(*s, pool, withLog ? &log : nullptr);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(s->QuestionCount);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pool.size()));
    state.counters["KB"] = static_cast<double>(pool.size()) / 1024.0;
}

void splitOnly(benchmark::State& state, const std::string& pool)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(splitLines(pool));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pool.size()));
    state.counters["KB"] = static_cast<double>(pool.size()) / 1024.0;
}

const std::string& pool500()
{
    static const std::string pool = makePool(500, 3);
    return pool;
}

const std::string& bigPool(std::size_t megabytes)
{
    static std::string pools[65];
    std::string& pool = pools[megabytes];
    if (pool.empty())
        pool = makeBigPool(megabytes * MB);
    return pool;
}

// --- 500 questions, about 300 KB ---

void BM_Load500Questions(benchmark::State& state)
{
    loadFromMemory(state, pool500(), false);
}
BENCHMARK(BM_Load500Questions)->Unit(benchmark::kMicrosecond);

void BM_Load500QuestionsWithLog(benchmark::State& state)
{
    loadFromMemory(state, pool500(), true);
}
BENCHMARK(BM_Load500QuestionsWithLog)->Unit(benchmark::kMicrosecond);

// A fresh pool state for every load: its strings grow from nothing each time.
void BM_Load500QuestionsFresh(benchmark::State& state)
{
    for (auto _ : state) {
        auto s = std::make_unique<PoolState>();
        const LoadResult r = LoadQuestionBytes(*s, pool500());
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pool500().size()));
}
BENCHMARK(BM_Load500QuestionsFresh)->Unit(benchmark::kMicrosecond);

void BM_Split500Questions(benchmark::State& state)
{
    splitOnly(state, pool500());
}
BENCHMARK(BM_Split500Questions)->Unit(benchmark::kMicrosecond);

// --- Big pools: 500 questions with long question texts, every byte stored ---

void BM_LoadBigPool(benchmark::State& state)
{
    loadFromMemory(state, bigPool(static_cast<std::size_t>(state.range(0))), false);
}
BENCHMARK(BM_LoadBigPool)->Arg(12)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_SplitBigPool(benchmark::State& state)
{
    splitOnly(state, bigPool(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_SplitBigPool)->Arg(12)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

// --- Other shapes of 50 MB ---

void BM_LoadOneLine50MB(benchmark::State& state)
{
    static const std::string pool = makeOneLinePool(50 * MB);
    loadFromMemory(state, pool, false);
}
BENCHMARK(BM_LoadOneLine50MB)->Unit(benchmark::kMillisecond);

void BM_LoadManyQuestions50MB(benchmark::State& state)
{
    static const std::string pool = makeManyQuestions(50 * MB);
    loadFromMemory(state, pool, false);
}
BENCHMARK(BM_LoadManyQuestions50MB)->Unit(benchmark::kMillisecond);

void BM_SplitManyQuestions50MB(benchmark::State& state)
{
    static const std::string pool = makeManyQuestions(50 * MB);
    splitOnly(state, pool);
}
BENCHMARK(BM_SplitManyQuestions50MB)->Unit(benchmark::kMillisecond);

// A file read in Windows-1252 is converted first: no valid UTF-8 at its end.
void BM_LoadBigPoolWindows1252(benchmark::State& state)
{
    static const std::string pool = bigPool(50) + "caf\xE9\r\n";
    loadFromMemory(state, pool, false);
}
BENCHMARK(BM_LoadBigPoolWindows1252)->Unit(benchmark::kMillisecond);

// --- From a file: reading it into memory is part of the load ---

void BM_LoadFile50MB(benchmark::State& state)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("brimlow-bench-" + std::to_string(::getpid()) + ".bml"))
            .string();
    {
        std::ofstream out(path, std::ios::binary);
        out << bigPool(50);
    }
    auto s = std::make_unique<PoolState>();
    LoadQuestionFile(*s, path);
    for (auto _ : state) {
        ResetPool(*s);
        s->QuestionCount = 0;
        const LoadResult r = LoadQuestionFile(*s, path);
        benchmark::DoNotOptimize(r);
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bigPool(50).size()));
}
BENCHMARK(BM_LoadFile50MB)->Unit(benchmark::kMillisecond);

// The baseline for a file: read it into fresh memory, nothing else.
void BM_ReadFileOnly50MB(benchmark::State& state)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("brimlow-bench-" + std::to_string(::getpid()) + ".bml"))
            .string();
    {
        std::ofstream out(path, std::ios::binary);
        out << bigPool(50);
    }
    for (auto _ : state) {
        std::string bytes(std::filesystem::file_size(path), '\0');
        std::FILE* f = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
        benchmark::DoNotOptimize(splitLines(bytes));
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bigPool(50).size()));
}
BENCHMARK(BM_ReadFileOnly50MB)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
