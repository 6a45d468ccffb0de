// SPDX-License-Identifier: MIT
// The class report over 300 learners' result files of a 500-question pool: reading the files and
// working out the figures, the figures alone, and the PDF and the web page made from them.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <random>
#include <string>
#include <vector>

#include "classstats/classstats.h"
#include "history/classreport.h"

namespace {

using namespace brimlow::classstats;

constexpr int Learners = 300;
constexpr int Questions = 500;

// Each learner's result file as `brimlow --history --json --pool` writes it: two tests of the
// whole pool, answered with the learner's ability against each question's difficulty.
const std::vector<std::string>& resultFiles()
{
    static const std::vector<std::string> files = [] {
        std::mt19937 random(26);
        std::uniform_real_distribution<double> unit(0, 1);
        std::vector<double> difficulty(Questions);
        for (double& d : difficulty)
            d = unit(random);
        std::vector<std::string> out;
        for (int l = 0; l < Learners; ++l) {
            const double ability = unit(random);
            std::string json = "[";
            for (int t = 0; t < 2; ++t) {
                if (t > 0)
                    json += ',';
                json += R"({"id":)" + std::to_string(t + 1) +
                        R"(,"poolFile":"/home/learner/pools/bench.bml","poolTitle":"Benchmark pool",)"
                        R"("poolSha256":"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef",)"
                        R"("kind":"whole","evaluatedMs":)" +
                        std::to_string(1700000000000LL + t * 86400000LL) + R"(,"learner":"Learner )" +
                        std::to_string(l) + R"(","answers":[)";
                for (int q = 0; q < Questions; ++q) {
                    const char right = char('A' + q % 4);
                    const bool ok =
                        unit(random) < 0.2 + 0.8 * ability * (1 - 0.6 * difficulty[std::size_t(q)]);
                    const char ticked = ok ? right : char('A' + (q + 1 + int(unit(random) * 3)) % 4);
                    if (q > 0)
                        json += ',';
                    json += R"({"number":)" + std::to_string(q + 1) + R"(,"poolNumber":)" +
                            std::to_string(q + 1) + R"(,"identity":")" + std::to_string(1000003LL * (q + 1)) +
                            R"(","question":"Question )" + std::to_string(q + 1) +
                            R"( about something worth knowing,\nwith a second line.","ticked":")" +
                            std::string(1, ticked) + R"(","right":")" + std::string(1, right) +
                            R"(","verdict":")" + (ok ? "right" : "wrong") + "\"}";
                }
                json += "]}";
            }
            json += "]\n";
            out.push_back(std::move(json));
        }
        return out;
    }();
    return files;
}

std::vector<ResultFile> parsedFiles()
{
    std::vector<ResultFile> out;
    for (std::size_t i = 0; i < resultFiles().size(); ++i)
        out.push_back(*parseResultFile(resultFiles()[i], "learner" + std::to_string(i) + ".json").file);
    return out;
}

// What the report needs from the bytes of the files: reading them and every figure.
void BM_ClassReportFiguresFromFiles(benchmark::State& state)
{
    resultFiles();
    for (auto _ : state) {
        std::vector<ResultFile> files;
        for (std::size_t i = 0; i < resultFiles().size(); ++i)
            files.push_back(*parseResultFile(resultFiles()[i], "learner" + std::to_string(i) + ".json").file);
        const ClassFigures f = computeClassFigures(files, Pick::First);
        benchmark::DoNotOptimize(f.alpha);
    }
    state.counters["MB"] = [] {
        double bytes = 0;
        for (const std::string& f : resultFiles())
            bytes += double(f.size());
        return bytes / 1e6;
    }();
}
BENCHMARK(BM_ClassReportFiguresFromFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ClassReportFigures(benchmark::State& state)
{
    const std::vector<ResultFile> files = parsedFiles();
    for (auto _ : state) {
        const ClassFigures f = computeClassFigures(files, Pick::Best);
        benchmark::DoNotOptimize(f.alpha);
    }
}
BENCHMARK(BM_ClassReportFigures)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ClassReportPdf(benchmark::State& state)
{
    const ClassFigures f = computeClassFigures(parsedFiles(), Pick::First);
    qint64 bytes = 0;
    for (auto _ : state)
        bytes = brimlow::classReportPdf(f).size();
    state.counters["kB"] = double(bytes) / 1e3;
}
BENCHMARK(BM_ClassReportPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ClassReportHtml(benchmark::State& state)
{
    const ClassFigures f = computeClassFigures(parsedFiles(), Pick::First);
    for (auto _ : state)
        benchmark::DoNotOptimize(brimlow::classReportHtml(f, QStringLiteral("histogram.png")).size());
}
BENCHMARK(BM_ClassReportHtml)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
