// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "pool/loader.h"
#include "pool/pool.h"
#include "pool/questiontext.h"

using namespace brimlow;
namespace fs = std::filesystem;

namespace {

// Folder of the sample pools that the file tests read. The path is joined to BRIMLOW_TEST_DATA by
// string-literal concatenation, so that macro has to expand to a string literal.
const std::string DataDir = BRIMLOW_TEST_DATA "/pools";

// Loads the bytes into a fresh PoolState. A failed load is flagged with EXPECT rather than ASSERT,
// so the state is still returned and the caller's checks still show what was read. Passing no log
// (the default nullptr) is allowed.
std::unique_ptr<PoolState> load(std::string_view bytes, LoadLog* log = nullptr)
{
    auto s = std::make_unique<PoolState>();
    const LoadResult r = LoadQuestionBytes(*s, bytes, log);
    EXPECT_TRUE(r.ok());
    return s;
}

// One question as a test expects to find it stored: the text with the CR LF line ends the reader
// writes, the right-answer letters, the answer count, the remark and the picture name. Fields a
// row leaves out default to empty or zero.
struct Question {
    std::string text;
    std::string right; // as the solution lists them: " A C"
    int answers = 0;
    std::string remark;
    std::string picture;
};

// Compares the pool's questions, stored from index 1, with the expected list, stored from index 0,
// so question i is matched with expected[i - 1].
void expectQuestions(const PoolState& s, const std::vector<Question>& expected)
{
    // An ASSERT, so a wrong count stops this helper before the loop indexes expected past its end.
    ASSERT_EQ(s.QuestionCount, static_cast<int>(expected.size()));
    for (int i = 1; i <= s.QuestionCount; ++i) {
        SCOPED_TRACE("question " + std::to_string(i));
        const dbrec& q = s.Questions[i];
        const Question& e = expected[static_cast<std::size_t>(i - 1)];
        EXPECT_EQ(q.Text, e.text);
        EXPECT_EQ(RightLetters(q), e.right);
        EXPECT_EQ(q.AnswerCount, e.answers);
        EXPECT_EQ(q.Remark, e.remark);
        EXPECT_EQ(q.Picture, e.picture);
    }
    // Nothing is written past the last question.
    if (s.QuestionCount < MaxQuestions) {
        // Only reached while a slot follows the last question; a full pool of MaxQuestions has no
        // such slot to check.
        const dbrec& next = s.Questions[s.QuestionCount + 1];
        EXPECT_TRUE(next.Text.empty() && next.Remark.empty() && next.Picture.empty());
        EXPECT_EQ(RightLetters(next), "");
    }
}

// --- The reader's rules, one small pool per row ------------------------------------------------

struct PoolCase {
    const char* name;
    std::string pool; // lines end in LF here; each row is also read with CR LF and with CR
    std::vector<Question> questions;
    // The expected header values; a row that gives none expects all three to be empty.
    std::string copyright = "";
    std::string poolName = "";
    std::string time = "";
};

// Worked example: for "#1\nQ\n#2\nXa\n#\n" the stored text is "\r\nQ\r\n\r\n a". The text starts
// with CR LF, and every line read is appended after a CR LF. The answer marker adds one empty
// line. The X that marks the right answer turns into a space, and the right letters become " A".
const std::vector<PoolCase> PoolCases = {
    {"TwoQuestionsWithHeader",
     "#Copyright\nStar school, free to use\n#Pool\nPlanets, part 1\n#Time\n10 minutes\n"
     "#1\nWhich planet is closest to the Sun?\n#2\nXA: Mercury\n B: Venus\n C: Mars\n"
     "#3\nMercury needs 88 days for one orbit.\n"
     "#1\nWhich of these are gas giants?\n#2\nXA: Jupiter\n B: Mars\nXC: Saturn\n#4\ngiants.png\n#\n",
     {{"\r\nWhich planet is closest to the Sun?\r\n\r\n A: Mercury\r\n B: Venus\r\n C: Mars", " A", 3,
       "Mercury needs 88 days for one orbit.\r\n", ""},
      {"\r\nWhich of these are gas giants?\r\n\r\n A: Jupiter\r\n B: Mars\r\n C: Saturn", " A C", 3, "",
       "giants.png"}},
     "Star school, free to use",
     "Planets, part 1",
     "10 minutes"},
    {"QuestionTextOfSeveralLines",
     "#1\nFirst line\nsecond line\n#2\nXyes\nno\n#\n",
     {{"\r\nFirst line\r\nsecond line\r\n\r\n yes\r\nno", " A", 2, "", ""}}},
    {"AnswerBlockClosedByPictureMarkerGoesOn",
     "#1\nQ\n#2\nXa\nb\n#4\np.png\n#1\nQ2\n#2\nXc\n#\n",
     {{"\r\nQ\r\n\r\n a\r\nb", " A", 2, "", "p.png"}, {"\r\nQ2\r\n\r\n c", " A", 1, "", ""}}},
    {"AnswerBlockClosedByQuestionMarkerHoldsItBack",
     "#1\nQ1\n#2\nXa\n#1\nQ2\n#2\nb\nXc\n#\n",
     {{"\r\nQ1\r\n\r\n a", " A", 1, "", ""}, {"\r\nQ2\r\n\r\nb\r\n c", " B", 2, "", ""}}},
    {"AnswerBlockClosedByHeaderKeyHoldsItBack",
     "#1\nQ\n#2\nXa\n#Pool\nOrbits\n#\n",
     {{"\r\nQ\r\n\r\n a", " A", 1, "", ""}},
     "",
     "Orbits"},
    {"RemarkClosedByPictureMarkerGoesOn",
     "#1\nQ\n#2\nXa\n#3\nR1\nR2\n#4\np.png\n#\n",
     {{"\r\nQ\r\n\r\n a", " A", 1, "R1\r\nR2\r\n", "p.png"}}},
    {"RemarkWithoutAnswersReadsPastTheNextQuestionMarker",
     "#1\nQ1\n#3\nR\n#1\nQ2\n#2\nXa\n#\n",
     {{"\r\nQ1\r\n\r\n a", " A", 1, "R\r\n", ""}}},
    {"RemarkWithoutAnswersReadsPastAHeaderKey",
     "#1\nQ\n#3\nR\n#Time\n5 minutes\n#2\nXa\n#\n",
     {{"\r\nQ\r\n\r\n a", " A", 1, "R\r\n", ""}}},
    {"PictureBlockHoldsBackItsClosingLine",
     "#1\nQ\n#2\nXa\n#4\np.png\n#3\nlate remark\n#\n",
     {{"\r\nQ\r\n\r\n a", " A", 1, "late remark\r\n", "p.png"}}},
    {"PictureWithoutAnswersHoldsBackTheNextQuestion",
     "#1\nQ1\n#4\np.png\n#1\nQ2\n#2\nXa\n#\n",
     {{"\r\nQ1", "", 0, "", "p.png"}, {"\r\nQ2\r\n\r\n a", " A", 1, "", ""}}},
    {"QuestionBlockTakesUpRemarkMarker", "#1\nQ\n#3\nR\n#\n", {{"\r\nQ", "", 0, "R\r\n", ""}}},
    {"QuestionBlockTakesUpPictureMarker", "#1\nQ\n#4\np.png\n#\n", {{"\r\nQ", "", 0, "", "p.png"}}},
    {"QuestionWithoutAnswersSwallowsTheNext",
     "#1\nQ1\n#1\nQ2\n#2\nXa\n#\n",
     {{"\r\nQ1\r\n\r\n a", " A", 1, "", ""}}},
    {"QuestionBlockClosedByHeaderKeyLosesTheEntry",
     "#1\nQ\n#Pool\nOrbits\n#2\nXa\n#\n",
     {{"\r\nQ\r\n\r\n a", " A", 1, "", ""}}},
    {"HeaderValueGoesOnToTheLaterKeys", // "#Pool" as the time value is no key any more
     "#Time\n#Pool\nP\n#Pool\n#Time\nT\n",
     {},
     "",
     "#Time",
     "T"},
    {"HeaderValueThatIsQuestionMarkerStartsAQuestion",
     "#Copyright\n#1\nQ\n#2\nXa\n#\n",
     {{"\r\nQ\r\n\r\n a", " A", 1, "", ""}},
     "#1"},
    {"HeaderKeyInOtherCaseIsSkippedWithItsValue",
     "#pool\nOrbits\n#TIME\n5\n#1\nQ\n#2\nXa\n#\n",
     {{"\r\nQ\r\n\r\n a", " A", 1, "", ""}}},
    {"HeaderKeyWithTrailingSpaceIsNoKey", "#Pool \nOrbits\n#\n", {}},
    {"NineAnswersXOnTheNinthMarksNothing",
     "#1\nQ\n#2\nXa\nb\nc\nd\ne\nf\ng\nXh\nXi\n#\n",
     {{"\r\nQ\r\n\r\n a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\n h\r\nXi", " A H", 9, "", ""}}},
    {"LowerCaseXMarksOtherFirstCharactersStay",
     "#1\nQ\n#2\nxa\nYb\n-c\n#\n",
     {{"\r\nQ\r\n\r\n a\r\nYb\r\n-c", " A", 3, "", ""}}},
    {"CopyrightKeyAsLastLineGivesASpace",
     "#1\nQ\n#2\nXa\n#\n#Copyright",
     {{"\r\nQ\r\n\r\n a", " A", 1, "", ""}},
     " "},
    {"OnlyPoolEntry", "#Pool\nOrbits\n", {}, "", "Orbits"},
    {"PictureBlockWithTwoLinesKeepsTheSecond",
     "#1\nQ\n#2\nXa\n#4\nfirst.png\nsecond.png\n#\n",
     {{"\r\nQ\r\n\r\n a", " A", 1, "", "second.png"}}},
    {"QuestionMarkerDirectlyFollowedByAnswerMarker",
     "#1\n#2\nXa\nb\n#3\nR\n#\n",
     {{"\r\nXa\r\nb", "", 0, "R\r\n", ""}}},
    {"EmptyLineInAnswerBlockIsABlankAnswer",
     "#1\nQ\n#2\nXa\n\nb\n#\n",
     {{"\r\nQ\r\n\r\n a\r\n \r\nb", " A", 3, "", ""}}},
    {"EmptyLineInPictureBlockIsASpace", "#1\nQ\n#2\nXa\n#4\n\n#\n", {{"\r\nQ\r\n\r\n a", " A", 1, "", " "}}},
    {"EmptyLineInQuestionAndRemark",
     "#1\nQ\n\nmore\n#2\nXa\n#3\nR\n\n#\n",
     {{"\r\nQ\r\n \r\nmore\r\n\r\n a", " A", 1, "R\r\n \r\n", ""}}},
    {"EmptyFile", "", {}},
    {"MarkersCountByTheirFirstTwoCharacters",
     "#1 first\nQ\n#2 answers\nXa\n#3 note\nR\n#4 picture\np.png\n# end\n",
     {{"\r\nQ\r\n\r\n a", " A", 1, "R\r\n", "p.png"}}},
    {"LinesOutsideBlocksAreSkipped",
     "intro\n#\nstray\n#1\nQ1\n#2\nXa\n#\nbetween\n#1\nQ2\n#2\nXb\n#\ntrailing",
     {{"\r\nQ1\r\n\r\n a", " A", 1, "", ""}, {"\r\nQ2\r\n\r\n b", " A", 1, "", ""}}},

    // End of file inside a block: the block stays, and no line is added for the end.
    {"EndInsideQuestionBlock", "#1\nQ", {{"\r\nQ", "", 0, "", ""}}},
    {"EndRightAfterQuestionMarker",
     "#1\nQ\n#2\nXa\n#\n#1\n",
     {{"\r\nQ\r\n\r\n a", " A", 1, "", ""}, {"", "", 0, "", ""}}},
    {"QuestionMarkerHeldBackAtTheEndStartsNothing",
     "#1\nQ\n#2\nXa\n#1",
     {{"\r\nQ\r\n\r\n a", " A", 1, "", ""}}},
    {"EndInsideAnswerBlock", "#1\nQ\n#2\nXa\nb", {{"\r\nQ\r\n\r\n a\r\nb", " A", 2, "", ""}}},
    {"EndInsideAnswerBlockAfterLineEnd", "#1\nQ\n#2\nXa\nb\n", {{"\r\nQ\r\n\r\n a\r\nb", " A", 2, "", ""}}},
    {"EndRightAfterAnswerMarker", "#1\nQ\n#2\n", {{"\r\nQ\r\n", "", 0, "", ""}}},
    {"EndInsideRemarkBlock", "#1\nQ\n#2\nXa\n#3\nR", {{"\r\nQ\r\n\r\n a", " A", 1, "R\r\n", ""}}},
    {"EndInsidePictureBlock", "#1\nQ\n#2\nXa\n#4\np.png\n", {{"\r\nQ\r\n\r\n a", " A", 1, "", "p.png"}}},
    {"EndRightAfterPictureMarker", "#1\nQ\n#2\nXa\n#4", {{"\r\nQ\r\n\r\n a", " A", 1, "", ""}}},

    // Blocks with no question yet are skipped.
    {"BlocksBeforeTheFirstQuestionAreSkipped",
     "#2\nXa\n#3\nR\n#4\np.png\n#1\nQ\n#2\nb\nXc\n#\n",
     {{"\r\nQ\r\n\r\nb\r\n c", " B", 2, "", ""}}},
    // A second answer block goes on after the first one's answers.
    {"SecondAnswerBlockGoesOnAfterTheFirst",
     "#1\nQ\n#2\na\nXb\n#\n#2\nXc\n#\n",
     {{"\r\nQ\r\n\r\na\r\n b\r\n\r\n c", " B C", 3, "", ""}}},

    // Ctrl-Z ends the file, wherever it stands.
    {"CtrlZEndsTheFile", "#1\nQ\n#2\nXa\n#\n\x1a#1\nQ2\n#2\nXb\n#\n", {{"\r\nQ\r\n\r\n a", " A", 1, "", ""}}},
    {"CtrlZInsideALine", "#1\nQ\n#2\nXa\nb\x1a c\n#\n", {{"\r\nQ\r\n\r\n a\r\nb", " A", 2, "", ""}}},

    // Encodings.
    {"ByteOrderMarkIsSkipped",
     "\xEF\xBB\xBF#Pool\nOrbits\n#1\nQ\n#2\nXa\n#\n",
     {{"\r\nQ\r\n\r\n a", " A", 1, "", ""}},
     "",
     "Orbits"},
    {"Utf8IsKept",
     "#1\nWie gro\xC3\x9F ist die Erde?\n#2\nX\xE2\x98\x89 Sonne\n#4\nErde-\xC3\xA4.png\n#\n",
     {{"\r\nWie gro\xC3\x9F ist die Erde?\r\n\r\n \xE2\x98\x89 Sonne", " A", 1, "", "Erde-\xC3\xA4.png"}}},
    {"Windows1252IsConverted",
     "#1\nCaf\xE9 \x80 \x81\n#2\nX\x93quoted\x94\n#\n",
     {{"\r\nCaf\xC3\xA9 \xE2\x82\xAC \xC2\x81\r\n\r\n \xE2\x80\x9Cquoted\xE2\x80\x9D", " A", 1, "", ""}}},
    {"OneInvalidByteMakesTheWholeFileWindows1252",
     "#Pool\nGr\xC3\xBC\n#1\nQ \xFF\n#2\nXa\n#\n",
     {{"\r\nQ \xC3\xBF\r\n\r\n a", " A", 1, "", ""}},
     "",
     "Gr\xC3\x83\xC2\xBC"},
    // A pool saved as UTF-8 with a byte-order mark, then edited with one stray Windows-1252 byte:
    // the mark is still no text, so the first question and the first header entry are kept.
    {"ByteOrderMarkIsSkippedBeforeWindows1252Question",
     "\xEF\xBB\xBF#1\nCaf\xE9\n#2\nXa\n#\n",
     {{"\r\nCaf\xC3\xA9\r\n\r\n a", " A", 1, "", ""}}},
    {"ByteOrderMarkIsSkippedBeforeWindows1252Header",
     "\xEF\xBB\xBF#Pool\nCaf\xE9\n#1\nQ\n#2\nXa\n#\n",
     {{"\r\nQ\r\n\r\n a", " A", 1, "", ""}},
     "",
     "Caf\xC3\xA9"},
    {"OverlongAndSurrogateFormsAreNoUtf8",
     "#Pool\n\xC0\xAF \xED\xA0\x80\n",
     {},
     "",
     "\xC3\x80\xC2\xAF \xC3\xAD\xC2\xA0\xE2\x82\xAC"},
};

enum class LineEnd { LF, CRLF, CR };

// Rewrites every LF as the chosen line end and copies every other byte unchanged; with CRLF,
// "#1\nQ" becomes "#1\r\nQ". A CR already in the text would be kept as it is, which is why the
// rows write LF only.
std::string withLineEnds(const std::string& text, LineEnd style)
{
    const std::string end = style == LineEnd::LF ? "\n" : style == LineEnd::CRLF ? "\r\n" : "\r";
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += end;
        else
            out.push_back(c);
    }
    return out;
}

