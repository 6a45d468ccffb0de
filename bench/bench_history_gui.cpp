// SPDX-License-Identifier: MIT
// The attempt history: recording one evaluation of 500 questions (with the scheduling of its
// questions), and with 10,000 recorded attempts of 100 questions each, the hardest-question query
// alone and the history window opened afresh (database opened, table, chart and hardest questions
// filled and painted); the due summaries over 100,000 scheduled questions in 50 pools.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

#include "history/historydb.h"
#include "history/historywindow.h"
#include "pool/evaluation.h"
#include "pool/loader.h"
#include "widgets/dialogs.h"

namespace {

using namespace brimlow;

std::unique_ptr<QTemporaryDir> folder;

// A pool file of `n` questions of a few lines each, and a loaded copy of it.
struct BenchPool {
    QString path;
    std::vector<dbrec> questions;
};

BenchPool makePool(const QString& name, int n)
{
    BenchPool p;
    p.path = folder->filePath(name);
    QByteArray file;
    for (int k = 1; k <= n; ++k) {
        dbrec q;
        q.Text = "\r\nQuestion " + std::to_string(k) +
                 " about something worth knowing,\r\nwith a second line." +
                 "\r\n\r\n A: one\r\n B: two\r\n C: three\r\n D: four";
        q.AnswerCount = 4;
        q.Right[1 + k % 4] = 1;
        file += QByteArray::fromStdString(q.Text);
        p.questions.push_back(std::move(q));
    }
    QFile f(p.path);
    if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size())
        std::abort();
    return p;
}

// An evaluation of every question; about one in four missed, varying with `seed`.
EvaluationSnapshot evaluation(const BenchPool& p, int seed, qint64 at)
{
    EvaluationSnapshot e;
    e.poolPath = p.path.toStdString();
    e.poolTitle = "Benchmark pool";
    e.startedAtMs = at - 600000;
    e.evaluatedAtMs = at;
    e.limitMinutes = 30;
    e.questionCount = int(p.questions.size());
    std::uint32_t r = std::uint32_t(seed) * 2654435761u + 1;
    for (std::size_t i = 0; i < p.questions.size(); ++i) {
        QuestionOutcome o;
        o.number = o.poolNumber = int(i + 1);
        o.question = p.questions[i];
        o.answer.Answered = 1;
        r = r * 1664525u + 1013904223u;
        const bool right = (r >> 24) % 4 != 0;
        o.verdict = right ? Verdict::Right : Verdict::Wrong;
        o.answer.Chosen[right ? 1 + int(i + 1) % 4 : 1 + int(i + 2) % 4] = 1;
        e.right += right ? 1 : 0;
        e.questions.push_back(std::move(o));
    }
    e.resultText = "Your result are " + std::to_string(100 * e.right / e.questionCount) + "%";
    return e;
}

constexpr qint64 Start = 1735725600000; // 1 January 2025
constexpr qint64 Hour = 3600 * 1000;
constexpr qint64 Day = 24 * Hour;

void BM_RecordAttempt500(benchmark::State& state)
{
    const BenchPool pool = makePool(QStringLiteral("record500.bml"), 500);
    HistoryDb db(folder->filePath(QStringLiteral("record.sqlite")));
    std::vector<EvaluationSnapshot> snapshots;
    for (int i = 0; i < 16; ++i)
        snapshots.push_back(evaluation(pool, i, Start + i * Hour));
    // Each a day after the one before, across repetitions too: the newest review of each question,
    // as evaluations come.
    static qint64 day = 0;
    snapshots[0].evaluatedAtMs = Start + day++ * Day;
    db.record(snapshots[0]); // opens the file and creates the schema
    std::size_t i = 0;
    for (auto _ : state) {
        EvaluationSnapshot& next = snapshots[i++ % snapshots.size()];
        next.evaluatedAtMs = Start + day++ * Day;
        const qint64 id = db.record(next);
        if (id == 0)
            state.SkipWithError("nothing recorded");
        benchmark::DoNotOptimize(id);
    }
}
BENCHMARK(BM_RecordAttempt500)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(200)
    ->ReportAggregatesOnly(true);

// 10,000 attempts of 100 questions each, made once for the benchmarks below.
const QString& bigHistory(BenchPool* poolOut = nullptr)
{
    static BenchPool pool;
    static const QString path = [] {
        pool = makePool(QStringLiteral("big.bml"), 100);
        const QString file = folder->filePath(QStringLiteral("big.sqlite"));
        HistoryDb db(file);
        for (int i = 0; i < 10000; ++i)
            db.record(evaluation(pool, i, Start + i * Hour));
        return file;
    }();
    if (poolOut)
        *poolOut = pool;
    return path;
}

