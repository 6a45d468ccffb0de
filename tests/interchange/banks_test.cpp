// SPDX-License-Identifier: MIT
// Banks as the learning platform and exam tools export them: each fixture shows one way a real
// file used to be read wrongly.
#include "support.h"

#include "interchange/gift.h"
#include "interchange/moodlexml.h"

namespace brimlow::testing {
namespace {

enum class Reader { Gift, MoodleXml };

ImportResult readWith(Reader reader, PoolState& s, std::string_view bytes)
{
    return reader == Reader::Gift ? ReadGift(s, bytes) : ReadMoodleXml(s, bytes);
}

struct BankCase {
    const char* name;
    Reader reader;
    const char* file; // under tests/data/interchange/banks
    std::string expectedBml;
    std::vector<ExpectedIssue> issues;
    std::vector<ExpectedIssue> notes = {};
    std::string poolName = {};
};

const std::vector<BankCase> BankCases = {
    // "~=" marks a right answer; it adds no blank answer and shifts no letter.
    {"TildeEqualsIsARightAnswer",
     Reader::Gift,
     "tilde-equals.gift",
     "#1\nWhich planet has the shortest year?\n#2\nXA: Mercury\n B: Venus\n C: Mars\n"
     "#1\nWhich moon is the largest?\n#2\n A: Titan\nXB: Ganymede\n C: Europa\n#\n",
     {}},

    // Categories are information: no skipped question, and the only one names the pool.
    {"OneCategoryNamesThePool",
     Reader::MoodleXml,
     "one-category.xml",
     "#1\nWhich planet is red?\n#2\nXA: Mars\n B: Venus\n#\n",
     {},
     {{4, "category $course$/top/Inner planets", false}},
     "Inner planets"},
    {"TwoCategoriesNameNoPool",
     Reader::Gift,
     "two-categories.gift",
     "#1\nWhich planet is red?\n#2\nXA: Mars\n B: Venus\n#1\nWhich planet has rings?\n#2\nXA: Saturn\n B: "
     "Mars\n#\n",
     {},
     {{2, "category $course$/top/Inner planets", false}, {6, "category $course$/top/Outer planets", false}},
     ""},
    // Text after the answers: a missing-word question, its blank in the text.
    {"MissingWordIsTaken",
     Reader::Gift,
     "missing-word.gift",
     "#1\nThe largest planet is _____ by far.\n#2\n A: Mars\nXB: Jupiter\n C: Venus\n"
     "#1\nMars has two _____ called Phobos and Deimos.\n#2\nXA: moons\n B: rings\n#\n",
     {}},
    // No answer is right: skipped with a finding, not taken as a question the check refuses.
    {"NoRightAnswerMoodleXml",
     Reader::MoodleXml,
     "no-right-answer.xml",
     "#1\nWhich planet is red?\n#2\nXA: Mars\n B: Venus\n#\n",
     {{4, "no right answer"}}},
    {"NoRightAnswerGift",
     Reader::Gift,
     "no-right-answer.gift",
     "#1\nWhich planet is red?\n#2\nXA: Mars\n B: Venus\n#\n",
     {{1, "no right answer"}}},
    // One answer to choose but two full marks: taken as "tick both", reported as a change.
    {"TwoFullMarksMoodleXml",
     Reader::MoodleXml,
     "two-full-marks.xml",
     "#1\nWhich name has Venus?\n#2\nXA: Evening star\nXB: Morning star\n C: Red planet\n"
     "#1\nWhich are gas giants?\n#2\nXA: Jupiter\nXB: Saturn\n C: Mars\n#\n",
     {{4, "2 answers earn full marks", false}}},
    {"TwoFullMarksGift",
     Reader::Gift,
     "two-full-marks.gift",
     "#1\nWhich name has Venus?\n#2\nXA: Evening star\nXB: Morning star\n C: Red planet\n"
     "#1\nWhich are gas giants?\n#2\nXA: Jupiter\nXB: Saturn\n C: Mars\n#\n",
     {{1, "2 answers earn full marks", false}}},
};

class BankTest : public ::testing::TestWithParam<BankCase> {};

TEST_P(BankTest, IsReadAsThePlatformReadsIt)
{
    const BankCase& c = GetParam();
    auto s = emptyPool();
    const ImportResult r = readWith(c.reader, *s, readBytes(DataDir / "banks" / c.file));
    ASSERT_TRUE(r.ok()) << errorText(r);
    expectSameQuestions(*s, *poolFromBml(c.expectedBml));
    expectIssues(r.issues, c.issues);
    expectIssues(r.notes, c.notes);
    EXPECT_EQ(s->PoolName, c.poolName);
}

INSTANTIATE_TEST_SUITE_P(Files, BankTest, ::testing::ValuesIn(BankCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace brimlow::testing