// Each parameter is one table row paired with one line-end style, so every row runs three times.
class LoaderPool : public testing::TestWithParam<std::tuple<PoolCase, LineEnd>> {};

TEST_P(LoaderPool, ReadsQuestionsAndHeader)
{
    const auto& [row, style] = GetParam();
    const std::string bytes = withLineEnds(row.pool, style);

    // The log only watches: with and without it the pool is the same.
    for (bool withLog : {false, true}) {
        SCOPED_TRACE(withLog ? "with log" : "without log");
        LoadLog log;
        auto s = load(bytes, withLog ? &log : nullptr);
        expectQuestions(*s, row.questions);
        EXPECT_EQ(s->PoolCopyright, row.copyright);
        EXPECT_EQ(s->PoolName, row.poolName);
        EXPECT_EQ(s->PoolTime, row.time);
    }
}

// Combines every row with all three styles. The name generator adds _LF, _CRLF or _CR to the row
// name, so "EmptyFile" runs as EmptyFile_LF, EmptyFile_CRLF and EmptyFile_CR, and gtest gets a
// unique name for each run.
INSTANTIATE_TEST_SUITE_P(Rules, LoaderPool,
                         testing::Combine(testing::ValuesIn(PoolCases),
                                          testing::Values(LineEnd::LF, LineEnd::CRLF, LineEnd::CR)),
                         [](const auto& row) {
                             const LineEnd style = std::get<1>(row.param);
                             return std::string(std::get<0>(row.param).name) + (style == LineEnd::LF ? "_LF"
                                                                                : style == LineEnd::CRLF
                                                                                    ? "_CRLF"
                                                                                    : "_CR");
                         });

