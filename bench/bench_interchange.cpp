// SPDX-License-Identifier: MIT
// Reading question files of other programs: GIFT of 500 questions (goal 2 ms) and of 10,000, of
// which 500 are loaded and the rest counted (goal 40 ms); Moodle XML of 500 questions (goal 10 ms),
// once as this program writes it and once as a learning platform exports it, with HTML everywhere;
// one question of 1 MB of HTML (nested tables, nested blocks, flat text, tables side by side,
// nested lists; goal 1 s each).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "interchange/aiken.h"
#include "interchange/gift.h"
#include "interchange/moodlexml.h"
#include "interchange/textconvert.h"
#include "pool/pool.h"

using namespace brimlow;

namespace {

// A teacher's GIFT file: a comment, titles, four answers (one right, or two by weight), feedback
// on some answers and a general feedback on every third question.
std::string makeGift(int questions)
{
    std::string gift = "// Generated for the benchmark\n\n$CATEGORY: $course$/top/Planets\n\n";
    for (int i = 1; i <= questions; ++i) {
        const std::string n = std::to_string(i);
        gift += "::Question " + n + "::Question " + n +
                " asks which of these planets fits the description, " +
                "and whether \\{braces\\} still read right? {\n";
        if (i % 4 == 0) {
            gift += "\t~%50%Jupiter#A gas giant.\n\t~%50%Saturn\n\t~%-100%Mars\n\t~%-100%Mercury\n";
        } else {
            gift += "\t=Jupiter#Right: the largest of them.\n\t~Saturn#Close, but "
                    "smaller.\n\t~Mars\n\t~Mercury\n";
        }
        if (i % 3 == 0)
            gift += "\t####The planets differ in size by more than a factor of twenty.\n";
        gift += "}\n\n";
    }
    return gift;
}

// A Moodle XML export: HTML question text, answers and feedback in HTML as well.
std::string makeMoodleExport(int questions)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n";
    for (int i = 1; i <= questions; ++i) {
        const std::string n = std::to_string(i);
        xml +=
            "  <question type=\"multichoice\">\n    <name><text>Question " + n +
            "</text></name>\n"
            "    <questiontext format=\"html\"><text><![CDATA[<p dir=\"ltr\" style=\"text-align: left;\">"
            "Question " +
            n +
            " asks which of these planets is the <strong>largest</strong>.</p>]]></text>"
            "</questiontext>\n"
            "    <generalfeedback format=\"html\"><text><![CDATA[<p>Jupiter is the largest planet.</p>]]>"
            "</text></generalfeedback>\n"
            "    <defaultgrade>1.0000000</defaultgrade>\n    <penalty>0.3333333</penalty>\n"
            "    <hidden>0</hidden>\n    <single>true</single>\n    <shuffleanswers>true</shuffleanswers>\n"
            "    <answernumbering>abc</answernumbering>\n";
        for (const char* planet : {"Jupiter", "Saturn", "Mars", "Mercury"}) {
            xml += std::string("    <answer fraction=\"") + (planet[0] == 'J' ? "100" : "0") +
                   "\" format=\"html\"><text><![CDATA[<p dir=\"ltr\">" + planet +
                   "</p>]]></text><feedback format=\"html\"><text></text></feedback></answer>\n";
        }
        xml += "  </question>\n";
    }
    return xml + "</quiz>\n";
}

std::string makeAiken(int questions)
{
    std::string aiken;
    for (int i = 1; i <= questions; ++i)
        aiken += "Question " + std::to_string(i) +
                 " asks which of these planets is the largest.\nA. Jupiter\nB. Saturn\nC. Mars\nD. Mercury\n"
                 "ANSWER: A\n\n";
    return aiken;
}

