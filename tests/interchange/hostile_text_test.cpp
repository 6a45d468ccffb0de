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

} // namespace
} // namespace brimlow::testing