// --- Line ends that the uniform rows above cannot show ---------------------------------------

struct LineEndCase {
    const char* name;
    std::string pool;
    std::string text; // of question 1
};

class LoaderLineEnds : public testing::TestWithParam<LineEndCase> {};

// Each case holds one question whose first answer is marked. The count and " A" must therefore
// hold whatever mix of line ends closes the lines.
TEST_P(LoaderLineEnds, EachEndsOneLine)
{
    auto s = load(GetParam().pool);
    ASSERT_EQ(s->QuestionCount, 1);
    EXPECT_EQ(s->Questions[1].Text, GetParam().text);
    EXPECT_EQ(RightLetters(s->Questions[1]), " A");
}

// In "Q\r\r\n" the CR ends the line Q, and the CR LF after it ends an empty line, which the text
// keeps as " ". LF followed by CR counts as two ends, while CR followed by LF counts as one.
INSTANTIATE_TEST_SUITE_P(
    Mixed, LoaderLineEnds,
    testing::Values(
        LineEndCase{"AllThreeInOneFile", "#1\r\nQ\rmore\n#2\r\nXa\nb\r#\n", "\r\nQ\r\nmore\r\n\r\n a\r\nb"},
        LineEndCase{"CrBeforeCrLfIsAnEmptyLine", "#1\r\nQ\r\r\n#2\r\nXa\r\n#\r\n", "\r\nQ\r\n \r\n\r\n a"},
        LineEndCase{"LfBeforeCrIsAnEmptyLine", "#1\nQ\n\r#2\nXa\n#\n", "\r\nQ\r\n \r\n\r\n a"}),
    [](const auto& row) { return std::string(row.param.name); });