// As the program opens a file: one pool state, emptied before each read.
template <typename Read> void readFile(benchmark::State& state, const std::string& bytes, Read read)
{
    static GuiForTextDocuments gui;
    auto s = std::make_unique<PoolState>();
    read(*s, bytes); // the first read touches the pool's memory
    for (auto _ : state) {
        ResetPool(*s);
        s->QuestionCount = 0;
        const ImportResult r = read(*s, bytes);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(s->QuestionCount);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["KB"] = static_cast<double>(bytes.size()) / 1024.0;
    state.counters["questions"] = s->QuestionCount;
}

ImportResult readGift(PoolState& s, const std::string& b)
{
    return ReadGift(s, b);
}
ImportResult readMoodle(PoolState& s, const std::string& b)
{
    return ReadMoodleXml(s, b);
}
ImportResult readAiken(PoolState& s, const std::string& b)
{
    return ReadAiken(s, b);
}

void BM_ReadGift500(benchmark::State& state)
{
    static const std::string gift = makeGift(500);
    readFile(state, gift, readGift);
}
BENCHMARK(BM_ReadGift500)->Unit(benchmark::kMillisecond);

void BM_ReadGift10000(benchmark::State& state)
{
    static const std::string gift = makeGift(10000);
    readFile(state, gift, readGift);
}
BENCHMARK(BM_ReadGift10000)->Unit(benchmark::kMillisecond);

void BM_ReadMoodleXml500AsWritten(benchmark::State& state)
{
    static const std::string xml = [] {
        static GuiForTextDocuments gui;
        auto s = std::make_unique<PoolState>();
        ReadGift(*s, makeGift(500));
        return WriteMoodleXml(*s, {}).bytes;
    }();
    readFile(state, xml, readMoodle);
}
BENCHMARK(BM_ReadMoodleXml500AsWritten)->Unit(benchmark::kMillisecond);

void BM_ReadMoodleXml500Export(benchmark::State& state)
{
    static const std::string xml = makeMoodleExport(500);
    readFile(state, xml, readMoodle);
}
BENCHMARK(BM_ReadMoodleXml500Export)->Unit(benchmark::kMillisecond);

// An export as a maths or science bank writes it: every text HTML, each question with a table, a
// list, code and a subscript, all kept beside the plain text.
std::string makeFormattedExport(int questions)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n";
    for (int i = 1; i <= questions; ++i) {
        const std::string n = std::to_string(i);
        xml += "  <question type=\"multichoice\">\n    <name><text>Q" + n +
               "</text></name>\n    <questiontext format=\"html\"><text><![CDATA[<p>Question " + n +
               ": which value of <i>x</i><sub>" + n +
               "</sub> fits?</p><table border=\"1\"><tr><th>x</th><th>f(x)</th></tr><tr><td>" + n +
               "</td><td>" + std::to_string(i * i) +
               "</td></tr></table><ul><li>first</li><li><b>second</b></li></ul><pre>for (int k = 0; k < " +
               n +
               "; ++k)\n    sum += k;</pre>]]></text></questiontext>\n"
               "    <generalfeedback format=\"html\"><text><![CDATA[<p>See <a href=\"https://example.org/" +
               n + "\">the table</a>.</p>]]></text></generalfeedback>\n    <single>true</single>\n";
        for (int a = 0; a < 4; ++a)
            xml += std::string("    <answer fraction=\"") + (a == 0 ? "100" : "0") +
                   "\" format=\"html\"><text><![CDATA[<p><b>" + std::to_string(i + a) +
                   "</b> units<sup>2</sup></p>]]>"
                   "</text><feedback format=\"html\"><text><![CDATA[<p>Answer " +
                   n + "." + std::to_string(a) + "</p>]]></text></feedback></answer>\n";
        xml += "  </question>\n";
    }
    return xml + "</quiz>\n";
}

void BM_ReadMoodleXml500Formatted(benchmark::State& state)
{
    static const std::string xml = makeFormattedExport(500);
    readFile(state, xml, readMoodle);
}
BENCHMARK(BM_ReadMoodleXml500Formatted)->Unit(benchmark::kMillisecond);

void BM_ReadAiken500(benchmark::State& state)
{
    static const std::string aiken = makeAiken(500);
    readFile(state, aiken, readAiken);
}
BENCHMARK(BM_ReadAiken500)->Unit(benchmark::kMillisecond);

void BM_WriteGift500(benchmark::State& state)
{
    static GuiForTextDocuments gui;
    auto s = std::make_unique<PoolState>();
    ReadGift(*s, makeGift(500));
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteGift(*s));
}
BENCHMARK(BM_WriteGift500)->Unit(benchmark::kMillisecond);

// One question whose text is 256 KB or 1 MB of hostile or plain HTML (goal: 1 MB in at most 1 s).
std::string makeHtmlQuestion(int kind, std::size_t bytes)
{
    static const char* const pieces[] = {
        "<table><tr><td>",                                // nested tables, never closed
        "<div>",                                          // nested blocks, never closed
        "<p>Words of a long text, one after the other. ", // flat paragraphs
        "<table><tr><td>cell</td></tr></table>",          // tables side by side
        "<ul><li>",                                       // nested lists
    };
    const std::string piece = pieces[kind];
    std::string text = "[html]";
    while (text.size() < bytes)
        text += piece;
    return text + "x {=a ~b}\n";
}

void BM_ReadGiftHtmlQuestion(benchmark::State& state)
{
    const std::string gift =
        makeHtmlQuestion(static_cast<int>(state.range(0)), static_cast<std::size_t>(state.range(1)) << 10);
    readFile(state, gift, readGift);
}
BENCHMARK(BM_ReadGiftHtmlQuestion)
    ->ArgNames({"kind", "KB"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {256, 1024}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
