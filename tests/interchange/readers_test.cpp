// SPDX-License-Identifier: MIT
// Each reader against small files: the pool it gives must be the one the equivalent .bml file
// gives, and every skipped or changed question must be reported with its line.
#include "support.h"

#include <QByteArray>

#include "interchange/aiken.h"
#include "interchange/gift.h"
#include "interchange/moodlexml.h"

namespace brimlow::testing {
namespace {

// The three readers a case can name; readWith turns each one into a call of that reader.
enum class Reader { Gift, Aiken, MoodleXml };

// One row of the file table: the data file, the reader to use on it, the .bml text whose pool the
// reader must give, and the issues it must report, in the order given.
struct ReaderCase {
    // Also used as the gtest parameter name, so it must be unique among the rows and hold only
    // letters, digits and underscores.
    const char* name;
    Reader reader;
    const char* file; // under tests/data/interchange
    // Turned into a pool with poolFromBml and compared through describe. In these texts an X
    // before a letter marks that answer as right and a space marks it as wrong.
    std::string expectedBml;
    // Left empty when the file must read without any report; each entry holds the line in the file
    // and a part of the reason text.
    std::vector<ExpectedIssue> issues;
};

// Calls one of the three readers with the same pool, bytes and options. The options default to an
// empty ImportOptions, so no picture folder is given.
ImportResult readWith(Reader reader, PoolState& s, std::string_view bytes, const ImportOptions& options = {})
{
    switch (reader) {
    case Reader::Gift:
        return ReadGift(s, bytes, options);
    case Reader::Aiken:
        return ReadAiken(s, bytes, options);
    case Reader::MoodleXml:
        return ReadMoodleXml(s, bytes, options);
    }
    // Reached only when reader holds a value outside the three enumerators; it gives a
    // default-constructed result.
    return {};
}

// Small files, each read once and compared with its .bml text, with issue lines counted from 1 in
// the file. For example, GiftSkippedTypes keeps its two multiple-choice questions and reports five
// questions of other types at the lines where they stand. GiftNineAnswers reports its issue as
// changed rather than skipped, and the question is still kept, with its ninth answer marked right.
const std::vector<ReaderCase> ReaderCases = {
    // --- GIFT ---
    {"GiftConstructs",
     Reader::Gift,
     "gift/constructs.gift",
     "#1\nWhich planet is closest to the Sun?\n#2\nXA: Mercury\n B: Venus\n C: Earth\n"
     "#1\nWhich planet has the most moons?\n#2\n A: Earth\n B: Mars\nXC: Saturn\n D: Venus\n"
     "#1\nWhich of these planets are gas giants?\nChoose every one that fits.\n"
     "#2\nXA: Jupiter\nXB: Saturn\n C: Mars\n D: Mercury\n#\n",
     {}},
    {"GiftTrueFalse",
     Reader::Gift,
     "gift/truefalse.gift",
     "#1\nMars has two moons.\n#2\nXA: True\n B: False\n"
     "#1\nVenus is further from the Sun than Earth.\n#2\n A: True\nXB: False\n"
     "#1\nSaturn has rings.\n#2\nXA: True\n B: False\n"
     "#3\nA: Yes, they are mostly ice.\nB: No: Saturn's rings are easy to see.\n"
     "#1\nThe Moon is a planet.\n#2\n A: True\nXB: False\n#3\nThe Moon is a satellite of Earth.\n#\n",
     {}},
    {"GiftFeedback",
     Reader::Gift,
     "gift/feedback.gift",
     "#1\nHow long is a day on Mars?\n#2\nXA: About 24.6 hours\n B: About 10 hours\n C: About 243 days\n"
     "#3\nA day on Mars is called a sol.\nA: Right: a little longer than ours.\nB: That is Jupiter.\n#\n",
     {}},
    {"GiftEscapes",
     Reader::Gift,
     "gift/escapes.gift",
     "#1\nWhat is written { x } in set notation: a set with the element x?\n"
     "#2\nXA: The set that holds x = {x}\n B: A tilde ~ and a hash #\n C: A backslash \\ alone\n"
     "#1\nFirst line\nsecond line of the question\n#2\nXA: yes\n B: no\n#\n",
     {}},
    {"GiftTextFormats",
     Reader::Gift,
     "gift/formats.gift",
     "#1\nWhich planet is red?\nPick one & only one.\n#2\nXA: Mars\n B: Venus\n"
     "#1\nWhich planet is blue?\n#2\nXA: Neptune\n B: Mars\n"
     "#1\nPlain <b> text stays as written\n#2\nXA: yes\n B: no\n"
     "#1\nMoodle text\n#2\nXA: yes\n B: no\n#\n",
     {}},
    {"GiftSkippedTypes",
     Reader::Gift,
     "gift/skipped.gift",
     "#1\nThe largest planet is _____ by far.\n#2\n A: Mars\nXB: Jupiter\n C: Venus\n"
     "#1\nWhich planet is the hottest?\n#2\nXA: Venus\n B: Mercury\n#\n",
     {{2, "short answer"}, {4, "numerical"}, {6, "matching"}, {11, "essay"}, {15, "description"}}},
    {"GiftUnterminatedBrace",
     Reader::Gift,
     "gift/unterminated.gift",
     "#1\nWhich planet spins on its side?\n#2\nXA: Uranus\n B: Earth\n#\n",
     {{1, "unterminated {"}, {5, "{ inside the answers"}}},
    {"GiftNineAnswers",
     Reader::Gift,
     "gift/nine-answers.gift",
     "#1\nWhich of these is no planet of the Sun?\n#2\n A: Mercury\n B: Venus\n C: Earth\n D: Mars\n"
     " E: Jupiter\n F: Saturn\n G: Uranus\n H: Neptune\nXI: Pluto\n#\n",
     {{1, "after the eighth", false}}},
    {"GiftHashAtLineStart",
     Reader::Gift,
     "gift/hash-lines.gift",
     "#1\nWhich sign starts a heading line?\n #1 is a heading here\n #2 as well\n"
     "#2\nXA: The hash #\n B: The star\n#\n",
     {}},
    {"GiftWindows1252",
     Reader::Gift,
     "gift/cp1252.gift",
     "#1\nWhich planet has a caf\xC3\xA9 named after it?\n#2\nXA: Mars\n B: None \xE2\x82\xAC at all\n#\n",
     {}},
    {"GiftPictureNames",
     Reader::Gift,
     "gift/picture.gift",
     "#1\nWhich planet is this?\n#2\nXA: Saturn\n B: Mars\n#4\npics/saturn.png\n"
     "#1\nName this planet:\n#2\nXA: Mars\n B: Venus\n#4\nmy mars.png\n"
     "#1\nWeb picture\n#2\nXA: yes\n B: no\n"
     "#1\nWeb picture behind a control character\n#2\nXA: yes\n B: no\n#\n",
     {}},
    {"GiftBomAndCrLf",
     Reader::Gift,
     "gift/crlf-bom.gift",
     "#1\nBOM and CR LF line ends\n#2\nXA: yes\n B: no\n#1\nSecond question\n#2\nXA: a\n B: b\n#\n",
     {}},

    // --- Aiken ---
    {"AikenBasic",
     Reader::Aiken,
     "aiken/basic.txt",
     "#1\nWhich planet is closest to the Sun?\n#2\nXA: Mercury\n B: Venus\n C: Earth\n"
     "#1\nWhich planet has the most moons?\n#2\n A: Earth\n B: Mars\nXC: Saturn\n D: Venus\n#\n",
     {}},
    {"AikenAnyLettersAndLines",
     Reader::Aiken,
     "aiken/letters.txt",
     "#1\nAnswers may use any letters, in either case.\n#2\n A: first\nXB: second\n C: third\n"
     "#1\nWhich line of this question is the second?\nThis one: questions may take more than one line.\n"
     "#2\n A: the first\nXB: the second\n#\n",
     {}},
    {"AikenBroken",
     Reader::Aiken,
     "aiken/broken.txt",
     "#1\nStill read after the broken ones\n#2\nXA: yes\n B: no\n#\n",
     {{1, "no ANSWER line"}, {5, "names no answer"}, {10, "no single letter"}, {15, "without a question"}}},
    {"AikenWindows1252",
     Reader::Aiken,
     "aiken/cp1252.txt",
     "#1\nWhich planet is named after a caf\xC3\xA9?\n#2\n A: Mars\nXB: Venus \xE2\x82\xAC\n#\n",
     {}},

    // --- Moodle XML ---
    {"MoodleMultichoice",
     Reader::MoodleXml,
     "moodle/multichoice.xml",
     "#1\nWhich planet is closest to the Sun?\n#2\nXA: Mercury\n B: Venus\n C: Earth & Moon\n"
     "#3\nMercury needs 88 days for one orbit.\nA: Right.\nB: Venus is the second planet.\n"
     "#1\nWhich of these are gas giants?\nChoose all that fit.\n#2\nXA: Jupiter\n B: Mars\nXC: Saturn\n D: "
     "Mercury\n"
     "#1\nWhich planet is largest?\n#2\nXA: Jupiter\n B: Saturn\n C: Mars\n#\n",
     {}},
    {"MoodleTrueFalse",
     Reader::MoodleXml,
     "moodle/truefalse.xml",
     "#1\nMars has two moons.\n#2\nXA: True\n B: False\n#3\nThey are called Phobos and Deimos.\nA: Yes.\n"
     "B: Look again.\n#1\nPluto is a planet.\n#2\n A: True\nXB: False\n#\n",
     {}},
    {"MoodleSkippedTypes",
     Reader::MoodleXml,
     "moodle/types.xml",
     "#1\nStill read?\n#2\nXA: yes\n B: no\n#\n",
     {{6, "short answer"},
      {11, "numerical"},
      {16, "matching"},
      {20, "essay"},
      {24, "description"},
      {28, "cloze"},
      {32, "\"ddwtos\""}}},
    {"MoodleWindows1252",
     Reader::MoodleXml,
     "moodle/cp1252.xml",
     "#1\nCaf\xC3\xA9 or \xE2\x82\xAC?\n#2\nXA: Caf\xC3\xA9\n B: Tea\n#\n",
     {}},
    {"MoodleDeclaredLatin1",
     Reader::MoodleXml,
     "moodle/latin1.xml",
     "#1\nCaf\xC3\xA9?\n#2\nXA: Oui\n B: Non\n#\n",
     {}},
};

// Runs once for each row of ReaderCases, and each instance is named after its row.
class ReaderTest : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderTest, GivesThePoolOfTheSameBmlFile)
{
    const ReaderCase& c = GetParam();
    auto s = emptyPool();
    // The file is read as raw bytes, so byte order marks, CR LF line ends and Windows-1252 bytes
    // reach the reader unchanged.
    const ImportResult r = readWith(c.reader, *s, readBytes(DataDir / c.file));
    // ASSERT ends the test when the read fails, since the comparisons below would mean nothing
    // then; the error text is printed with the failure.
    ASSERT_TRUE(r.ok()) << errorText(r);
    // Both pools are listed line by line through describe, so a mismatch shows the two listings
    // side by side.
    expectSameQuestions(*s, *poolFromBml(c.expectedBml));
    expectIssues(r.issues, c.issues);
    // None of these files comes near the question limit, so none of them may set the flag.
    EXPECT_FALSE(r.tooManyQuestions);
}

// The lambda gives each instance the name of its row.
INSTANTIATE_TEST_SUITE_P(Files, ReaderTest, ::testing::ValuesIn(ReaderCases),
                         [](const auto& row) { return std::string(row.param.name); });

// --- GIFT questions that cannot be taken: each reported at the line that shows why --------------

struct BadGiftCase {
    const char* name;
    std::string gift;
    // The single issue the snippet must give; skipped keeps its default of true.
    ExpectedIssue issue;
};

const std::vector<BadGiftCase> BadGiftCases = {
    {"TitleWithoutEnd", "::Title {=a ~b}\n", {1, "title without closing ::"}},
    {"NoAnswerMarks", "Q {a b}\n", {1, "neither = nor ~"}},
    {"EssayWithFeedback", "Q {####Write at least a page.}\n", {1, "essay"}},
    {"OnlyATitle", "::T::\n", {1, "description"}},
    {"NoQuestionText", "// comment\n::T::{=a ~b}\n", {2, "without text"}},
    {"UnterminatedOnALaterLine", "Q\nsecond line {=a\n~b\n", {2, "unterminated {"}},
    {"BraceInsideOnALaterLine", "Q {=a\n~b { c}\n", {2, "{ inside the answers"}},
    {"NumericalRange", "Q {#1..5}\n", {1, "numerical"}},
    {"ShortAnswerWithWeights", "Q {=%100%one =%50%two}\n", {1, "short answer"}},
    {"CategoryThenQuestion", "$CATEGORY: a/b\nQ {=only}\n", {2, "short answer"}},
};

class BadGiftTest : public ::testing::TestWithParam<BadGiftCase> {};

TEST_P(BadGiftTest, IsSkippedAndReported)
{
    // emptyPool starts at zero questions, so any question the reader took would show in
    // QuestionCount.
    auto s = emptyPool();
    const ImportResult r = ReadGift(*s, GetParam().gift);
    // Refusing a question is an issue, not a failed read, so the result still counts as ok.
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(s->QuestionCount, 0);
    expectIssues(r.issues, {GetParam().issue});
}

INSTANTIATE_TEST_SUITE_P(Snippets, BadGiftTest, ::testing::ValuesIn(BadGiftCases),
                         [](const auto& row) { return std::string(row.param.name); });

// --- Moodle XML pictures ------------------------------------------------------------------------

TEST(MoodlePictures, EmbeddedPictureIsWrittenUnderItsContentHash)
{
    // A fresh empty folder, so the directory count below sees only what this read wrote.
    TempFolder folder;
    auto s = emptyPool();
    ImportOptions options;
    // With a folder set, embedded pictures are written there as files, and each question keeps the
    // path of its file.
    options.pictureFolder = folder.path().string();
    const ImportResult r = ReadMoodleXml(*s, readBytes(DataDir / "moodle/picture.xml"), options);
    ASSERT_TRUE(r.ok()) << errorText(r);
    // Questions are numbered from 1; the file's three questions must all be read.
    ASSERT_EQ(s->QuestionCount, 3);

    const fs::path first = s->Questions[1].Picture;
    EXPECT_EQ(first.parent_path(), folder.path());
    EXPECT_EQ(first.extension(), ".png");
    // The stem is a content-derived name of 32 characters, and the extension is taken from the
    // embedded file.
    EXPECT_EQ(first.stem().string().size(), 32u);
    // The same bytes under another name in another question: one file.
    EXPECT_EQ(s->Questions[2].Picture, s->Questions[1].Picture);
    // A single entry in the folder shows that the second copy reused the first file and wrote no
    // new one.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
    // The embedded bytes, decoded from base64, which the written file must match exactly.
    const QByteArray embedded = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAIAAAB7QOjdAAAADUlEQVR4nGPgqjgBRAAHkQKV80g/hQAAAABJRU5ErkJggg==");
    EXPECT_EQ(readBytes(first), embedded.toStdString());
    // The file the image names is not in the question: the name stays, to be found beside the pool.
    EXPECT_EQ(s->Questions[3].Picture, "gone.png");
    // describe lists the text, remark and picture of every question, so this shows that no
    // @@PLUGINFILE reference was left in any of them.
    EXPECT_EQ(describe(*s).find("@@PLUGINFILE"), std::string::npos);
    // Neither the shared picture nor the name without a file is reported.
    expectIssues(r.issues, {});
}

TEST(MoodlePictures, WithoutAFolderOnlyTheNameIsTaken)
{
    auto s = emptyPool();
    const ImportResult r = ReadMoodleXml(*s, readBytes(DataDir / "moodle/picture.xml"));
    ASSERT_TRUE(r.ok());
    // Without a folder nothing is written, and Picture holds a bare file name.
    EXPECT_EQ(fs::path(s->Questions[1].Picture).parent_path(), fs::path());
    // 36 is the 32-character stem plus the four characters of ".png".
    EXPECT_EQ(s->Questions[1].Picture.size(), 36u);
}

// --- Bad input: a clear error and an empty pool -------------------------------------------------

struct BadXmlCase {
    const char* name;
    // The whole input, passed to ReadMoodleXml as bytes.
    std::string xml;
    // A part that the errorText of the result must contain.
    std::string messagePart;
};

// Puts depth nested <a> elements inside <quiz>, so the deepest one sits depth + 1 levels down.
// nested(31) gives 32 levels, which is read; nested(40) gives 41, which is refused.
std::string nested(int depth)
{
    std::string xml = "<quiz>";
    for (int i = 0; i < depth; ++i)
        xml += "<a>";
    for (int i = 0; i < depth; ++i)
        xml += "</a>";
    return xml + "</quiz>";
}

// Builds one multichoice question whose text holds chars copies of x. The case below uses (4 <<
// 20) + 1 = 4194305 characters, one more than 4 MiB.
std::string withText(std::size_t chars)
{
    return "<quiz><question type=\"multichoice\"><questiontext><text>" + std::string(chars, 'x') +
           "</text></questiontext><answer fraction=\"100\"><text>a</text></answer></question></quiz>";
}

// Builds html question text that names a picture through @@PLUGINFILE@@, with a file element
// holding base64Chars copies of A. The case below uses (64 << 20) + 1 = 67108865 characters, one
// more than 64 MiB.
std::string withPicture(std::size_t base64Chars)
{
    return "<quiz><question type=\"multichoice\"><questiontext format=\"html\"><text>&lt;img "
           "src=\"@@PLUGINFILE@@/a.png\"&gt;</text><file name=\"a.png\" encoding=\"base64\">" +
           std::string(base64Chars, 'A') + "</file></questiontext></question></quiz>";
}

const std::vector<BadXmlCase> BadXmlCases = {
    {"Malformed", readBytes(DataDir / "moodle/malformed.xml"), "line 4"},
    {"NotAQuiz", readBytes(DataDir / "moodle/not-quiz.xml"), "no Moodle XML quiz"},
    {"Empty", "", "no Moodle XML quiz"},
    {"TextOnly", "GIFT? {=a ~b}", "line 1"},
    {"NestedTooDeep", nested(40), "nested more than 32"},
    {"HugeText", withText((std::size_t{4} << 20) + 1), "longer than"},
    {"HugePicture", withPicture((std::size_t{64} << 20) + 1), "longer than"},
    {"EntityExpansion",
     "<?xml version=\"1.0\"?><!DOCTYPE quiz [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
     "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
     "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]>"
     "<quiz><question type=\"multichoice\"><questiontext><text>&e;</text></questiontext></question></quiz>",
     "line 1"},
    {"ContentAfterQuiz", "<quiz></quiz><quiz></quiz>", "line 1"},
};

class BadXmlTest : public ::testing::TestWithParam<BadXmlCase> {};

TEST_P(BadXmlTest, IsRefusedWithTheLineAndLeavesNoQuestion)
{
    const BadXmlCase& c = GetParam();
    // The pool is first filled from a .bml text and then reset, so the read starts from a pool
    // that has already held a question.
    auto s = poolFromBml("#1\nleft over\n#2\nXa\n#\n");
    ResetPool(*s);
    s->QuestionCount = 0;
    const ImportResult r = ReadMoodleXml(*s, c.xml);
    // A refused file is a read error, not a list of issues.
    EXPECT_EQ(r.status, LoadStatus::ReadError);
    EXPECT_EQ(r.error.kind, FileError::Kind::MalformedXml);
    // The full error text is printed on failure, so the actual message shows beside the expected
    // part.
    EXPECT_NE(errorText(r).find(c.messagePart), std::string::npos) << errorText(r);
    // The count must stay at zero: a refused file leaves no question behind, not even one read
    // before the error.
    EXPECT_EQ(s->QuestionCount, 0);
    // Nothing may be written into the first question slot either.
    EXPECT_TRUE(s->Questions[1].Text.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, BadXmlTest, ::testing::ValuesIn(BadXmlCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Counterpart of NestedTooDeep: 31 <a> elements inside <quiz> make 32 levels, the deepest that is
// still read.
TEST(MoodleLimits, NestingOf32ElementsIsRead)
{
    auto s = emptyPool();
    const ImportResult r = ReadMoodleXml(*s, nested(31));
    EXPECT_TRUE(r.ok()) << errorText(r);
}

// --- At most 500 questions: the rest is counted -------------------------------------------------

struct ManyCase {
    const char* name;
    Reader reader;
    // Builds question i in the reader's format; the captureless lambdas in the table convert to
    // this pointer type.
    std::string (*question)(int);
};

// Each generated question is well formed, with a right answer a and a wrong answer b, so any issue
// would be the reader's. The Moodle questions are wrapped in <quiz> by the test itself.
const std::vector<ManyCase> ManyCases = {
    {"Gift", Reader::Gift, [](int i) { return "Question " + std::to_string(i) + "{=a ~b}\n\n"; }},
    {"Aiken", Reader::Aiken,
     [](int i) { return "Question " + std::to_string(i) + "\nA. a\nB. b\nANSWER: A\n\n"; }},
    {"MoodleXml", Reader::MoodleXml,
     [](int i) {
         return "<question type=\"multichoice\"><questiontext><text>Question " + std::to_string(i) +
                "</text></questiontext><answer fraction=\"100\"><text>a</text></answer>"
                "<answer fraction=\"0\"><text>b</text></answer></question>\n";
     }},
};

class ManyQuestionsTest : public ::testing::TestWithParam<ManyCase> {};

TEST_P(ManyQuestionsTest, LoadsTheFirst500AndCountsTheRest)
{
    const ManyCase& c = GetParam();
    // 499 and 500 stay within the limit, 501 passes it by one, and 1234 passes it by 734.
    for (int total : {499, 500, 501, 1234}) {
        // Tags each failure with the total being tried.
        SCOPED_TRACE(total);
        std::string file = c.reader == Reader::MoodleXml ? "<quiz>\n" : "";
        for (int i = 1; i <= total; ++i)
            file += c.question(i);
        if (c.reader == Reader::MoodleXml)
            file += "</quiz>\n";
        auto s = emptyPool();
        // The file is built in memory and passed as bytes, with default options.
        const ImportResult r = readWith(c.reader, *s, file);
        ASSERT_TRUE(r.ok()) << errorText(r);
        // For example, 1234 questions load 500 and count 734 as not loaded.
        EXPECT_EQ(s->QuestionCount, std::min(total, 500));
        EXPECT_EQ(r.questionsNotLoaded, std::max(0, total - 500));
        EXPECT_EQ(r.tooManyQuestions, total > 500);
        const int last = std::min(total, 500);
        // The last loaded question must be number last, which shows that the first 500 questions
        // are kept. Its stored text begins with CR LF, and its first line ends in CR LF.
        EXPECT_TRUE(s->Questions[last].Text.starts_with("\r\nQuestion " + std::to_string(last) + "\r\n"));
        // Questions past the limit are only counted, never reported as issues.
        EXPECT_TRUE(r.issues.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ManyQuestionsTest, ::testing::ValuesIn(ManyCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace brimlow::testing