// --- Picture names keep 255 characters --------------------------------------------------------

std::string repeat(std::string_view piece, int times)
{
    // Builds times copies of piece; a times of zero or less gives an empty string.
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

struct PictureCase {
    const char* name;
    // line is the raw picture-block line; kept is the name the reader must store for it.
    std::string line;
    std::string kept;
};

class LoaderPicture : public testing::TestWithParam<PictureCase> {};

// Wraps the line in a one-question pool, so that it forms the whole picture block, closed by the
// "#" line after it.
TEST_P(LoaderPicture, KeepsTheFirst255Characters)
{
    auto s = load("#1\nQ\n#2\nXa\n#4\n" + GetParam().line + "\n#\n");
    ASSERT_EQ(s->QuestionCount, 1);
    EXPECT_EQ(s->Questions[1].Picture, GetParam().kept);
}

// The limit counts characters, not bytes. 254 letters followed by a three-byte character end at
// byte 257, and that whole character is kept as character 255. The lone 0xE9 bytes are no UTF-8,
// so the file is read as Windows-1252: each becomes two bytes, giving 510 bytes for 255
// characters.
INSTANTIATE_TEST_SUITE_P(
    Lengths, LoaderPicture,
    testing::Values(
        PictureCase{"Exactly255", repeat("a", 255), repeat("a", 255)},
        PictureCase{"Ascii300", repeat("a", 300), repeat("a", 255)},
        PictureCase{"TwoByteCharacters300", repeat("\xC3\xA4", 300), repeat("\xC3\xA4", 255)},
        PictureCase{"ThreeByteCharacterAcrossByte255", repeat("a", 254) + repeat("\xE2\x82\xAC", 46),
                    repeat("a", 254) + "\xE2\x82\xAC"},
        PictureCase{"FourByteCharacters", repeat("\xF0\x9F\xAA\x90", 300), repeat("\xF0\x9F\xAA\x90", 255)},
        PictureCase{"Windows1252Converted", repeat("\xE9", 300), repeat("\xC3\xA9", 255)}),
    [](const auto& row) { return std::string(row.param.name); });

// --- Sizes: answers past eight, questions past 500 --------------------------------------------

TEST(LoaderLimits, ThreeHundredAnswersAreCountedAndOnlyEightCanBeRight)
{
    // Every answer line starts with X, yet only the first eight can be right. Their X becomes a
    // space and they get the letters A to H. From the ninth answer on, the X stays in the text as
    // written.
    std::string pool = "#1\nQ\n#2\n";
    // The expected text: the question line, then the empty line the answer marker adds, then one
    // CR LF before each answer.
    std::string text = "\r\nQ\r\n";
    for (int i = 1; i <= 300; ++i) {
        pool += "Xanswer " + std::to_string(i) + "\n";
        text += "\r\n" + std::string(i <= 8 ? " " : "X") + "answer " + std::to_string(i);
    }
    pool += "#\n";
    auto s = load(pool);
    ASSERT_EQ(s->QuestionCount, 1);
    EXPECT_EQ(s->Questions[1].AnswerCount, 300);
    EXPECT_EQ(RightLetters(s->Questions[1]), " A B C D E F G H");
    EXPECT_EQ(s->Questions[1].Text, text);
}

// A file made to produce an event on every line keeps the log bounded, and the checker still
// learns where each question starts.
TEST(LoaderLimits, LogStaysBoundedOnEmptyAnswerLines)
{
    const int emptyLines = 150000;
    std::string pool = "#1\nQ\n#2\nXa\n" + std::string(emptyLines, '\n') + "#\n#1\nQ2\n#2\nXb\n#\n";
    LoadLog log;
    auto s = load(pool, &log);
    ASSERT_EQ(s->QuestionCount, 2);
    // Each empty line is stored as one more blank answer after "Xa".
    EXPECT_EQ(s->Questions[1].AnswerCount, 1 + emptyLines);
    // The log holds MaxLogEvents + 1 events, and the last one is question 2's start. So a question
    // start still gets in after the other events have filled the log.
    EXPECT_EQ(log.events.size(), MaxLogEvents + 1);
    EXPECT_GT(log.eventsDropped, emptyLines);
    const LoadEvent& last = log.events.back();
    EXPECT_EQ(last.kind, LoadEvent::Kind::QuestionStart);
    EXPECT_EQ(last.question, 2);
    EXPECT_EQ(last.line, 4 + emptyLines + 2);
}

struct CountCase {
    // inFile questions are written, loaded is how many must be stored, and tooMany is the expected
    // flag.
    int inFile;
    int loaded;
    bool tooMany;
};

class LoaderQuestionCount : public testing::TestWithParam<CountCase> {};

TEST_P(LoaderQuestionCount, StoresAtMost500AndReadsOnToTheEnd)
{
    const CountCase c = GetParam();
    std::string pool;
    // Every question fills all four blocks, and each picture block is closed by the next
    // question's marker. The last picture block is closed by "#Pool", which the block holds back,
    // so it is still read as a header key.
    for (int i = 1; i <= c.inFile; ++i)
        pool += "#1\nQuestion " + std::to_string(i) + "\n#2\nXyes\nno\n#3\nRemark " + std::to_string(i) +
                "\n#4\np" + std::to_string(i) + ".png\n";
    pool += "#Pool\nAfter the questions\n"; // header entries after the questions still count

    auto s = std::make_unique<PoolState>();
    LoadLog log;
    const LoadResult r = LoadQuestionBytes(*s, pool, &log);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.tooManyQuestions, c.tooMany);
    EXPECT_EQ(s->QuestionCount, c.loaded);
    // questionsInFile counts every question in the file, including those past the ones stored.
    EXPECT_EQ(log.questionsInFile, c.inFile);
    EXPECT_EQ(s->PoolName, "After the questions");
    // For the larger counts this is slot 500, and it must hold question 500. This shows the
    // questions that are not stored leave the last slot untouched.
    const dbrec& last = s->Questions[c.loaded];
    EXPECT_EQ(last.Text, "\r\nQuestion " + std::to_string(c.loaded) + "\r\n\r\n yes\r\nno");
    EXPECT_EQ(last.Remark, "Remark " + std::to_string(c.loaded) + "\r\n");
    EXPECT_EQ(last.Picture, "p" + std::to_string(c.loaded) + ".png");
}

