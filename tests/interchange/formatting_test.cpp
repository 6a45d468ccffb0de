// SPDX-License-Identifier: MIT
// Formatted texts (HTML, Markdown, pictures in the text) are kept beside the plain text, from the
// file read to the file written.
#include "support.h"

#include "interchange/convert.h"

namespace brimlow::testing {
namespace {

const fs::path Banks = DataDir / "banks";

std::string kindName(TextKind k)
{
    return k == TextKind::Html ? "html" : k == TextKind::Markdown ? "markdown" : "plain";
}

// Every formatted text of the pool, one line each, as a failure shows it. Picture names are left
// out: they name files where each read stored them.
std::string formattedTexts(const PoolState& s)
{
    std::string out;
    const auto line = [&out](int i, const std::string& what, const FormattedText& t) {
        out += std::to_string(i) + " " + what + " " + kindName(t.kind) + ": " + t.source + "\n";
    };
    for (int i = 1; i <= s.QuestionCount; ++i) {
        const FormattedQuestion* f = s.Questions[i].Formatted.get();
        if (!f) {
            out += std::to_string(i) + " plain question\n";
            continue;
        }
        line(i, "text", f->text);
        for (std::size_t j = 0; j < f->answers.size(); ++j) {
            line(i, "answer " + std::to_string(j + 1), f->answers[j]);
            line(i, "feedback " + std::to_string(j + 1), f->feedback[j]);
        }
        line(i, "general", f->generalFeedback);
    }
    return out;
}

std::unique_ptr<PoolState> load(const fs::path& path, const fs::path& pictures)
{
    auto s = emptyPool();
    const ImportResult r = LoadAnyQuestionFile(*s, path.string(), pictures.string());
    EXPECT_TRUE(r.ok()) << errorText(r);
    return s;
}

TEST(FormattedText, MoodleXmlKeepsEveryTextWithItsKind)
{
    TempFolder pictures;
    const auto s = load(Banks / "formatted.xml", pictures.path());
    ASSERT_EQ(s->QuestionCount, 2);
    const FormattedQuestion* f = s->Questions[1].Formatted.get();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->text.kind, TextKind::Html);
    EXPECT_NE(f->text.source.find("<b>shortest</b>"), std::string::npos);
    ASSERT_EQ(f->answers.size(), 3u);
    EXPECT_EQ(f->answers[0].source, "<b>Mercury</b>");
    EXPECT_EQ(f->answers[2].kind, TextKind::Markdown);
    EXPECT_EQ(f->feedback[0].kind, TextKind::Markdown);
    EXPECT_EQ(f->feedback[1].source, "");
    EXPECT_NE(f->generalFeedback.source.find("https://example.org/orbits"), std::string::npos);
    // The picture in the text went into the cache, the one in the answer as well.
    ASSERT_EQ(f->text.pictures.size(), 1u);
    EXPECT_EQ(f->text.pictures[0].first, "@@PLUGINFILE@@/orbit.png");
    EXPECT_TRUE(fs::is_regular_file(f->text.pictures[0].second));
    ASSERT_EQ(f->answers[1].pictures.size(), 1u);
    EXPECT_TRUE(fs::is_regular_file(f->answers[1].pictures[0].second));
    // The plain text the pool shows and scores by is as before.
    EXPECT_NE(s->Questions[1].Text.find("Which planet has the shortest year, T1?"), std::string::npos);
    EXPECT_EQ(s->Questions[1].Right[1], 1);
    // A question of plain texts keeps none, as a .bml pool.
    EXPECT_EQ(s->Questions[2].Formatted, nullptr);
    EXPECT_EQ(poolFromBml("#1\nQ\n#2\nXA: a\n#\n")->Questions[1].Formatted, nullptr);
}

TEST(FormattedText, GiftKeepsHtmlAndMarkdown)
{
    TempFolder pictures;
    const auto s = load(Banks / "formatted.gift", pictures.path());
    ASSERT_EQ(s->QuestionCount, 2);
    EXPECT_EQ(formattedTexts(*s).substr(0, 40), "1 text html: Which planet has the <b>sho");
    const FormattedQuestion* f = s->Questions[1].Formatted.get();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->answers[0].source, "<i>Mercury</i>");
    EXPECT_EQ(f->answers[2].kind, TextKind::Markdown);
    EXPECT_EQ(f->feedback[0].source, "**Right**");
    EXPECT_EQ(f->generalFeedback.kind, TextKind::Html);
    ASSERT_EQ(f->text.pictures.size(), 1u);
    EXPECT_EQ(s->Questions[2].Formatted, nullptr);
}

struct RoundTripCase {
    const char* name;
    const char* in; // under banks/
    const char* out;
};

class FormattedRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// .xml -> .xml, .gift -> .gift and across: the formatted texts read back as they were read.
TEST_P(FormattedRoundTrip, KeepsTheFormattedText)
{
    TempFolder folder;
    const fs::path out = folder.path() / GetParam().out;
    std::ostringstream report, err;
    ASSERT_EQ(RunConvert((Banks / GetParam().in).string(), out.string(), false, report, err), 0)
        << report.str() << err.str();
    EXPECT_EQ(report.str().find("formatting dropped"), std::string::npos);
    const auto before = load(Banks / GetParam().in, folder.path() / "cache");
    const auto after = load(out, folder.path() / "cache");
    EXPECT_EQ(formattedTexts(*after), formattedTexts(*before));
    expectSameQuestions(*after, *before);
    // The pictures carried in the text come along: each still shows the same bytes.
    const FormattedQuestion* f = after->Questions[1].Formatted.get();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->text.pictures.size(), before->Questions[1].Formatted->text.pictures.size());
    for (std::size_t k = 0; k < f->text.pictures.size(); ++k)
        EXPECT_EQ(readBytes(f->text.pictures[k].second),
                  readBytes(before->Questions[1].Formatted->text.pictures[k].second));
}

INSTANTIATE_TEST_SUITE_P(Files, FormattedRoundTrip,
                         ::testing::Values(RoundTripCase{"XmlToXml", "formatted.xml", "out.xml"},
                                           RoundTripCase{"GiftToGift", "formatted.gift", "out.gift"},
                                           RoundTripCase{"GiftToXml", "formatted.gift", "out.xml"}),
                         [](const auto& row) { return std::string(row.param.name); });

// A pool holds plain text: each formatted question is told about, as a warning only.
TEST(FormattedText, ToBmlWarnsFormattingDroppedPerQuestion)
{
    TempFolder folder;
    const fs::path out = folder.path() / "out.bml";
    std::ostringstream report, err;
    EXPECT_EQ(RunConvert((Banks / "formatted.xml").string(), out.string(), false, report, err), 0)
        << err.str();
    EXPECT_NE(report.str().find("out.bml: question 1: formatting dropped"), std::string::npos)
        << report.str();
    EXPECT_EQ(report.str().find("question 2: formatting dropped"), std::string::npos) << report.str();
    EXPECT_EQ(err.str(), "");
    const auto pool = emptyPool();
    ASSERT_TRUE(LoadQuestionFile(*pool, out.string()).status == LoadStatus::Ok);
    EXPECT_EQ(pool->QuestionCount, 2);
    EXPECT_EQ(pool->Questions[1].Formatted, nullptr);
}

} // namespace
} // namespace brimlow::testing
