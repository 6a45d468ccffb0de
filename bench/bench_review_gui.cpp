// SPDX-License-Identifier: MIT
// The evaluation report of 500 questions without pictures (PDF and HTML), and opening the review
// window on that evaluation.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "pool/loader.h"
#include "testrun/windows/report.h"
#include "testrun/windows/review.h"
#include "widgets/dialogs.h"

namespace {

// 500 questions of two lines, four answers (one or two right) and a remark; every third one
// answered wrong, every seventh not at all, every eleventh flagged.
const brimlow::EvaluationSnapshot& evaluation()
{
    static const brimlow::EvaluationSnapshot snapshot = [] {
        std::string text = "#Pool\r\nBenchmark pool\r\n";
        for (int k = 1; k <= brimlow::MaxQuestions; ++k) {
            const std::string n = std::to_string(k);
            text += "#1\r\nQuestion " + n + ": which of these answers is the right one?\r\n";
            text += "A second line of the question, as many have.\r\n#2\r\n";
            text += "XA: the first answer of question " + n + "\r\n B: the second answer\r\n";
            text +=
                (k % 2 == 0 ? "X" : " ") + std::string("C: the third answer\r\n D: the fourth answer\r\n");
            text += "#3\r\nA remark on question " + n + " that explains the answer.\r\n";
        }
        text += "#\r\n";
        auto state = std::make_unique<brimlow::PoolState>();
        brimlow::LoadQuestionBytes(*state, text);
        brimlow::EvaluationSnapshot s;
        s.poolPath = "/pools/benchmark.bml";
        s.poolTitle = "Benchmark pool";
        s.startedAtMs = 1780000000000;
        s.evaluatedAtMs = s.startedAtMs + 1800000;
        s.questionCount = state->QuestionCount;
        for (int k = 1; k <= state->QuestionCount; ++k) {
            brimlow::QuestionOutcome o;
            o.number = o.poolNumber = k;
            o.question = state->Questions[k];
            o.flagged = k % 11 == 0;
            if (k % 7 != 0) {
                o.answer.Answered = 1;
                o.answer.Chosen = o.question.Right;
                if (k % 3 == 0)
                    o.answer.Chosen[2] = 1;
            }
            o.verdict = k % 7 == 0   ? brimlow::Verdict::NotAnswered
                        : k % 3 == 0 ? brimlow::Verdict::Wrong
                                     : brimlow::Verdict::Right;
            s.right += o.verdict == brimlow::Verdict::Right ? 1 : 0;
            s.questions.push_back(std::move(o));
        }
        s.resultText = "Your result are 57.2%";
        return s;
    }();
    return snapshot;
}

void report(benchmark::State& state, ReportFormat format)
{
    QTemporaryDir dir;
    const QString path =
        dir.filePath(format == ReportFormat::Pdf ? QStringLiteral("r.pdf") : QStringLiteral("r.html"));
    const EvaluationReport r(evaluation());
    int pages = 0;
    for (auto _ : state) {
        QString error;
        if (!r.write(path, format, &error, &pages))
            state.SkipWithError("the report was not written");
    }
    state.counters["pages"] = pages;
}

void BM_ReportPdf500(benchmark::State& state)
{
    report(state, ReportFormat::Pdf);
}
void BM_ReportHtml500(benchmark::State& state)
{
    report(state, ReportFormat::Html);
}

// Creating the window, handing it the evaluation and showing its first question.
void BM_OpenReview500(benchmark::State& state)
{
    QtDialogs dialogs;
    const brimlow::EvaluationSnapshot& s = evaluation();
    for (auto _ : state) {
        TReview review(dialogs);
        review.setSnapshot(s);
        review.showQuestion(3);
        review.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(review.currentQuestion());
    }
}

BENCHMARK(BM_ReportPdf500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportHtml500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenReview500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