// 499 and 500 stay within the limit. 501 is one past it, and 1200 makes the reader go far past it
// and still reach the #Pool entry at the end.
INSTANTIATE_TEST_SUITE_P(Around500, LoaderQuestionCount,
                         testing::Values(CountCase{499, 499, false}, CountCase{500, 500, false},
                                         CountCase{501, 500, true}, CountCase{1200, 500, true}));

// --- Loading files ----------------------------------------------------------------------------

TEST(LoaderFile, LoadsAPoolFileAndNotesItsFolder)
{
    auto s = std::make_unique<PoolState>();
    // Values set beforehand, which a successful load must reset to 0 and false.
    s->WrongCount = 4;
    s->NoLimit = true;
    // A relative name: the folder is still stored absolute, for pictures named in the pool.
    const std::string path = fs::relative(DataDir + "/planets.bml").string();
    const LoadResult r = LoadQuestionFile(*s, path);
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.tooManyQuestions);
    expectQuestions(*s, {{"\r\nHow many planets circle the Sun?\r\n\r\n A: seven\r\n B: eight\r\n C: nine",
                          " B", 3, "Pluto counts as a dwarf planet since 2006.\r\n", ""},
                         {"\r\nWhich planets have rings?\r\n\r\n A: Saturn\r\n B: Uranus\r\n C: Mercury",
                          " A B", 3, "", ""}});
    // The absolute DataDir is compared after lexical normalising, so the stored folder must carry
    // no "." or ".." parts left over from the relative name.
    EXPECT_EQ(fs::path(s->PoolFolder), fs::absolute(DataDir).lexically_normal());
    EXPECT_TRUE(fs::path(s->PoolFolder).is_absolute());
    EXPECT_EQ(s->WrongCount, 0);
    EXPECT_FALSE(s->NoLimit);
    EXPECT_FALSE(s->Enciphered);
}

