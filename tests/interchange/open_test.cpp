// SPDX-License-Identifier: MIT
// Opening any question file: the format by extension and content, the errors the window shows,
// and the text of the box that lists skipped questions.
#include "support.h"

#include <QCryptographicHash>

#include <cerrno>

namespace brimlow::testing {
namespace {

struct OpenCase {
    const char* name;
    const char* file; // written into a temporary folder
    std::string bytes;
    QuestionFileFormat format;
    int questions;
};

const std::string Gift = "Which planet is red?{=Mars ~Venus}\n";
const std::string Aiken = "Which planet is red?\nA. Mars\nB. Venus\nANSWER: A\n";
const std::string Xml = "<quiz><question type=\"multichoice\"><questiontext><text>Which planet is red?</text>"
                        "</questiontext><answer fraction=\"100\"><text>Mars</text></answer>"
                        "<answer fraction=\"0\"><text>Venus</text></answer></question></quiz>";
const std::string Bml = "#1\nWhich planet is red?\n#2\nXA: Mars\n B: Venus\n#\n";

// ASCII text (after a UTF-8 byte order mark, which becomes the UTF-16 one) as UTF-16LE.
std::string utf16le(const std::string& text)
{
    std::string out = "\xFF\xFE";
    for (std::size_t i = 3; i < text.size(); ++i)
        out.append(1, text[i]).append(1, '\0');
    return out;
}

const std::vector<OpenCase> OpenCases = {
    {"BmlByExtension", "pool.bml", Bml, QuestionFileFormat::Bml, 1},
    {"BmlUpperCase", "POOL.BML", Bml, QuestionFileFormat::Bml, 1},
    {"GiftByExtension", "quiz.gift", Gift, QuestionFileFormat::Gift, 1},
    {"XmlByExtension", "quiz.xml", Xml, QuestionFileFormat::MoodleXml, 1},
    {"TxtHoldingGift", "quiz.txt", Gift, QuestionFileFormat::Gift, 1},
    {"TxtHoldingAiken", "quiz.txt", Aiken, QuestionFileFormat::Aiken, 1},
    {"TxtHoldingXml", "quiz.txt", "\xEF\xBB\xBF  \n" + Xml, QuestionFileFormat::MoodleXml, 1},
    {"GiftExtensionHoldingXml", "quiz.gift", Xml, QuestionFileFormat::MoodleXml, 1},
    {"NoExtensionHoldingBml", "pool", Bml, QuestionFileFormat::Bml, 1},
    {"TxtHoldingBml", "pool.txt", Bml, QuestionFileFormat::Bml, 1},
    {"NoExtensionHoldingAiken", "quiz", Aiken, QuestionFileFormat::Aiken, 1},
    {"OtherExtensionHoldingGift", "quiz.questions", Gift, QuestionFileFormat::Gift, 1},
    {"Utf16Aiken", "quiz.txt", utf16le("\xEF\xBB\xBF" + Aiken), QuestionFileFormat::Aiken, 1},
    {"Utf16Xml", "quiz.xml", utf16le("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + Xml),
     QuestionFileFormat::MoodleXml, 1},
};

class OpenTest : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenTest, ChoosesTheFormatByExtensionAndContent)
{
    const OpenCase& c = GetParam();
    TempFolder folder;
    const fs::path path = folder.path() / c.file;
    writeBytes(path, c.bytes);
    EXPECT_EQ(DetectQuestionFileFormat(path.string(), c.bytes), c.format);
    auto s = emptyPool();
    int reads = 0;
    SetFileReadHookForTests([&reads](const std::string&) { ++reads; });
    const ImportResult r = LoadAnyQuestionFile(*s, path.string(), (folder.path() / "cache").string());
    SetFileReadHookForTests({});
    ASSERT_TRUE(r.ok()) << errorText(r);
    EXPECT_EQ(reads, 1) << "the file is read once, whatever its format";
    EXPECT_EQ(r.format, c.format);
    EXPECT_EQ(s->QuestionCount, c.questions);
    EXPECT_EQ(fs::path(s->PoolFolder), folder.path());
    expectSameQuestions(*s, *poolFromBml(Bml));
}

std::string sha256(std::string_view bytes)
{
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                    QCryptographicHash::Sha256)
        .toStdString();
}

// The hash is of the very bytes the questions came from: the file is changed right after it is
// read, and neither the questions nor the hash follow the change (they would, read a second time).
TEST_P(OpenTest, HashesTheBytesItParsed)
{
    const OpenCase& c = GetParam();
    TempFolder folder;
    const fs::path path = folder.path() / c.file;
    writeBytes(path, c.bytes);
    const std::string changed = "#1\nAnother question\n#2\n A\nXB\n#\n";
    SetFileReadHookForTests([&](const std::string&) { writeBytes(path, changed); });
    auto s = emptyPool();
    const ImportResult r = LoadAnyQuestionFile(*s, path.string(), (folder.path() / "cache").string());
    SetFileReadHookForTests({});
    ASSERT_TRUE(r.ok()) << errorText(r);
    EXPECT_EQ(r.sha256, sha256(c.bytes));
    EXPECT_EQ(readBytes(path), changed);
    expectSameQuestions(*s, *poolFromBml(Bml));
}

INSTANTIATE_TEST_SUITE_P(Files, OpenTest, ::testing::ValuesIn(OpenCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct OpenErrorCase {
    const char* name;
    const char* file;
    std::string bytes; // "" with `create` false: no file at all
    bool create;
    LoadStatus status;
    FileError::Kind kind;
    int line;
    std::string messagePart;
};

using Kind = FileError::Kind;
const std::vector<OpenErrorCase> OpenErrorCases = {
    {"Missing", "gone.gift", "", false, LoadStatus::CannotOpen, Kind::CannotOpen, 0,
     "gone.gift can't be open"},
    {"MissingBml", "gone.bml", "", false, LoadStatus::CannotOpen, Kind::CannotOpen, 0,
     "gone.bml can't be open"},
    {"Enciphered", "pool.bmx", Bml, true, LoadStatus::Enciphered, Kind::Enciphered, 0,
     "Not available in this version."},
    {"GiftWithoutQuestions", "quiz.gift", "Who?{=nobody}\n", true, LoadStatus::ReadError, Kind::NoQuestions,
     1, "No question could be read from"},
    {"FirstReasonNamed", "quiz.gift", "// only skipped ones\nWho?{=nobody}\n\nWhen?{#1}\n", true,
     LoadStatus::ReadError, Kind::NoQuestions, 2, "line 2: short answer question"},
    {"EmptyFile", "quiz.txt", "", true, LoadStatus::ReadError, Kind::NoQuestions, 0, "it holds no questions"},
    {"BrokenXml", "quiz.xml", "<quiz><question>", true, LoadStatus::ReadError, Kind::MalformedXml, 1,
     "Moodle XML error in line 1"},
    {"Folder", "folder.gift", "", true, LoadStatus::CannotOpen, Kind::CannotOpen, 0, "can't be open"},
};

class OpenErrorTest : public ::testing::TestWithParam<OpenErrorCase> {};

TEST_P(OpenErrorTest, GivesAMessageNamingTheFileAndAnEmptyPool)
{
    const OpenErrorCase& c = GetParam();
    TempFolder folder;
    const fs::path path = folder.path() / c.file;
    if (std::string(c.name) == "Folder")
        fs::create_directory(path);
    else if (c.create)
        writeBytes(path, c.bytes);
    auto s = emptyPool();
    const ImportResult r = LoadAnyQuestionFile(*s, path.string(), {});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.error.kind, c.kind);
    EXPECT_EQ(r.error.path, path.string());
    EXPECT_EQ(r.error.line, c.line);
    EXPECT_TRUE(r.sha256.empty()) << "a hash only for a pool that loaded";
    EXPECT_NE(errorText(r).find(c.messagePart), std::string::npos) << errorText(r);
    if (c.status != LoadStatus::Enciphered) {
        EXPECT_NE(errorText(r).find(c.file), std::string::npos) << errorText(r);
    }
    EXPECT_EQ(s->QuestionCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, OpenErrorTest, ::testing::ValuesIn(OpenErrorCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(OpenLimits, FileOver256MegabytesIsRefusedBeforeItIsRead)
{
    TempFolder folder;
    const fs::path path = folder.path() / "huge.gift";
    writeBytes(path, "x");
    fs::resize_file(path, (std::uintmax_t{256} << 20) + 1); // sparse: takes no room on the disk
    auto s = emptyPool();
    const ImportResult r = LoadAnyQuestionFile(*s, path.string(), {});
    EXPECT_EQ(r.status, LoadStatus::ReadError);
    EXPECT_EQ(r.error.systemError, EFBIG);
    EXPECT_NE(errorText(r).find("File too large"), std::string::npos) << errorText(r);
}

// --- The words for an error ------------------------------------------------------------------------

struct ErrorTextCase {
    const char* name;
    FileError error;
    std::string text;
};

const std::vector<ErrorTextCase> ErrorTextCases = {
    {"None", {}, ""},
    {"CannotOpen", {Kind::CannotOpen, "/p/gone.bml", 0, ENOENT, {}}, "Database /p/gone.bml can't be open"},
    {"Enciphered", {Kind::Enciphered, "/p/pool.bmx", 0, 0, {}}, "Not available in this version."},
    {"ReadError",
     {Kind::ReadError, "/p/big.bml", 0, EFBIG, {}},
     "Database /p/big.bml can't be read: File too large"},
    {"OutOfMemory",
     {Kind::ReadError, "/p/a.gift", 0, ENOMEM, {}},
     "Database /p/a.gift can't be read: Cannot allocate memory"},
    {"MalformedXml",
     {Kind::MalformedXml, "/p/q.xml", 3, 0, "Opening and ending tag mismatch."},
     "Cannot read /p/q.xml: Moodle XML error in line 3: Opening and ending tag mismatch."},
    {"NoQuestions",
     {Kind::NoQuestions, "/p/e.gift", 0, 0, {}},
     "No question could be read from /p/e.gift: it holds no questions"},
    {"NoQuestionsFirstSkipped",
     {Kind::NoQuestions, "/p/e.gift", 7, 0, "essay question"},
     "No question could be read from /p/e.gift: line 7: essay question"},
    // A path is no pattern: its "%1" stays as it is.
    {"PercentInPath",
     {Kind::ReadError, "/p/100%1.bml", 0, EIO, {}},
     "Database /p/100%1.bml can't be read: Input/output error"},
    {"Utf8Path",
     {Kind::CannotOpen, "/p/\xC3\xBC.bml", 0, EACCES, {}},
     "Database /p/\xC3\xBC.bml can't be open"},
};

class ErrorTextTest : public ::testing::TestWithParam<ErrorTextCase> {};

// Byte for byte what the window's box and the command line said before errors became values.
TEST_P(ErrorTextTest, WordsEveryKindAsTheProgramAlwaysDid)
{
    EXPECT_EQ(FileErrorText(GetParam().error).toStdString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Texts, ErrorTextTest, ::testing::ValuesIn(ErrorTextCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(OpenPictures, EmbeddedPicturesGoIntoTheGivenFolder)
{
    TempFolder folder;
    const fs::path cache = folder.path() / "cache" / "pictures";
    auto s = emptyPool();
    const ImportResult r = LoadAnyQuestionFile(*s, (DataDir / "moodle/picture.xml").string(), cache.string());
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(fs::path(s->Questions[1].Picture).parent_path(), cache);
    EXPECT_TRUE(fs::is_regular_file(s->Questions[1].Picture));
    EXPECT_EQ(fs::path(s->PoolFolder), DataDir / "moodle");
}

// --- The box after a load ------------------------------------------------------------------------

ImportResult withIssues(int skipped, int changed, int notLoaded = 0)
{
    ImportResult r;
    for (int i = 0; i < skipped; ++i)
        r.issues.push_back({10 + i, "short answer question", true});
    for (int i = 0; i < changed; ++i)
        r.issues.push_back({100 + i, "no right answer", false});
    r.questionsNotLoaded = notLoaded;
    r.tooManyQuestions = notLoaded > 0;
    return r;
}

std::string lines(int first, int count, const std::string& reason)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += "\nLine " + std::to_string(first + i) + ": " + reason;
    return out;
}

struct ReportCase {
    const char* name;
    ImportResult result;
    std::string text;
};

const std::vector<ReportCase> ReportCases = {
    {"Nothing", withIssues(0, 0), ""},
    {"OneSkipped", withIssues(1, 0), "1 question was skipped:\nLine 10: short answer question"},
    {"TwelveSkipped", withIssues(12, 0),
     "12 questions were skipped:" + lines(10, 12, "short answer question")},
    {"TwentyShown", withIssues(20, 0), "20 questions were skipped:" + lines(10, 20, "short answer question")},
    {"TwentyOneSkipped", withIssues(21, 0),
     "21 questions were skipped:" + lines(10, 20, "short answer question") + "\nand 1 more"},
    {"SkippedAndChanged", withIssues(19, 3),
     "19 questions were skipped:" + lines(10, 19, "short answer question") +
         "\n3 questions were loaded with changes:\nLine 100: no right answer\nand 2 more"},
    {"OneChanged", withIssues(0, 1), "1 question was loaded with a change:\nLine 100: no right answer"},
    {"TooMany", withIssues(0, 0, 9500), "Only the first 500 questions were loaded; 9500 more were not."},
    {"TooManyInABmlPool",
     [] {
         ImportResult r;
         r.tooManyQuestions = true;
         return r;
     }(),
     "This pool has more than 500 questions; only the first 500 are loaded."},
};

class ReportTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ReportTest, ListsAtMostTwentyQuestionsAndCountsTheRest)
{
    EXPECT_EQ(ImportReportText(GetParam().result), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Texts, ReportTest, ::testing::ValuesIn(ReportCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace brimlow::testing
