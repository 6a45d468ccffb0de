// SPDX-License-Identifier: MIT
// The pool editor's live check on a pool of 500 questions: the time from the last key to the
// findings on show (the pause after the key included), what a key costs the GUI thread while
// checks run, and the check alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>

#include <string>

#include "checker/checker.h"
#include "editor/pooleditor.h"
#include "widgets/dialogs.h"

namespace {

// 500 questions of two lines, four answers and a remark; every fiftieth has no right answer, so
// the check has findings to list and underline.
std::string poolText()
{
    std::string text = "#Copyright\r\nBenchmark\r\n#Pool\r\nBenchmark pool\r\n#Time\r\n30 minutes\r\n";
    for (int k = 1; k <= 500; ++k) {
        const std::string n = std::to_string(k);
        text += "#1\r\nQuestion " + n + ": which of these answers is the right one?\r\n";
        text += "A second line of the question, as many have.\r\n#2\r\n";
        text += (k % 50 == 0 ? " " : "X") + std::string("A: the first answer of question ") + n + "\r\n";
        text += " B: the second answer\r\n C: the third answer\r\n D: the fourth answer\r\n";
        text += "#3\r\nA remark on question " + n + " that explains the answer.\r\n";
    }
    return text + "#\r\n";
}

struct EditorOnPool {
    QTemporaryDir dir;
    QtDialogs dialogs;
    PoolEditor editor{dialogs, QFont()};
    int line = 2000; // in the middle of the pool: a question line

    EditorOnPool()
    {
        const QString path = dir.filePath(QStringLiteral("bench.bml"));
        QFile f(path);
        const std::string text = poolText();
        if (!f.open(QIODevice::WriteOnly) || f.write(text.data(), qint64(text.size())) != qint64(text.size()))
            qFatal("cannot write the pool");
        f.close();
        editor.resize(1000, 700);
        editor.show();
        if (!editor.openFile(path))
            qFatal("cannot open the pool");
        waitForCheck();
        editor.goToLine(line);
    }

    // A key typed at the cursor: a letter, then Backspace, so the text stays the same size.
    void key(bool insert)
    {
        if (insert)
            editor.editorText->insertPlainText(QStringLiteral("x"));
        else
            editor.editorText->textCursor().deletePreviousChar();
    }

    void waitForCheck()
    {
        QEventLoop loop;
        QObject::connect(&editor, &PoolEditor::checked, &loop, &QEventLoop::quit);
        loop.exec();
    }
};

// From the last key until the check's findings are listed, underlined and previewed: the pause
// after the key, the check on its thread, and showing its findings.
void BM_LiveCheckAfterLastKey500(benchmark::State& state)
{
    EditorOnPool e;
    bool insert = true;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        e.key(insert);
        insert = !insert;
        e.waitForCheck();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["findings"] = double(e.editor.lastReport().findings.size());
}

// What one key costs the GUI thread while the checks run beside it: the edit, its colours and the
// restarted pause. Typing never waits for a check.
void BM_KeystrokeWhileChecking500(benchmark::State& state)
{
    EditorOnPool e;
    bool insert = true;
    for (auto _ : state) {
        e.key(insert);
        insert = !insert;
        QApplication::processEvents(); // hands a finished check's findings over, too
    }
}

// The checker alone on the pool's bytes, as the editor's thread runs it.
void BM_CheckBytes500(benchmark::State& state)
{
    const std::string text = poolText();
    for (auto _ : state)
        benchmark::DoNotOptimize(brimlow::CheckPoolBytes("/tmp/bench.bml", text).findings.size());
}

BENCHMARK(BM_LiveCheckAfterLastKey500)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeWhileChecking500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckBytes500)->Unit(benchmark::kMillisecond);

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