// The pool the program opens on start: every question answerable, its pictures found, and
// nothing in it the reader would have to skip.
TEST(LoaderFile, ExamplePoolLoadsClean)
{
    auto s = std::make_unique<PoolState>();
    LoadLog log;
    const LoadResult r = LoadQuestionFile(*s, BRIMLOW_SOURCE_DIR "/examples/solar-system.bml", &log);
    ASSERT_TRUE(r.ok());
    // At least ten questions; two of them name a picture, as counted below.
    EXPECT_GE(s->QuestionCount, 10);
    EXPECT_EQ(s->PoolName, "The solar system");
    EXPECT_FALSE(s->PoolCopyright.empty()); // all three: the information box shows them
    EXPECT_FALSE(s->PoolTime.empty());
    EXPECT_FALSE(log.windows1252);
    int pictures = 0;
    for (int i = 1; i <= s->QuestionCount; ++i) {
        SCOPED_TRACE("question " + std::to_string(i));
        const dbrec& q = s->Questions[i];
        EXPECT_FALSE(RightLetters(q).empty());
        EXPECT_GE(q.AnswerCount, 2);
        EXPECT_LE(q.AnswerCount, MaxAnswerMarks);
        if (!q.Picture.empty()) {
            ++pictures;
            // Each picture name is looked for relative to PoolFolder.
            EXPECT_TRUE(fs::is_regular_file(fs::path(s->PoolFolder) / q.Picture)) << q.Picture;
        }
    }
    EXPECT_EQ(pictures, 2);
    // Only question starts and picture names may be logged. Any other kind fails the test and
    // prints the line it came from.
    for (const LoadEvent& e : log.events)
        EXPECT_TRUE(e.kind == LoadEvent::Kind::QuestionStart || e.kind == LoadEvent::Kind::PictureName)
            << "line " << e.line;
}

// A line held back at the end of one file must not act on the next file.
TEST(LoaderFile, HeldBackLineDoesNotCarryIntoTheNextLoad)
{
    // A first load into a state of its own gives the reference result.
    auto fresh = std::make_unique<PoolState>();
    ASSERT_TRUE(LoadQuestionFile(*fresh, DataDir + "/planets.bml").ok());

    auto used = std::make_unique<PoolState>();
    // The first file ends on a held-back line. Its single question is checked so that the file is
    // known to load at all.
    ASSERT_TRUE(LoadQuestionFile(*used, DataDir + "/held-back-at-end.bml").ok());
    ASSERT_EQ(used->QuestionCount, 1);
    // The state is emptied and its count zeroed before the second load. Any difference from the
    // fresh load can then only come from something the reader carried between calls.
    ResetPool(*used);
    used->QuestionCount = 0;
    ASSERT_TRUE(LoadQuestionFile(*used, DataDir + "/planets.bml").ok());

    ASSERT_EQ(used->QuestionCount, fresh->QuestionCount);
    for (int i = 1; i <= fresh->QuestionCount; ++i) {
        EXPECT_EQ(used->Questions[i].Text, fresh->Questions[i].Text);
        EXPECT_EQ(RightLetters(used->Questions[i]), RightLetters(fresh->Questions[i]));
        EXPECT_EQ(used->Questions[i].AnswerCount, fresh->Questions[i].AnswerCount);
        EXPECT_EQ(used->Questions[i].Remark, fresh->Questions[i].Remark);
    }
    // Loading planets.bml alone sets no pool name, so an empty name shows that no header value
    // carried over either.
    EXPECT_EQ(used->PoolName, "");
}

