// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "files/fileerrortext.h"
#include "interchange/interchange.h"
#include "pool/loader.h"
#include "pool/pool.h"

namespace brimlow::testing {

namespace fs = std::filesystem;

// BRIMLOW_TEST_DATA must be defined when the tests are compiled; every data file is looked up
// under its interchange folder.
inline const fs::path DataDir = fs::path(BRIMLOW_TEST_DATA) / "interchange";

// Reads the whole file in binary mode, so CR LF pairs and every byte pass unchanged. A file that
// cannot be opened gives an empty string rather than an error.
inline std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void writeBytes(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::unique_ptr<PoolState> emptyPool()
{
    auto s = std::make_unique<PoolState>();
    ResetPool(*s);
    // Questions are numbered from 1; the count is set to zero after the reset, so a reader starts
    // on a pool with no questions.
    s->QuestionCount = 0;
    return s;
}

// The words the window and the command line give for a result's error; empty when it is Ok.
inline std::string errorText(const ImportResult& r)
{
    return FileErrorText(r.error).toStdString();
}

// The pool a .bml text gives: what every reader's result is compared with.
inline std::unique_ptr<PoolState> poolFromBml(std::string_view bml)
{
    auto s = emptyPool();
    // The loader's result is ignored, so a bad .bml text shows up only as a difference in
    // describe.
    LoadQuestionBytes(*s, bml);
    return s;
}

// One line per question, readable in a failure message.
inline std::string describe(const PoolState& s)
{
    std::string out;
    for (int i = 1; i <= s.QuestionCount; ++i) {
        const dbrec& q = s.Questions[i];
        std::string right;
        // Right marks become letters: index 1 prints A, so a mark at index 9 prints I.
        for (int j = 1; j <= MaxAnswerMarks; ++j)
            if (q.Right[j])
                right += static_cast<char>('A' + j - 1);
        std::string text = q.Text;
        // CR LF pairs become |, so each question stays on one line: "a\r\nb" is listed as a|b.
        for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 1))
            text.replace(at, 2, "|");
        std::string remark = q.Remark;
        for (std::size_t at = remark.find("\r\n"); at != std::string::npos; at = remark.find("\r\n", at + 1))
            remark.replace(at, 2, "|");
        out += std::to_string(i) + ": [" + text + "] right=" + right +
               " answers=" + std::to_string(q.AnswerCount) + " remark=[" + remark + "] picture=[" +
               q.Picture + "]\n";
    }
    return out;
}

inline void expectSameQuestions(const PoolState& actual, const PoolState& expected)
{
    // A single string comparison, so gtest prints both full listings on a mismatch.
    EXPECT_EQ(describe(actual), describe(expected));
}

struct ExpectedIssue {
    int line;
    std::string reasonPart; // a part of the reason
    // False when the question was changed and kept rather than left out.
    bool skipped = true;
};

inline void expectIssues(const std::vector<ImportIssue>& actual, const std::vector<ExpectedIssue>& expected)
{
    std::string got;
    for (const ImportIssue& i : actual)
        got += std::to_string(i.line) + (i.skipped ? " skipped: " : " changed: ") + i.reason + "\n";
    // ASSERT returns from the function when the counts differ, so the loop below never reads past
    // the end of actual.
    ASSERT_EQ(actual.size(), expected.size()) << got;
    // Issues are matched by position, so their order counts.
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(actual[k].line, expected[k].line) << got;
        EXPECT_NE(actual[k].reason.find(expected[k].reasonPart), std::string::npos) << got;
        EXPECT_EQ(actual[k].skipped, expected[k].skipped) << got;
    }
}

// A folder of its own for one test, removed afterwards.
class TempFolder {
public:
    TempFolder()
    {
        // current_test_info is null outside a running test, hence the fallback name.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name =
            "brimlow-interchange-" + std::to_string(::getpid()) + "-" + (info ? info->name() : "test");
        // Parameterised test names contain '/', which would otherwise make a nested path.
        for (char& c : name)
            if (c == '/')
                c = '-';
        path_ = fs::temp_directory_path() / name;
        // Removes anything an earlier run under the same name left behind, so the folder starts
        // empty.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder()
    {
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

} // namespace brimlow::testing
