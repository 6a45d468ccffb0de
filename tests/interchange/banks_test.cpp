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
};

const std::vector<BankCase> BankCases = {
    // "~=" marks a right answer; it adds no blank answer and shifts no letter.
    {"TildeEqualsIsARightAnswer",
     Reader::Gift,
     "tilde-equals.gift",
     "#1\nWhich planet has the shortest year?\n#2\nXA: Mercury\n B: Venus\n C: Mars\n"
     "#1\nWhich moon is the largest?\n#2\n A: Titan\nXB: Ganymede\n C: Europa\n#\n",
     {}},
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
}

INSTANTIATE_TEST_SUITE_P(Files, BankTest, ::testing::ValuesIn(BankCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace brimlow::testing