struct FailCase {
    const char* name;
    std::string path;
    FileError::Kind kind;
    int systemError;
};

class LoaderFileFails : public testing::TestWithParam<FailCase> {};

TEST_P(LoaderFileFails, LeavesThePoolEmpty)
{
    const FailCase& c = GetParam();
    auto s = std::make_unique<PoolState>();
    // Set beforehand: a failed load must leave it at 7.
    s->WrongCount = 7;
    const LoadResult r = LoadQuestionFile(*s, c.path);
    EXPECT_EQ(r.error.kind, c.kind);
    EXPECT_EQ(r.status, StatusOf(r.error));
    EXPECT_EQ(r.error.path, c.path);
    EXPECT_EQ(r.error.line, 0);
    EXPECT_EQ(r.error.systemError, c.systemError);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(s->QuestionCount, 0);
    EXPECT_TRUE(s->Questions[1].Text.empty());
    EXPECT_EQ(s->WrongCount, 7);
    // The Enciphered flag is set only by an enciphered file.
    EXPECT_EQ(s->Enciphered, c.kind == FileError::Kind::Enciphered);
}

using K = FileError::Kind;
// A missing file and an empty name both give ENOENT. A directory is refused with no system error.
// The .bmx extension is matched in either letter case.
INSTANTIATE_TEST_SUITE_P(
    Failures, LoaderFileFails,
    testing::Values(FailCase{"MissingFile", DataDir + "/no-such-pool.bml", K::CannotOpen, ENOENT},
                    FailCase{"EmptyName", "", K::CannotOpen, ENOENT},
                    FailCase{"Directory", DataDir, K::CannotOpen, 0},
                    FailCase{"EncipheredLowerCase", DataDir + "/enciphered.bmx", K::Enciphered, 0},
                    FailCase{"EncipheredUpperCase", DataDir + "/UPPER.BMX", K::Enciphered, 0},
                    // The file is opened before its extension is looked at.
                    FailCase{"MissingEnciphered", DataDir + "/no-such-pool.bmx", K::CannotOpen, ENOENT}),
    [](const auto& row) { return std::string(row.param.name); });

// A pool is read once; an enciphered one, which cannot be shown anyway, not at all.
TEST(LoaderFile, ReadsAPoolOnceAndAnEncipheredOneNever)
{
    int reads = 0;
    // The hook runs once for each file the loader reads, and the lambda only counts those calls.
    SetFileReadHookForTests([&reads](const std::string&) { ++reads; });
    auto s = std::make_unique<PoolState>();
    EXPECT_TRUE(LoadQuestionFile(*s, DataDir + "/planets.bml").ok());
    EXPECT_EQ(reads, 1);
    // An enciphered file is refused without a read, so the count stays at 1.
    EXPECT_EQ(LoadQuestionFile(*s, DataDir + "/enciphered.bmx").status, LoadStatus::Enciphered);
    EXPECT_EQ(reads, 1);
    // Clears the hook so that later tests do not call into this test's counter. The EXPECTs above
    // do not end the test, so this line is reached even when one of them fails.
    SetFileReadHookForTests({});
}

TEST(LoaderFile, ReadErrorIsReported)
{
    // Reading this file fails at once with an input/output error.
    const std::string path = "/proc/self/mem";
    // Skipped where the file cannot even be opened, since the test needs a read that fails after a
    // successful open.
    if (!std::ifstream(path))
        GTEST_SKIP() << path << " cannot be opened here";
    auto s = std::make_unique<PoolState>();
    s->WrongCount = 3;
    const LoadResult r = LoadQuestionFile(*s, path);
    EXPECT_EQ(r.status, LoadStatus::ReadError);
    EXPECT_EQ(r.error.kind, FileError::Kind::ReadError);
    EXPECT_EQ(r.error.path, path);
    EXPECT_EQ(r.error.systemError, EIO);
    EXPECT_EQ(s->QuestionCount, 0);
    EXPECT_EQ(s->WrongCount, 3); // only a load that succeeds starts the count afresh
}

// --- What the reader tells the pool checker ---------------------------------------------------

using Kind = LoadEvent::Kind;

// A plain copy of LoadEvent's four checked fields, so that a whole log can be compared in one
// EXPECT_EQ through the defaulted ==.
struct Ev {
    Kind kind;
    int line;
    int question;
    int detail = 0;
    bool operator==(const Ev&) const = default;
};

// Lets gtest print each Ev when the two vectors differ.
[[maybe_unused]] std::ostream& operator<<(std::ostream& out, const Ev& e)
{
    return out << "{kind " << static_cast<int>(e.kind) << ", line " << e.line << ", question " << e.question
               << ", detail " << e.detail << "}";
}

