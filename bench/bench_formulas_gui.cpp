// SPDX-License-Identifier: MIT
// Typesetting formulas: the first after start (the plugin, WebEngine and MathJax loaded on the
// way), each further formula, a batch of a question's formulas at once, and one typeset before.
// Run as root, WebEngine needs QTWEBENGINE_DISABLE_SANDBOX=1 (set here when it is missing).
#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "widgets/formulas.h"

namespace {

brimlow::FormulaStyle style()
{
    brimlow::FormulaStyle s;
    s.pixelSize = 16;
    s.xHeight = 8;
    s.devicePixelRatio = 2;
    return s;
}

int serial = 0;

// A formula of its own each time: never typeset before.
QString freshFormula()
{
    return QStringLiteral("\\frac{a_{%1} + b^2}{\\sqrt{x_%1}} = \\sum_{i=1}^{n} i").arg(++serial);
}

void BM_FirstFormula(benchmark::State& state)
{
    for (auto _ : state) {
        const brimlow::FormulaPicture picture = brimlow::typesetFormula(freshFormula(), false, style());
        if (!picture.ok())
            state.SkipWithError(qPrintable(picture.error));
    }
}
// Once: only the first call after start pays for starting.
BENCHMARK(BM_FirstFormula)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FurtherFormula(benchmark::State& state)
{
    for (auto _ : state) {
        const brimlow::FormulaPicture picture = brimlow::typesetFormula(freshFormula(), false, style());
        if (!picture.ok())
            state.SkipWithError(qPrintable(picture.error));
    }
}
BENCHMARK(BM_FurtherFormula)->Unit(benchmark::kMillisecond);

// The formulas of a question and its answers typeset at once, then drawn: per formula.
void BM_FormulaInABatch(benchmark::State& state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        QList<brimlow::FormulaSpan> formulas;
        for (int i = 0; i < count; ++i)
            formulas.append({0, 0, freshFormula(), false});
        brimlow::prepareFormulas(formulas);
        for (const brimlow::FormulaSpan& formula : formulas) {
            if (!brimlow::typesetFormula(formula.tex, false, style()).ok())
                state.SkipWithError("not typeset");
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FormulaInABatch)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_CachedFormula(benchmark::State& state)
{
    const QString tex = freshFormula();
    brimlow::typesetFormula(tex, false, style());
    for (auto _ : state)
        benchmark::DoNotOptimize(brimlow::typesetFormula(tex, false, style()));
}
BENCHMARK(BM_CachedFormula)->Unit(benchmark::kMicrosecond);

// Another size of a formula typeset before: drawn anew from its SVG.
void BM_FormulaAtAnotherSize(benchmark::State& state)
{
    const QString tex = freshFormula();
    brimlow::FormulaStyle s = style();
    brimlow::typesetFormula(tex, false, s);
    for (auto _ : state) {
        s.pixelSize += 0.25;
        benchmark::DoNotOptimize(brimlow::typesetFormula(tex, false, s));
    }
}
BENCHMARK(BM_FormulaAtAnotherSize)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("BRIMLOW_PLUGIN_DIR"))
        qputenv("BRIMLOW_PLUGIN_DIR", BRIMLOW_BUILD_PLUGIN_DIR);
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