void BM_HardestQuery10000(benchmark::State& state)
{
    BenchPool pool;
    HistoryDb db(bigHistory(&pool));
    if (db.attempts(pool.path).size() != 10000)
        state.SkipWithError("history not filled");
    for (auto _ : state) {
        const std::vector<QuestionStats> hard = db.hardest(pool.path);
        benchmark::DoNotOptimize(hard.data());
    }
}
BENCHMARK(BM_HardestQuery10000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Recording when the history is long: the same work, in a file of 10,000 attempts.
void BM_RecordAttempt100Into10000(benchmark::State& state)
{
    BenchPool pool;
    static const QString copy = [] {
        const QString file = folder->filePath(QStringLiteral("big-copy.sqlite"));
        QFile::copy(bigHistory(), file);
        return file;
    }();
    bigHistory(&pool);
    HistoryDb db(copy);
    static int i = 0;
    db.record(evaluation(pool, i, Start + (20000 + i) * Hour)); // opens the file
    ++i;
    const EvaluationSnapshot next = evaluation(pool, i, Start + (20000 + i) * Hour);
    ++i;
    for (auto _ : state) {
        const qint64 id = db.record(next);
        if (id == 0)
            state.SkipWithError("nothing recorded");
    }
}
BENCHMARK(BM_RecordAttempt100Into10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(50)
    ->ReportAggregatesOnly(true);

// What a user waits for after Ctrl+H: the database opened, everything read and painted once.
void BM_HistoryWindowShow10000(benchmark::State& state)
{
    BenchPool pool;
    const QString file = bigHistory(&pool);
    QList<QuestionIdentity> identities;
    for (const dbrec& q : pool.questions)
        identities << HistoryDb::questionIdentity(q);
    QtDialogs dialogs;
    for (auto _ : state) {
        HistoryDb db(file);
        THistory window(&db, &dialogs);
        window.setPool(pool.path, QStringLiteral("Benchmark pool"), identities);
        window.showHistory();
        const QPixmap shot = window.grab();
        benchmark::DoNotOptimize(shot.cacheKey());
    }
}
BENCHMARK(BM_HistoryWindowShow10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// A pool file as the loader reads it, of `n` questions, and its questions as loaded.
BenchPool makeLoadedPool(const QString& name, int n, const std::string& stem)
{
    BenchPool p;
    p.path = folder->filePath(name);
    std::string file = "#Pool\r\nBenchmark pool\r\n";
    for (int k = 1; k <= n; ++k) {
        file += "#1\r\n" + stem + ' ' + std::to_string(k) +
                " about something worth knowing,\r\nwith a second line.\r\n#2\r\n";
        for (int j = 1; j <= 4; ++j)
            file += std::string(j == 1 + k % 4 ? "X" : " ") + char('A' + j - 1) + ": answer " +
                    std::to_string(j) + "\r\n";
    }
    QFile f(p.path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(file.data(), qint64(file.size())) != qint64(file.size()))
        std::abort();
    f.close();
    auto s = std::make_unique<PoolState>();
    ResetPool(*s);
    s->QuestionCount = 0;
    if (!LoadQuestionFile(*s, p.path.toStdString()).ok() || s->QuestionCount != n)
        std::abort();
    for (int k = 1; k <= n; ++k)
        p.questions.push_back(s->Questions[k]);
    return p;
}

// 50 pools, each edited three times: every version's 500 questions were answered twice, so 2,000
// questions per pool have a memory state and the pool file holds the last 500 of them.
const QString& dueHistory()
{
    static const QString path = [] {
        const QString file = folder->filePath(QStringLiteral("due.sqlite"));
        HistoryDb db(file);
        for (int p = 0; p < 50; ++p) {
            for (int version = 0; version < 4; ++version) {
                const BenchPool pool =
                    makeLoadedPool(QStringLiteral("due-%1.bml").arg(p), 500,
                                   "Pool " + std::to_string(p) + " version " + std::to_string(version));
                for (int round = 0; round < 2; ++round)
                    db.record(evaluation(pool, p * 8 + version * 2 + round,
                                         Start + (version * 20 + round * 3 + p % 5) * Day + p * Hour));
            }
        }
        return file;
    }();
    return path;
}

// What the due window waits for: the database opened, the states read, each pool file read to
// count its new questions.
void BM_DueSummaries100000(benchmark::State& state)
{
    const QString file = dueHistory();
    const qint64 now = Start + 90 * Day;
    for (auto _ : state) {
        HistoryDb db(file);
        QString error;
        const std::vector<DueSummary> due = db.dueSummaries(now, &error);
        int scheduled = 0;
        for (const DueSummary& d : due)
            scheduled += d.scheduled;
        if (due.size() != 50 || scheduled != 50 * 500 || !error.isEmpty())
            state.SkipWithError("history not filled");
        benchmark::DoNotOptimize(due.data());
    }
}
BENCHMARK(BM_DueSummaries100000)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

// A changed desired retention: every state replayed from the log (200,000 reviews) and written
// again, then the summaries read.
void BM_DueRescheduled100000(benchmark::State& state)
{
    const QString copy = folder->filePath(QStringLiteral("due-copy.sqlite"));
    QFile::remove(copy);
    QFile::copy(dueHistory(), copy);
    HistoryDb db(copy);
    int round = 0;
    for (auto _ : state) {
        db.setDesiredRetention(++round % 2 == 0 ? 0.9 : 0.85);
        QString error;
        const std::vector<DueSummary> due = db.dueSummaries(Start + 90 * Day, &error);
        if (due.size() != 50 || !error.isEmpty())
            state.SkipWithError("history not filled");
    }
}
BENCHMARK(BM_DueRescheduled100000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The history window's chart is a plugin of the build, which the program finds beside itself
    // and this benchmark is told of.
    if (qEnvironmentVariableIsEmpty("BRIMLOW_PLUGIN_DIR"))
        qputenv("BRIMLOW_PLUGIN_DIR", BRIMLOW_BUILD_PLUGIN_DIR);
    QApplication app(argc, argv);
    folder = std::make_unique<QTemporaryDir>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    folder.reset();
    return 0;
}
