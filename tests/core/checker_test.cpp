// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include "checker/checker.h"
#include "pool/loader.h"
#include "pool/pool.h"
#include "support/files.h"

using namespace brimlow;
namespace fs = std::filesystem;

namespace {

#ifndef BRIMLOW_EXAMPLES
#define BRIMLOW_EXAMPLES BRIMLOW_SOURCE_DIR "/examples"
#endif

const std::string pngBytes = std::string("\x89PNG\r\n\x1A\n", 8) + "rest of a picture";

// A fresh folder per test; pools are written here so pictures resolve next to them.
class TempDir {
public:
    TempDir()
    {
        static int serial = 0;
        path_ = fs::temp_directory_path() /
                ("brimlow-checker-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
        fs::create_directories(path_);
    }
    ~TempDir()
    {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string write(const std::string& name, const std::string& bytes) const
    {
        const fs::path p = path_ / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

struct Expected {
    Severity severity;
    int line;
    int question;
    auto operator<=>(const Expected&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Expected& e)
{
    return os << '{' << (e.severity == Severity::Error ? "error" : "warning") << ", line " << e.line
              << ", question " << e.question << '}';
}

constexpr Severity E = Severity::Error;
constexpr Severity W = Severity::Warning;

std::vector<Expected> found(const PoolReport& r)
{
    std::vector<Expected> v;
    for (const Finding& f : r.findings)
        v.push_back({f.severity, f.line, f.question});
    std::ranges::sort(v);
    return v;
}

// n questions of four lines each ("#1", text, "#2", a right answer), then a closing "#".
std::string manyQuestions(int n)
{
    std::string s;
    for (int i = 1; i <= n; ++i)
        s += "#1\nQuestion " + std::to_string(i) + "\n#2\nXA: yes\n";
    return s + "#\n";
}

struct FindingCase {
    std::string name;
    std::optional<std::string> text; // nothing: the file does not exist
    std::vector<Expected> findings;
    std::string fileName = "pool.bml";
};

void PrintTo(const FindingCase& c, std::ostream* os)
{
    *os << c.name;
}

class CheckerFindings : public ::testing::TestWithParam<FindingCase> {};

TEST_P(CheckerFindings, ReportsWhereAndHowBad)
{
    const FindingCase& c = GetParam();
    TempDir dir;
    dir.write("dot.png", pngBytes);
    const std::string path = c.text ? dir.write(c.fileName, *c.text) : dir.file(c.fileName);

    const PoolReport r = CheckPoolFile(path);

    std::vector<Expected> expected = c.findings;
    std::ranges::sort(expected);
    EXPECT_EQ(found(r), expected);
    EXPECT_EQ(r.hasError(), std::ranges::any_of(expected, [](const Expected& e) { return e.severity == E; }));
    for (const Finding& f : r.findings)
        EXPECT_FALSE(f.message.empty());
    EXPECT_TRUE(std::ranges::is_sorted(r.findings, {}, &Finding::line)) << "findings in file order";
}

// Line numbers in the comments count from 1.
INSTANTIATE_TEST_SUITE_P(
    Checker, CheckerFindings,
    ::testing::Values(
        FindingCase{"clean", "#Pool\nTiny\n#1\nQ\n#2\nXA\n B\n#3\nremark\n#\n", {}},
        FindingCase{"no_right_answer", "#1\nQ\n#2\n A\n B\n#\n", {{E, 1, 1}}},
        FindingCase{"no_answer_block", "#1\nQ\n#\n", {{E, 1, 1}}},
        // the second question starts on a "#1" held back after the first answer block
        FindingCase{"second_question_without_right", "#1\nQ1\n#2\nXA\n#1\nQ2\n#2\n A\n#\n", {{E, 5, 2}}},
        FindingCase{"no_right_answer_crlf", "#1\r\nQ\r\n#2\r\n A\r\n#\r\n", {{E, 1, 1}}},
        FindingCase{"x_on_eighth_is_right", "#1\nQ\n#2\n A\n B\n C\n D\n E\n F\n G\nXH\n#\n", {}},
        // line 12 is the ninth answer
        FindingCase{"nine_answers", "#1\nQ\n#2\nXA\n B\n C\n D\n E\n F\n G\n H\n I\n#\n", {{W, 12, 1}}},
        FindingCase{
            "x_on_ninth", "#1\nQ\n#2\nXA\n B\n C\n D\n E\n F\n G\n H\nXI\n#\n", {{W, 12, 1}, {E, 12, 1}}},
        FindingCase{"x_on_tenth_and_eleventh",
                    "#1\nQ\n#2\nXA\n B\n C\n D\n E\n F\n G\n H\n I\nXJ\nxK\n#\n",
                    {{W, 12, 1}, {E, 13, 1}, {E, 14, 1}}},
        // the "#2" on line 2 is read as question text; told once, not again as "no right answer"
        FindingCase{"answer_marker_right_after_question", "#1\n#2\nXA\n B\n#3\nremark\n#\n", {{E, 2, 1}}},
        FindingCase{"question_swallowed", "#1\nQ1\n#1\nQ2\n#2\nXA\n#\n", {{E, 3, 1}}},
        // marker lines the reader passes over lose what they start
        FindingCase{
            "remark_without_answers_swallows_question", "#1\nQ1\n#3\nr\n#1\nQ2\n#2\nXA\n#\n", {{E, 5, 1}}},
        FindingCase{"header_key_ends_question_block", "#1\nQ\n#Pool\nName\n#2\nXA\n#\n", {{E, 3, 1}}},
        FindingCase{"remark_marker_right_after_question", "#1\n#3\nr\n#2\nXA\n#\n", {{E, 2, 1}}},
        FindingCase{"second_answer_block", "#1\nQ\n#2\nXA\n#3\nr\n#2\n B\n#\n", {{W, 7, 1}}},
        FindingCase{"header_key_lower_case", "#pool\nName\n#1\nQ\n#2\nXA\n#\n", {{W, 1, 0}}},
        FindingCase{"header_key_upper_case", "#COPYRIGHT\nMe\n#1\nQ\n#2\nXA\n#\n", {{W, 1, 0}}},
        FindingCase{"header_key_trailing_blank", "#Time \n5 min\n#1\nQ\n#2\nXA\n#\n", {{W, 1, 0}}},
        FindingCase{"header_key_closes_answer_block", "#1\nQ\n#2\nXA\n#time\n10 minutes\n#\n", {{W, 5, 1}}},
        FindingCase{"header_key_after_bom_and_lone_cr",
                    "\xEF\xBB\xBF#1\r\nQ\r\n#2\rXA\r#POOL\rName\r#\r",
                    {{W, 5, 1}}},
        // a value line that looks like a key is the value, and other marker lines only close blocks
        FindingCase{"header_value_like_key", "#Pool\n#pool\n#1\nQ\n#2\nXA\n#\n", {}},
        FindingCase{"other_marker_lines", "#1\nQ\n#2\nXA\n#end\n#1\nQ\n#2\nXA\n# \n", {}},
        FindingCase{"block_before_first_question", "#4\nstray.png\n#1\nQ\n#2\nXA\n#\n", {{W, 1, 0}}},
        // a remark block does not hold its closing "#1" back, so the first question is lost too
        FindingCase{"remark_before_first_question",
                    "#3\nstray remark\n#1\nQ\n#2\nXA\n#\n",
                    {{W, 1, 0}, {E, 3, 0}, {W, 5, 0}}},
        FindingCase{"empty_answer_line", "#1\nQ\n#2\nXA\n\n B\n#\n", {{W, 5, 1}}},
        FindingCase{"empty_lines_in_question_and_remark", "#1\nQ\n\nmore\n#2\nXA\n#3\nr\n\nr2\n#\n", {}},
        FindingCase{"empty_picture_line_last", "#1\nQ\n#2\nXA\n#4\n\n#\n", {{W, 6, 1}, {E, 6, 1}}},
        FindingCase{"empty_picture_line_then_name", "#1\nQ\n#2\nXA\n#4\n\ndot.png\n#\n", {{W, 6, 1}}},
        FindingCase{"ends_inside_answer_block", "#1\nQ\n#2\nXA\n B", {{W, 3, 1}}},
        FindingCase{"ends_inside_answer_block_after_line_end", "#1\nQ\n#2\nXA\n B\n", {{W, 3, 1}}},
        FindingCase{"ends_inside_question_block", "#1\nQ\n", {{E, 1, 1}, {W, 1, 1}}},
        FindingCase{"windows_1252", "#1\nCaf\xE9?\n#2\nXA\n#\n", {{W, 0, 0}}},
        FindingCase{"utf8", "#1\nCaf\xC3\xA9?\n#2\nXA\n#\n", {}},
        FindingCase{"bom_then_windows_1252", "\xEF\xBB\xBF#1\nCaf\xE9?\n#2\nXA\n#\n", {{W, 0, 0}}},
        FindingCase{"missing_picture", "#1\nQ\n#2\nXA\n#4\nnothere.png\n#\n", {{E, 6, 1}}},
        // the last name of a picture block counts
        FindingCase{"picture_second_name_missing", "#1\nQ\n#2\nXA\n#4\ndot.png\ngone.png\n#\n", {{E, 7, 1}}},
        FindingCase{"picture_next_to_pool", "#1\nQ\n#2\nXA\n#4\ndot.png\n#\n", {}},
        FindingCase{
            "picture_of_second_question", "#1\nQ\n#2\nXA\n#1\nQ\n#2\nXA\n#4\nno.bmp\n#\n", {{E, 10, 2}}},
        FindingCase{"enciphered", "#1\nQ\n#2\nXA\n#\n", {{E, 0, 0}}, "pool.bmx"},
        FindingCase{"enciphered_upper_case", "#1\nQ\n#2\nXA\n#\n", {{E, 0, 0}}, "POOL.BMX"},
        FindingCase{"cannot_open", std::nullopt, {{E, 0, 0}}}, FindingCase{"empty_file", "", {}},
        FindingCase{"exactly_500", manyQuestions(500), {}},
        FindingCase{"more_than_500", manyQuestions(502), {{E, 2001, 501}}}),
    [](const auto& row) { return row.param.name; });

TEST(Checker, FolderIsNoPool)
{
    TempDir dir;
    const PoolReport r = CheckPoolFile(dir.path().string());
    EXPECT_EQ(found(r), (std::vector<Expected>{{E, 0, 0}}));
    EXPECT_FALSE(r.read);
}

TEST(Checker, MoreThan500KeepsTheFirst500)
{
    TempDir dir;
    const PoolReport r = CheckPoolFile(dir.write("big.bml", manyQuestions(503)));
    EXPECT_EQ(r.questionsInFile, 503);
    ASSERT_EQ(r.questions.size(), 500u);
    EXPECT_EQ(r.questions.back().line, 1997);
}

struct PictureCase {
    std::string name;
    std::string picture;                // as written in the pool
    std::optional<std::string> content; // nothing: a folder of that name
    bool error;
};

void PrintTo(const PictureCase& c, std::ostream* os)
{
    *os << c.name;
}

class CheckerPictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(CheckerPictures, ChecksTheKindByItsFirstBytes)
{
    const PictureCase& c = GetParam();
    TempDir dir;
    if (c.content)
        dir.write(c.picture, *c.content);
    else
        fs::create_directories(dir.path() / c.picture);
    const PoolReport r = CheckPoolFile(dir.write("pool.bml", "#1\nQ\n#2\nXA\n#4\n" + c.picture + "\n#\n"));

    const std::vector<Expected> expected =
        c.error ? std::vector<Expected>{{E, 6, 1}} : std::vector<Expected>{};
    EXPECT_EQ(found(r), expected);
}

INSTANTIATE_TEST_SUITE_P(Checker, CheckerPictures,
                         ::testing::Values(PictureCase{"png", "dot.png", pngBytes, false},
                                           PictureCase{"png_upper_case_extension", "DOT.PNG", pngBytes,
                                                       false},
                                           PictureCase{"png_in_subfolder", "pics/dot.png", pngBytes, false},
                                           PictureCase{"bmp", "dot.bmp", "BM rest", false},
                                           PictureCase{"jpeg", "photo.jpg", "\xFF\xD8\xFF\xE0rest", false},
                                           PictureCase{"gif89", "anim.gif", "GIF89a rest", false},
                                           PictureCase{"gif87", "old.gif", "GIF87a rest", false},
                                           PictureCase{"png_name_bmp_bytes", "dot.png", "BM rest", true},
                                           PictureCase{"png_truncated_signature", "dot.png", "\x89PNG", true},
                                           PictureCase{"text_named_png", "fake.png", "not a picture", true},
                                           PictureCase{"text_named_bmp", "fake.bmp", "not a picture", true},
                                           PictureCase{"empty_file", "empty.bmp", "", true},
                                           PictureCase{"folder", "folder.png", std::nullopt, true}),
                         [](const auto& row) { return row.param.name; });

// A named pipe as the picture must be reported, not opened: opening it would block the check.
TEST(Checker, NamedPipePictureIsReportedWithoutBlocking)
{
    TempDir dir;
    ASSERT_EQ(mkfifo((dir.path() / "pipe.png").c_str(), 0600), 0);
    const PoolReport r = CheckPoolFile(dir.write("pool.bml", "#1\nQ\n#2\nXA\n#4\npipe.png\n#\n"));
    EXPECT_EQ(found(r), (std::vector<Expected>{{E, 6, 1}}));
}

// A named pipe as the pool must be reported, not opened: the open would wait for a writer for
// ever. Checked in a child process that an alarm ends, so a blocked check fails instead of hanging.
TEST(CheckerDeathTest, NamedPipePoolIsReportedWithoutBlocking)
{
    TempDir dir;
    const std::string pipe = dir.file("pipe.bml");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EXIT(
        {
            alarm(10);
            const PoolReport r = CheckPoolFile(pipe);
            const bool told = r.findings.size() == 1 && !r.read &&
                              r.findings[0].message == "cannot open the file: it cannot be read";
            std::exit(told ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A Windows-1252 pool: the reader looks at its lines as the file holds them and turns only what
// it keeps into UTF-8; the check quotes the marker lines as they are, and names the rest in UTF-8.
TEST(Checker, WindowsPoolIsQuotedAndKeptInUtf8)
{
    TempDir dir;
    const PoolReport r =
        CheckPoolFile(dir.write("pool.bml", "#pool \t\nCaf\xE9 name\n#4 caf\xE9\nx\xE9.png\n#1\n"
                                            "Caf\xE9?\n#2\nXA\xE9\n B\n#3\nR\xE9\n#\n#4\nb\xE9.png\n#\n"));
    std::vector<std::string> messages;
    for (const Finding& f : r.findings)
        messages.push_back(std::to_string(f.line) + ": " + f.message);
    EXPECT_EQ(
        messages,
        (std::vector<std::string>{
            "0: the file is not valid UTF-8, so it is read as Windows-1252; save it as UTF-8 if its "
            "accented letters look wrong",
            "1: \"#pool \t\" is not the header key \"#Pool\" (written exactly so), so it and the pool name "
            "after it are skipped",
            "3: the \"#4\" block comes before the first question (\"#1\") and is skipped",
            "14: picture \"b\xC3\xA9.png\" does not exist (looked for \"" + dir.file("b\xC3\xA9.png") +
                "\")"}));
    ASSERT_EQ(r.questions.size(), 1u);
    EXPECT_EQ(r.questions[0].text, "\r\nCaf\xC3\xA9?\r\n\r\n A\xC3\xA9\r\n B");
    EXPECT_EQ(r.questions[0].remark, "R\xC3\xA9\r\n");
    EXPECT_EQ(r.questions[0].picture, "b\xC3\xA9.png");
}

// Pools the exit-code rows refer to by name.
class CheckerRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::vector<std::string> clean{"#1", "Q", "#2", "XA", "#"};
        files_["clean"] = pool("clean.bml", clean);
        files_["warning"] = pool("warning.bml", {"#pool", "Name", "#1", "Q", "#2", "XA", "#"});
        files_["error"] = pool("error.bml", {"#1", "Q", "#2", " A", "#"});
        files_["-dash"] = pool("-dash.bml", clean);
        files_["missing"] = dir_.file("missing.bml");
    }
    std::string pool(const std::string& name, const std::vector<std::string>& lines) const
    {
        const std::string path = dir_.file(name);
        EXPECT_TRUE(support::writePoolFile(path, lines));
        return path;
    }
    std::vector<std::string> args(const std::vector<std::string>& words) const
    {
        std::vector<std::string> out;
        for (const std::string& w : words)
            out.push_back(files_.contains(w) ? files_.at(w) : w);
        return out;
    }
    int run(const std::vector<std::string>& words)
    {
        out_.str({});
        err_.str({});
        return RunPoolCheck(args(words), out_, err_);
    }

    TempDir dir_;
    std::map<std::string, std::string> files_;
    std::ostringstream out_;
    std::ostringstream err_;
};

class CheckerExitCode : public CheckerRun,
                        public ::testing::WithParamInterface<std::tuple<std::vector<std::string>, int>> {};

TEST_P(CheckerExitCode, TellsCleanErrorsAndUsage)
{
    const auto& [words, code] = GetParam();
    EXPECT_EQ(run(words), code);
    if (code == 2) {
        EXPECT_TRUE(out_.str().empty());
        EXPECT_NE(err_.str().find("Usage: brimlow --check"), std::string::npos);
    } else {
        EXPECT_TRUE(err_.str().empty());
    }
}

using Words = std::vector<std::string>;
INSTANTIATE_TEST_SUITE_P(
    Checker, CheckerExitCode,
    ::testing::Values(std::tuple{Words{}, 2}, std::tuple{Words{"--json"}, 2},
                      std::tuple{Words{"--frobnicate", "clean"}, 2}, std::tuple{Words{"clean", "-x"}, 2},
                      std::tuple{Words{"clean"}, 0}, std::tuple{Words{"warning"}, 0},
                      std::tuple{Words{"--json", "clean", "warning"}, 0}, std::tuple{Words{"error"}, 1},
                      std::tuple{Words{"clean", "error", "warning"}, 1}, std::tuple{Words{"missing"}, 1},
                      std::tuple{Words{"--json", "error"}, 1}, std::tuple{Words{"--", "-dash"}, 0},
                      std::tuple{Words{"-"}, 1}));

TEST(Checker, TextReportLayout)
{
    PoolReport r;
    r.path = "solar.bml";
    r.read = true;
    r.pool = "The solar system";
    r.time = "10 minutes";
    r.questions.resize(3);
    r.questionsInFile = 3;
    r.findings = {{W, 0, 0, "the file is read as Windows-1252"},
                  {E, 14, 3, "no answer is marked right, so it cannot be answered"},
                  {W, 20, 0, "stray block"}};
    std::ostringstream out;
    PrintTextReport(r, out);
    EXPECT_EQ(out.str(),
              "solar.bml\n"
              "  Copyright: (none)\n"
              "  Pool:      The solar system\n"
              "  Time:      10 minutes\n"
              "  Questions: 3\n"
              "solar.bml: warning: the file is read as Windows-1252\n"
              "solar.bml:14: question 3: error: no answer is marked right, so it cannot be answered\n"
              "solar.bml:20: warning: stray block\n"
              "solar.bml: 1 error, 2 warnings\n");

    PoolReport unread;
    unread.path = "gone.bml";
    unread.findings = {{E, 0, 0, "cannot open the file: No such file or directory"}};
    out.str({});
    PrintTextReport(unread, out);
    EXPECT_EQ(out.str(), "gone.bml\n"
                         "gone.bml: error: cannot open the file: No such file or directory\n"
                         "gone.bml: 1 error, 0 warnings\n");
}

TEST_F(CheckerRun, TextReportNamesEachFinding)
{
    EXPECT_EQ(run({"error", "clean"}), 1);
    const std::string text = out_.str();
    EXPECT_NE(text.find(files_["error"] + ":1: question 1: error: no answer is marked right"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(files_["clean"] + ": no findings\n"), std::string::npos) << text;
}

TEST_F(CheckerRun, JsonMatchesTheLoadedPool)
{
    const std::string data = BRIMLOW_TEST_DATA "/checker/clean.bml";
    const std::string oddName = dir_.write("caf\xE9.bml", "#1\nQ\n#2\nXA\n#\n"); // not UTF-8
    ASSERT_EQ(run({"--json", data, "error", "missing", oddName}), 1);

    nlohmann::json doc;
    ASSERT_NO_THROW(doc = nlohmann::json::parse(out_.str())) << out_.str();
    const auto& files = doc.at("files");
    ASSERT_EQ(files.size(), 4u);

    // the clean data pool, question by question against the loader
    auto s = std::make_unique<PoolState>();
    ASSERT_TRUE(LoadQuestionFile(*s, data).ok());
    const auto& clean = files[0];
    EXPECT_EQ(clean.at("path"), data);
    EXPECT_EQ(clean.at("header"), (nlohmann::json{{"copyright", "Checker test data, free to use"},
                                                  {"pool", "Small sample"},
                                                  {"time", "5 minutes"}}));
    EXPECT_TRUE(clean.at("findings").empty()) << clean.at("findings");
    const auto& qs = clean.at("questions");
    ASSERT_EQ(qs.size(), 3u);
    ASSERT_EQ(s->QuestionCount, 3);
    const std::vector<int> startLines{7, 15, 27};
    const std::vector<nlohmann::json> rights{{"A"}, {"A", "C"}, {"B"}};
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const auto& q = qs[static_cast<std::size_t>(k - 1)];
        const dbrec& d = s->Questions[k];
        EXPECT_EQ(q.at("number"), k);
        EXPECT_EQ(q.at("text"), d.Text);
        EXPECT_EQ(q.at("right"), rights[static_cast<std::size_t>(k - 1)]);
        EXPECT_EQ(q.at("answerCount"), d.AnswerCount);
        EXPECT_EQ(q.at("remark"), d.Remark);
        EXPECT_EQ(q.at("picture"), d.Picture);
        EXPECT_EQ(q.at("line"), startLines[static_cast<std::size_t>(k - 1)]);
    }
    EXPECT_NE(qs[1].at("text").get<std::string>().find("\r\n\r\n A: metre\r\n"), std::string::npos);
    EXPECT_EQ(qs[1].at("remark"), "The second is a unit of time.\r\nThe other two measure length.\r\n");

    // findings carry what the checker found
    const PoolReport error = CheckPoolFile(files_["error"]);
    const auto& ef = files[1].at("findings");
    ASSERT_EQ(ef.size(), error.findings.size());
    ASSERT_EQ(ef.size(), 1u);
    EXPECT_EQ(ef[0].at("severity"), "error");
    EXPECT_EQ(ef[0].at("line"), 1);
    EXPECT_EQ(ef[0].at("question"), 1);
    EXPECT_EQ(ef[0].at("message"), error.findings[0].message);

    // a file that cannot be read still has its full shape
    const auto& missing = files[2];
    EXPECT_EQ(missing.at("header").at("pool"), "");
    EXPECT_TRUE(missing.at("questions").empty());
    EXPECT_EQ(missing.at("findings").size(), 1u);

    EXPECT_TRUE(files[3].at("findings").empty());
}

// A pool another format's reader made: the reader's findings join the checker's own in file order,
// and the questions keep the lines they start at.
TEST(Checker, ReadPoolJoinsReaderFindings)
{
    TempDir dir;
    dir.write("dot.png", pngBytes);
    auto s = std::make_unique<PoolState>();
    ResetPool(*s);
    s->QuestionCount = 3;
    for (int k = 1; k <= 3; ++k) {
        s->Questions[k].Text = "\r\nQuestion " + std::to_string(k) + "\r\n\r\n A: yes\r\n B: no";
        s->Questions[k].AnswerCount = 2;
        s->Questions[k].Right[1] = k == 2 ? 0 : 1; // question 2: nothing right
    }
    s->Questions[1].Picture = "dot.png";
    s->Questions[3].Picture = "gone.png";

    const PoolReport r = CheckReadPool(
        dir.file("quiz.gift"), *s,
        {{E, 7, 0, "question skipped: essay question"}, {W, 2, 1, "question changed: 9 answers"}}, {2, 5, 9});

    EXPECT_EQ(found(r), (std::vector<Expected>{{E, 5, 2}, {E, 7, 0}, {E, 9, 3}, {W, 2, 1}}));
    EXPECT_TRUE(std::ranges::is_sorted(r.findings, {}, &Finding::line));
    ASSERT_EQ(r.questions.size(), 3u);
    EXPECT_EQ(r.questions[2].line, 9);
    EXPECT_EQ(r.questions[1].right, "");
    std::ostringstream text;
    PrintTextReport(r, text);
    EXPECT_NE(text.str().find(dir.file("quiz.gift") + ":7: error: question skipped: essay question\n"),
              std::string::npos)
        << text.str();
}

// Files of other formats go to the caller's reader first; the rest to the pool loader.
TEST(Checker, OtherFormatsAreAskedFirst)
{
    TempDir dir;
    const std::string pool = dir.write("pool.bml", "#1\nQ\n#2\nXA\n#\n");
    const std::string quiz = dir.file("quiz.gift");
    std::vector<std::string> asked;
    std::ostringstream out, err;
    const int code =
        RunPoolCheck({quiz, pool}, out, err, [&](const std::string& path) -> std::optional<PoolReport> {
            asked.push_back(path);
            if (!path.ends_with(".gift"))
                return std::nullopt;
            PoolReport r;
            r.path = path;
            r.findings.push_back({E, 4, 0, "question skipped: essay question"});
            return r;
        });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(asked, (std::vector<std::string>{quiz, pool}));
    EXPECT_NE(out.str().find(quiz + ":4: error: question skipped: essay question\n"), std::string::npos);
    EXPECT_NE(out.str().find(pool + ": no findings\n"), std::string::npos) << out.str();
}

TEST(Checker, ExamplePoolIsClean)
{
    const std::string path = BRIMLOW_EXAMPLES "/solar-system.bml";
    if (!fs::exists(path))
        GTEST_SKIP() << path << " is not there yet";
    const PoolReport r = CheckPoolFile(path);
    std::ostringstream text;
    PrintTextReport(r, text);
    EXPECT_TRUE(r.findings.empty()) << text.str();
    EXPECT_GE(r.questions.size(), 10u);
}

} // namespace
