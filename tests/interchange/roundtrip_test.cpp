// SPDX-License-Identifier: MIT
// A pool goes out to another format and comes back with the same questions, answers, right marks,
// remarks and pictures.
#include "support.h"

#include "interchange/aiken.h"
#include "interchange/bmlwriter.h"
#include "interchange/gift.h"
#include "interchange/moodlexml.h"
#include "pool/picturepath.h"

namespace brimlow::testing {
namespace {

// The reference pool; the folder it sits in is also where its picture names are resolved.
const fs::path PlanetsPool = DataDir / "roundtrip/planets.bml";

// EXPECT is used here instead of ASSERT, since gtest's ASSERT macros can only return from
// functions that return void.
std::unique_ptr<PoolState> planets()
{
    auto s = emptyPool();
    EXPECT_TRUE(LoadQuestionFile(*s, PlanetsPool.string()).ok());
    EXPECT_EQ(s->QuestionCount, 5);
    return s;
}

// The picture bytes each question shows, found the way the picture window finds them.
std::vector<std::string> pictureBytes(const PoolState& s, const fs::path& folder)
{
    std::vector<std::string> bytes;
    for (int i = 1; i <= s.QuestionCount; ++i) {
        const std::string& name = s.Questions[i].Picture;
        // An empty picture name stays an empty string; a name that ResolvePicturePath finds in
        // folder gives the bytes of that file.
        const fs::path found = name.empty() ? fs::path() : ResolvePicturePath(folder, name);
        // A name that resolves to no file is compared as the name itself, so a missing picture
        // must still come back under the same name.
        bytes.push_back(found.empty() ? name : readBytes(found));
    }
    return bytes;
}

TEST(RoundTrip, BmlWriterIsReadBackAsTheSamePool)
{
    const auto pool = planets();
    // The writer's output is read back with the ordinary .bml loader.
    const auto back = poolFromBml(WriteBml(*pool));
    expectSameQuestions(*back, *pool);
    EXPECT_EQ(back->PoolCopyright, pool->PoolCopyright);
    EXPECT_EQ(back->PoolName, "Planets");
    EXPECT_EQ(back->PoolTime, pool->PoolTime);
}

TEST(RoundTrip, BmlThroughGiftAndBack)
{
    const auto pool = planets();
    // All five questions leave as GIFT without a writer issue.
    const ExportResult gift = WriteGift(*pool);
    EXPECT_EQ(gift.questionsWritten, 5);
    expectIssues(gift.issues, {});
    auto back = emptyPool();
    const ImportResult r = ReadGift(*back, gift.bytes);
    ASSERT_TRUE(r.ok());
    // Only the ninth answer's X, kept visible as the loader keeps it, is reported again.
    expectIssues(r.issues, {{32, "after the eighth", false}});
    expectSameQuestions(*back, *pool);
    // GIFT keeps picture names, so both pools resolve their pictures in the reference pool's
    // folder.
    EXPECT_EQ(pictureBytes(*back, PlanetsPool.parent_path()), pictureBytes(*pool, PlanetsPool.parent_path()));
    // Back through the .bml writer, as the converter writes it.
    expectSameQuestions(*poolFromBml(WriteBml(*back)), *pool);
}

TEST(RoundTrip, BmlThroughMoodleXmlAndBack)
{
    // Receives the pictures that the Moodle reader writes back.
    TempFolder folder;
    const auto pool = planets();
    // Given the pool's folder, the writer can find the picture files; the base64 check below shows
    // that it embedded them.
    const ExportResult xml = WriteMoodleXml(*pool, PlanetsPool.parent_path().string());
    EXPECT_EQ(xml.questionsWritten, 5);
    expectIssues(xml.issues, {});
    EXPECT_NE(xml.bytes.find("encoding=\"base64\""), std::string::npos);

    auto back = emptyPool();
    ImportOptions options;
    options.pictureFolder = folder.path().string();
    const ImportResult r = ReadMoodleXml(*back, xml.bytes, options);
    ASSERT_TRUE(r.ok()) << errorText(r);
    // Exactly one reader issue is expected; its content is not checked here.
    ASSERT_EQ(r.issues.size(), 1u);
    // The pictures come back as files of the same content, named by it.
    EXPECT_EQ(pictureBytes(*back, folder.path()), pictureBytes(*pool, PlanetsPool.parent_path()));
    for (int i = 1; i <= back->QuestionCount; ++i) {
        // The names may differ, since the reader names written files by content, so only whether a
        // picture is present is compared. The original name is then copied in, so the full
        // comparison checks everything else.
        EXPECT_EQ(back->Questions[i].Picture.empty(), pool->Questions[i].Picture.empty());
        back->Questions[i].Picture = pool->Questions[i].Picture;
    }
    expectSameQuestions(*back, *pool);
}

// The read results are not checked. The pool first read from the file is the reference, and
// writing it as GIFT or as Moodle XML and reading that back must give the same pool.
TEST(RoundTrip, GiftAndMoodleXmlReadTheirOwnOutputAlike)
{
    // A file of another program: read, written, read again gives the same pool.
    for (const char* file : {"gift/constructs.gift", "gift/truefalse.gift", "gift/feedback.gift",
                             "gift/escapes.gift", "gift/formats.gift", "gift/hash-lines.gift"}) {
        SCOPED_TRACE(file);
        auto first = emptyPool();
        ReadGift(*first, readBytes(DataDir / file));
        auto again = emptyPool();
        ReadGift(*again, WriteGift(*first).bytes);
        expectSameQuestions(*again, *first);
        auto viaXml = emptyPool();
        ReadMoodleXml(*viaXml, WriteMoodleXml(*first, {}).bytes);
        expectSameQuestions(*viaXml, *first);
    }
}

TEST(RoundTrip, AikenKeepsWhatItCanHold)
{
    const auto pool = planets();
    // Each of the first four questions needs something Aiken cannot hold, so it is reported and
    // left out; only the fifth, with nine answers and one right, is written.
    const ExportResult aiken = WriteAiken(*pool);
    expectIssues(aiken.issues,
                 {{1, "no remark"}, {2, "one right answer"}, {3, "no remark"}, {4, "no picture"}});
    EXPECT_EQ(
        aiken.bytes,
        "Which one was never a planet?\nA. Mercury\nB. Venus\nC. Earth\nD. Mars\nE. Jupiter\nF. Saturn\n"
        "G. Uranus\nH. Neptune\nI. The Moon\nANSWER: I\n\n");
    auto back = emptyPool();
    // Read back, the question has no remark and no picture, and the right mark stays on the ninth
    // answer.
    ReadAiken(*back, aiken.bytes);
    expectSameQuestions(*back, *poolFromBml("#1\nWhich one was never a planet?\n#2\n A: Mercury\n B: Venus\n"
                                            " C: Earth\n D: Mars\n E: Jupiter\n F: Saturn\n G: Uranus\n"
                                            " H: Neptune\nXI: The Moon\n#\n"));
}

// Pools whose text GIFT or Moodle XML could misread if it were written as it stands.
struct TrickyCase {
    const char* name;
    std::string bml;
};

// Puts the same text in the question, the right answer A and the remark, so each writer must
// protect it in all three places.
std::string question(const std::string& text)
{
    return "#1\n" + text + "\n#2\nXA: " + text + "\n B: other\n#3\n" + text + "\n#\n";
}

// Each row holds text that a reader could take as GIFT syntax, a format marker, a comment, an
// escape or whitespace to trim, or a picture name shaped like an embedded file, a URL or a data
// URI; the writers must write it so that it comes back unchanged. The \x literals are split
// because an escape takes every hex digit after it, such as the b of break.
const std::vector<TrickyCase> TrickyCases = {
    {"CommentLine", question("// looks like a comment")},
    {"FormatMarker", question("[html]<b>not html</b>")},
    {"Title", question("::not a title::")},
    {"Category", question("$CATEGORY: not a category")},
    {"Weight", question("%50% looks like a weight")},
    {"TrailingBackslash", question("ends with a backslash \\")},
    {"LeadingSpaces", question("  leading spaces")},
    {"TrailingTab", question("trailing tab\t")},
    {"SpecialCharacters", question("{braces} and = ~ # :")},
    {"ByteOrderMarkFirst", question("\xEF\xBB\xBF"
                                    "starts with a byte order mark")},
    {"NoBreakSpaces", question("no\xC2\xA0"
                               "break\xC2\xA0"
                               "spaces\xC2\xA0")},
    {"PictureAndRemarkLines", "#1\nWhich planet?\n#2\nXA: Mars\n B: Venus\n#3\nFirst line of the "
                              "remark\nsecond  line\n#4\nmars.png\n#\n"},
    {"PictureNamedLikeAnEmbeddedOne", "#1\nQ\n#2\nXA: a\n B: b\n#4\n@@PLUGINFILE@@/saturn.png\n#\n"},
    {"PictureNamedLikeAUrl", "#1\nQ\n#2\nXA: a\n B: b\n#4\nhttps://example.org/saturn.png\n#\n"},
    {"PictureNamedLikeData", "#1\nQ\n#2\nXA: a\n B: b\n#4\ndata:saturn;base64,AAAA\n#\n"},
    {"HashLinesEverywhere", "#1\nQ\n #1 not a marker\n#2\nXA: #a\n B:  #b\n#3\n #3 not a marker\n#\n"},
};

class TrickyTextTest : public ::testing::TestWithParam<TrickyCase> {};

TEST_P(TrickyTextTest, IsWrittenSoThatItReadsBackTheSame)
{
    const auto pool = poolFromBml(GetParam().bml);
    auto viaGift = emptyPool();
    // The writer's issues are not checked; only the pool that is read back counts.
    ReadGift(*viaGift, WriteGift(*pool).bytes);
    expectSameQuestions(*viaGift, *pool);
    auto viaXml = emptyPool();
    // A folder with no pictures in it is given; the picture rows must still come back with their
    // names unchanged.
    ReadMoodleXml(*viaXml, WriteMoodleXml(*pool, "/nonexistent").bytes);
    expectSameQuestions(*viaXml, *pool);
}

INSTANTIATE_TEST_SUITE_P(Texts, TrickyTextTest, ::testing::ValuesIn(TrickyCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(RoundTrip, AikenOutputStartingWithAByteOrderMarkKeepsIt)
{
    // The question text starts with the byte order mark bytes, so the Aiken output begins with
    // them, and the reader must keep them as text.
    const auto pool = poolFromBml("#1\n\xEF\xBB\xBFQ\n#2\nXA: a\n B: b\n#\n");
    auto back = emptyPool();
    ReadAiken(*back, WriteAiken(*pool).bytes);
    expectSameQuestions(*back, *pool);
}

struct UnwritableCase {
    const char* name;
    std::string bml;
    std::string reason;
};

TEST(RoundTrip, QuestionsTheReadersCannotTakeAreReportedByEveryWriter)
{
    // A question with no answers and a question with empty text: no writer may write either one.
    const std::vector<UnwritableCase> cases = {
        {"NoAnswers", "#1\nA question alone\n#\n", "without answers"},
        {"NoText", "#1\n\n#2\nXA: a\n B: b\n#\n", "without text"},
    };
    for (const UnwritableCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pool = poolFromBml(c.bml);
        // All three writers run on the same pool before the loop starts. Each must write nothing
        // and report question 1 with the reason.
        for (const ExportResult& out : {WriteGift(*pool), WriteMoodleXml(*pool, {}), WriteAiken(*pool)}) {
            EXPECT_EQ(out.questionsWritten, 0);
            expectIssues(out.issues, {{1, c.reason}});
        }
    }
}

} // namespace
} // namespace brimlow::testing
