// SPDX-License-Identifier: MIT
// Question texts written to take time or memory: each reads with its expected text and finding.
#include "support.h"

#include <functional>

#include "interchange/aiken.h"
#include "interchange/gift.h"
#include "interchange/moodlexml.h"

namespace brimlow::testing {
namespace {

std::string repeat(std::string_view piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

struct HostileTextCase {
    const char* name;
    std::function<std::string()> gift;
    std::string text; // the question's text as the pool holds it; empty: skipped
    std::vector<ExpectedIssue> issues;
};

void PrintTo(const HostileTextCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::string Flattened = "HTML nested more than 32 deep";

const HostileTextCase HostileTextCases[] = {
    {"TablesNestedTenDeep", // 30 elements
     [] {
         return "[html]" + repeat("<table><tr><td>", 10) + "deep" + repeat("</td></tr></table>", 10) +
                "{=a ~b}";
     },
     "\r\ndeep\r\n",
     {}},
    {"TablesNested2000Deep",
     [] {
         return "[html]" + repeat("<table><tr><td>", 2000) + "deep" + repeat("</td></tr></table>", 2000) +
                " after{=a ~b}";
     },
     // The ten tables kept end one line each.
     "\r\ndeep \r\n" + repeat(" \r\n", 9) + "after\r\n",
     {{1, Flattened, false}}},
    {"DivsNested5000DeepNeverClosed",
     [] { return "[html]<p>Which?</p>" + repeat("<div>", 5000) + "deep{=a ~b}"; },
     "\r\nWhich?\r\ndeep\r\n",
     {{1, Flattened, false}}},
    {"ParagraphsNeverClosedAreNotNested",
     [] { return "[html]" + repeat("<p>line", 100) + "{=a ~b}"; },
     "\r\n" + repeat("line\r\n", 100),
     {}},
    {"DeepAnswer",
     [] { return "[html]Which?{=" + repeat("<b>", 100) + "right ~wrong}"; },
     "\r\nWhich?\r\n",
     {{1, Flattened, false}}},
};

class HostileText : public ::testing::TestWithParam<HostileTextCase> {};

TEST_P(HostileText, ReadsWithItsTextAndFinding)
{
    const HostileTextCase& c = GetParam();
    auto s = emptyPool();
    const ImportResult r = ReadGift(*s, c.gift());
    expectIssues(r.issues, c.issues);
    if (c.text.empty()) {
        EXPECT_EQ(s->QuestionCount, 0);
        return;
    }
    ASSERT_EQ(s->QuestionCount, 1);
    const std::string& text = s->Questions[1].Text;
    EXPECT_EQ(text.substr(0, text.find("\r\n\r\n") + 2), c.text);
}

INSTANTIATE_TEST_SUITE_P(Gift, HostileText, ::testing::ValuesIn(HostileTextCases),
                         [](const auto& row) { return std::string(row.param.name); });

// --- Questions past 4,000,000 characters ----------------------------------------------------

const std::string Over(4'000'001, 'w');

struct TooLongCase {
    const char* name;
    std::function<ImportResult(PoolState&)> read; // a file with the long question, then "Next?"
    int line;                                     // where the long question starts
};

void PrintTo(const TooLongCase& c, std::ostream* os)
{
    *os << c.name;
}

const TooLongCase TooLongCases[] = {
    {"GiftText", [](PoolState& s) { return ReadGift(s, "// long\n" + Over + "{=a ~b}\n\nNext?{=a ~b}\n"); },
     2},
    {"GiftLineOfAnswers",
     [](PoolState& s) {
         return ReadGift(s, "Which?\n{=a ~" + Over.substr(0, 2'000'000) + " ~" + Over.substr(0, 2'000'001) +
                                "}\n\nNext?{=a ~b}\n");
     },
     1},
    {"AikenText",
     [](PoolState& s) {
         return ReadAiken(s, "Which?\n" + Over + "\nA. a\nB. b\nANSWER: A\n\nNext?\nA. a\nB. b\nANSWER: A\n");
     },
     1},
    {"AikenAnswers",
     [](PoolState& s) {
         return ReadAiken(s, "Which?\nA. " + Over.substr(0, 2'000'000) + "\nB. " + Over.substr(0, 2'000'001) +
                                 "\nANSWER: A\n\nNext?\nA. a\nB. b\nANSWER: A\n");
     },
     1},
    {"MoodleXmlAnswers",
     [](PoolState& s) {
         const std::string answer =
             "<answer fraction=\"0\"><text>" + Over.substr(0, 2'000'001) + "</text></answer>";
         return ReadMoodleXml(
             s, "<quiz>\n<question type=\"multichoice\"><questiontext><text>Which?</text></questiontext>" +
                    answer + answer +
                    "</question>\n<question type=\"multichoice\"><questiontext><text>Next?</text>"
                    "</questiontext><answer fraction=\"100\"><text>a</text></answer></question></quiz>");
     },
     2},
};

class TooLongQuestion : public ::testing::TestWithParam<TooLongCase> {};

TEST_P(TooLongQuestion, IsSkippedAndTheNextIsRead)
{
    auto s = emptyPool();
    const ImportResult r = GetParam().read(*s);
    expectIssues(r.issues, {{GetParam().line, "more than 4,000,000 characters", true}});
    ASSERT_EQ(s->QuestionCount, 1);
    EXPECT_TRUE(s->Questions[1].Text.starts_with("\r\nNext?\r\n")) << s->Questions[1].Text.substr(0, 40);
}

INSTANTIATE_TEST_SUITE_P(Formats, TooLongQuestion, ::testing::ValuesIn(TooLongCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace brimlow::testing