struct EventCase {
    const char* name;
    std::string pool;
    std::vector<Ev> events;
    bool windows1252 = false;
};

class LoaderEvents : public testing::TestWithParam<EventCase> {};

TEST_P(LoaderEvents, AreReportedWithTheirLines)
{
    LoadLog log;
    // A stale entry that the load must clear; otherwise it would show up first in got.
    log.events.push_back({Kind::QuestionStart, 99, 99, 0}); // a log is filled afresh
    // The loaded pool is dropped; only the log is checked here.
    load(GetParam().pool, &log);
    std::vector<Ev> got;
    for (const LoadEvent& e : log.events)
        got.push_back({e.kind, e.line, e.question, e.detail});
    EXPECT_EQ(got, GetParam().events);
    EXPECT_EQ(log.windows1252, GetParam().windows1252);
}

INSTANTIATE_TEST_SUITE_P(
    Log, LoaderEvents,
    testing::Values(
        EventCase{"QuestionStartsAndPictureNames",
                  "#1\nQ\n#2\nXa\n#4\np.png\n#1\nQ2\n#2\nXb\n#\n",
                  {{Kind::QuestionStart, 1, 1}, {Kind::PictureName, 6, 1}, {Kind::QuestionStart, 7, 2}}},
        EventCase{"AnswersBeyondTheEighth",
                  "#1\nQ\n#2\na\nb\nc\nd\ne\nf\ng\nXh\nninth\nXtenth\n#\n",
                  {{Kind::QuestionStart, 1, 1},
                   {Kind::AnswerBeyondEighth, 12, 1, 0},
                   {Kind::AnswerBeyondEighth, 13, 1, 1}}},
        EventCase{"EmptyAnswerAndPictureLines",
                  "#1\nQ\n#2\nXa\n\n#4\n\n#\n",
                  {{Kind::QuestionStart, 1, 1},
                   {Kind::EmptyAnswerLine, 5, 1},
                   {Kind::PictureName, 7, 1},
                   {Kind::EmptyPictureLine, 7, 1}}},
        EventCase{"BlocksBeforeTheFirstQuestion",
                  "#2\nXa\n#3\nr\n#1\nQ\n#2\nXb\n#\n",
                  {{Kind::BlockBeforeFirst, 1, 0, 2},
                   {Kind::BlockBeforeFirst, 3, 0, 3},
                   {Kind::QuestionStart, 5, 1}}},
        EventCase{"EndInsideRemark",
                  "#1\nQ\n#2\nXa\n#3\nremark",
                  {{Kind::QuestionStart, 1, 1}, {Kind::EndInsideBlock, 5, 1, 3}}},
        EventCase{
            "EndInsideQuestion", "#1\nQ\n", {{Kind::QuestionStart, 1, 1}, {Kind::EndInsideBlock, 1, 1, 1}}},
        EventCase{"UnknownMarkersButNotPlainEnds",
                  "#pool\nx\n#\n#   \n#1\nQ\n#2\nXa\n#end\n",
                  {{Kind::UnknownMarker, 1, 0}, {Kind::QuestionStart, 5, 1}, {Kind::UnknownMarker, 9, 1}}},
        EventCase{"QuestionMarkerClosesAQuestionBlock",
                  "#1\nQ1\n#1\nQ2\n#2\nXa\n#\n",
                  {{Kind::QuestionStart, 1, 1}, {Kind::QuestionMarkerInQuestion, 3, 1}}},
        EventCase{"AnswerMarkerRightAfterQuestionMarker",
                  "#1\n#2\nXa\n#\n",
                  {{Kind::QuestionStart, 1, 1}, {Kind::AnswerMarkerInQuestion, 2, 1}}},
        EventCase{"HeaderKeyAfterQuestionBlockIsReadPast",
                  "#1\nQ\n#Pool\nName\n#2\nXa\n#\n",
                  {{Kind::QuestionStart, 1, 1}, {Kind::MarkerReadPast, 3, 1, 1}}},
        EventCase{"QuestionMarkerAfterRemarkWithoutAnswersIsReadPast",
                  "#1\nQ\n#3\nR\n#1\nQ2\n#2\nXa\n#\n",
                  {{Kind::QuestionStart, 1, 1}, {Kind::MarkerReadPast, 5, 1, 3}}},
        EventCase{"HeldBackMarkersAreNotReadPast",
                  "#1\nQ\n#2\nXa\n#Pool\nP\n#1\nQ2\n#2\nXb\n#3\nR\n#1\nQ3\n#2\nXc\n#\n",
                  {{Kind::QuestionStart, 1, 1}, {Kind::QuestionStart, 7, 2}, {Kind::QuestionStart, 13, 3}}},
        EventCase{"SecondAnswerBlock",
                  "#1\nQ\n#2\nXa\n#\n#2\nb\n#\n",
                  {{Kind::QuestionStart, 1, 1}, {Kind::AnswerBlockAgain, 6, 1, 1}}},
        EventCase{"LineNumbersFollowEveryLineEnd",
                  "#1\r\nQ\r#2\nXa\r\n\r\n#",
                  {{Kind::QuestionStart, 1, 1}, {Kind::EmptyAnswerLine, 5, 1}}},
        EventCase{"Windows1252IsNoted", "#1\nCaf\xE9\n#2\nXa\n#\n", {{Kind::QuestionStart, 1, 1}}, true}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
