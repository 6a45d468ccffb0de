// SPDX-License-Identifier: MIT
// brimlow --convert IN OUT [--aiken]: exit codes, messages, atomic output, pictures beside it.
#include "support.h"

#include <functional>
#include <map>

#include <sys/stat.h>

#include "interchange/convert.h"

namespace brimlow::testing {
namespace {

// Pool fixture used by most cases; the round-trip test copies its whole folder so that the
// pictures beside it come along. The report lines below show it holds 5 questions.
const fs::path Planets = DataDir / "roundtrip/planets.bml";

// One command line run and what it must give. The cases use three exit codes: 0 when every
// question is written, 1 when OUT is written but something was skipped or changed, and 2 when
// nothing is written at all.
struct ConvertCase {
    const char* name;
    // Only the leading "@" is replaced and the rest is kept, so "@/gone.gift" becomes
    // "<temp>/gone.gift", a file that never exists.
    std::string in; // "@" stands for the temporary folder
    // Relative to the temporary folder. "no/such/folder/out.gift" names folders that are never
    // created.
    const char* out;
    // Appended after IN and OUT, so "--aiken" always comes last in these runs.
    std::vector<std::string> extra;
    int exitCode;
    std::vector<std::string> reportParts; // each must be in what is printed to the report stream
    std::string errorPart;                // must be in what is printed as the error
};

// Exit 1 rows still write OUT. For example, BmlToAiken skips 4 of the 5 questions, writes 1, and
// lists each skip in the report. Exit 2 rows give their reason only in the error text.
const std::vector<ConvertCase> ConvertCases = {
    {"BmlToGift", Planets.string(), "out.gift", {}, 0, {"5 of 5 questions written", "(GIFT)"}, ""},
    {"BmlToMoodleXml", Planets.string(), "out.xml", {}, 0, {"5 of 5 questions written", "(Moodle XML)"}, ""},
    {"BmlToBml", Planets.string(), "out.bml", {}, 0, {"5 of 5"}, ""},
    {"BmlToAiken",
     Planets.string(),
     "out.txt",
     {"--aiken"},
     1,
     {"out.txt: question 1 skipped: Aiken holds no remark",
      "question 2 skipped: Aiken holds one right answer", "question 4 skipped: Aiken holds no picture",
      "1 of 5 questions written"},
     ""},
    {"GiftWithSkippedQuestions",
     (DataDir / "gift/skipped.gift").string(),
     "out.bml",
     {},
     1,
     {"skipped.gift:2: skipped: short answer question", "skipped.gift:15: skipped: description",
      "2 of 2 questions written"},
     ""},
    {"MoodleXmlToGift",
     (DataDir / "moodle/multichoice.xml").string(),
     "out.gift",
     {},
     0,
     {"multichoice.xml:4: note: category $course$/top/Planets", "3 of 3 questions written"},
     ""},
    {"CategoriesAreNoLoss",
     (DataDir / "banks/one-category.xml").string(),
     "out.bml",
     {},
     0,
     {"one-category.xml:4: note: category $course$/top/Inner planets", "1 of 1 questions written"},
     ""},
    // A refused file names every reason, each with its count, not only the first.
    {"EveryReasonOfARefusal",
     (DataDir / "banks/nothing-to-take.gift").string(),
     "out.bml",
     {},
     2,
     {},
     "5 questions skipped: 3 description (no answers), 2 essay question"},
    {"EveryReasonNoneCanBeWritten",
     (DataDir / "gift/feedback.gift").string(),
     "out.txt",
     {"--aiken"},
     2,
     {},
     "1 question skipped: 1 Aiken holds no remark"},
    {"AikenToMoodleXml", (DataDir / "aiken/basic.txt").string(), "out.xml", {}, 0, {"2 of 2"}, ""},
    {"TxtWithoutAiken", Planets.string(), "out.txt", {}, 2, {}, "only with --aiken"},
    {"AikenFlagWithGift", Planets.string(), "out.gift", {"--aiken"}, 2, {}, "--aiken writes .txt files"},
    {"UnknownOutput", Planets.string(), "out.doc", {}, 2, {}, "write .bml, .gift, .xml"},
    {"MissingInput", "@/gone.gift", "out.gift", {}, 2, {}, "gone.gift can't be open"},
    {"BrokenXml",
     (DataDir / "moodle/malformed.xml").string(),
     "out.gift",
     {},
     2,
     {},
     "Moodle XML error in line 4"},
    {"NothingToRead",
     (DataDir / "moodle/not-quiz.xml").string(),
     "out.gift",
     {},
     2,
     {},
     "no Moodle XML quiz"},
    {"NothingAikenCanHold",
     (DataDir / "gift/feedback.gift").string(),
     "out.txt",
     {"--aiken"},
     2,
     {"question 1 skipped: Aiken holds no remark"},
     "none of the questions can be written as Aiken"},
    {"NoFolderForOutput", Planets.string(), "no/such/folder/out.gift", {}, 2, {}, "cannot write"},
};

class ConvertTest : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertTest, ExitCodeAndMessages)
{
    const ConvertCase& c = GetParam();
    // A fresh folder for each case, so the leftover check at the end sees only this run's files.
    TempFolder folder;
    std::string in = c.in;
    // Turns the "@" form into a path inside this case's temporary folder.
    if (in.starts_with('@'))
        in = folder.path().string() + in.substr(1);
    const fs::path out = folder.path() / c.out;
    std::vector<std::string> args = {in, out.string()};
    // Options follow the two file names, matching the order the command is given on the command
    // line.
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    std::ostringstream report, err;
    // Report and error go to separate streams so that each can be checked on its own. Both are
    // printed if the exit code is wrong.
    EXPECT_EQ(RunConvertCommand(args, report, err), c.exitCode) << report.str() << err.str();
    // Each expected part only has to appear somewhere in the report, not on its own line or in any
    // order.
    for (const std::string& part : c.reportParts)
        EXPECT_NE(report.str().find(part), std::string::npos) << part << " in\n" << report.str();
    // An empty errorPart means the error stream must stay completely empty, even for exit 1, where
    // skips are reported but are not errors.
    if (c.errorPart.empty())
        EXPECT_EQ(err.str(), "");
    else
        EXPECT_NE(err.str().find(c.errorPart), std::string::npos) << err.str();
    // On an error nothing is written, not even a part of the file.
    EXPECT_EQ(fs::exists(out), c.exitCode != 2);
    // OUT itself ("out.gift" and the like) has no ".out." in its name, so any match would be a
    // second entry named after OUT, such as a temporary copy left over from writing.
    for (const auto& entry : fs::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find(".out."), std::string::npos) << entry.path();
}

// Test names come from the case names, so each row shows up as Files/BankTest-style names like
// Files/ConvertTest.BmlToGift.
INSTANTIATE_TEST_SUITE_P(Files, ConvertTest, ::testing::ValuesIn(ConvertCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Convert, NeedsTwoFiles)
{
    // No arguments, one, three, and a flag with a single file. The last shows that "--aiken" does
    // not count as one of the two files.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"in.bml"}, {"a.bml", "b.gift", "c.xml"}, {"--aiken", "in.bml"}}) {
        std::ostringstream report, err;
        EXPECT_EQ(RunConvertCommand(args, report, err), 2);
        EXPECT_NE(err.str().find("--convert needs IN and OUT"), std::string::npos);
    }
}

TEST(Convert, GiftAndMoodleXmlGoOutAndBackWithTheirPictures)
{
    // GIFT names its pictures: they go back only from IN's own folder, so the pool moves there.
    TempFolder folder;
    // Copies the pool together with its pictures. GIFT takes pictures only from IN's own folder,
    // so the pool has to sit where the GIFT file is written.
    fs::copy(Planets.parent_path(), folder.path(), fs::copy_options::recursive);
    const fs::path planets = folder.path() / "planets.bml";
    // Loaded from the copy, so its picture names are the ones the conversion starts from.
    auto original = emptyPool();
    ASSERT_TRUE(LoadQuestionFile(*original, planets.string()).ok());
    for (const char* middle : {"out.gift", "out.xml"}) {
        SCOPED_TRACE(middle);
        const fs::path out = folder.path() / middle;
        // The way back goes into "sub", a different folder, so the picture names have to be
        // rewritten relative to the new pool rather than copied as they were.
        const fs::path back = folder.path() / "sub" / (std::string(middle) + ".bml");
        fs::create_directories(back.parent_path());
        std::ostringstream report, err;
        // The way out must be clean (exit 0). The way back gives exit 1 because of the one report
        // checked below.
        ASSERT_EQ(RunConvert(planets.string(), out.string(), false, report, err), 0) << err.str();
        ASSERT_EQ(RunConvert(out.string(), back.string(), false, report, err), 1) << err.str();
        // The ninth answer's X is reported on the way back; nothing else.
        EXPECT_NE(report.str().find("after the eighth"), std::string::npos) << report.str();

        auto result = emptyPool();
        ASSERT_TRUE(LoadQuestionFile(*result, back.string()).ok());
        // Questions are numbered from 1 up to QuestionCount.
        for (int i = 1; i <= original->QuestionCount; ++i) {
            SCOPED_TRACE(i);
            const std::string& before = original->Questions[i].Picture;
            const std::string& after = result->Questions[i].Picture;
            // Every question that had a picture must still have one, and no other question may
            // gain one.
            ASSERT_EQ(before.empty(), after.empty());
            if (before.empty())
                continue;
            // Relative to the new pool, wherever it is; the same picture.
            EXPECT_TRUE(fs::path(after).is_relative()) << after;
            // Each name is resolved from its own pool's folder, and both must lead to the same
            // bytes.
            EXPECT_EQ(readBytes(back.parent_path() / after), readBytes(planets.parent_path() / before));
            // Puts the old name back so that expectSameQuestions compares every other field
            // without tripping over the different path.
            result->Questions[i].Picture = before;
        }
        expectSameQuestions(*result, *original);
        EXPECT_EQ(result->PoolName, ""); // the header does not travel through GIFT or Moodle XML
    }
}

TEST(Convert, PicturesOfAPoolWrittenOnWindowsAreFound)
{
    // "pics\SATURN.PNG" is Pics/Saturn.png here, "C:\Users\Teacher\Quiz\Mars.png" is mars.png.
    TempFolder folder;
    // The pool names its pictures with backslashes and in another letter case; the existing
    // comment above shows how they map to the files here.
    const fs::path pool = DataDir / "windows/windows.bml";
    const fs::path xml = folder.path() / "windows.xml";
    const fs::path back = folder.path() / "windows.bml";
    std::ostringstream report, err;
    // Exit 0 here means both Windows-style picture names were found and carried.
    ASSERT_EQ(RunConvert(pool.string(), xml.string(), false, report, err), 0) << report.str() << err.str();
    ASSERT_EQ(RunConvert(xml.string(), back.string(), false, report, err), 0) << report.str() << err.str();
    auto result = emptyPool();
    ASSERT_TRUE(LoadQuestionFile(*result, back.string()).ok());
    ASSERT_EQ(result->QuestionCount, 2);
    // The question text must keep its CRLF line ends and its non-ASCII bytes unchanged after going
    // through Moodle XML.
    EXPECT_TRUE(result->Questions[1].Text.starts_with("\r\nWhich planet has these rings? (caf\xC3\xA9)\r\n"));
    // Pictures come back beside the new pool, and their bytes match the fixture files that the
    // Windows names led to.
    EXPECT_EQ(readBytes(folder.path() / result->Questions[1].Picture),
              readBytes(DataDir / "windows/Pics/Saturn.png"));
    EXPECT_EQ(readBytes(folder.path() / result->Questions[2].Picture),
              readBytes(DataDir / "windows/mars.png"));

    // To GIFT in another folder the names become paths to the files found.
    const fs::path gift = folder.path() / "windows.gift";
    // The pool lives in DataDir while the GIFT file is written in the temporary folder, so the
    // picture names must be paths from the output folder to the files that were found.
    ASSERT_EQ(RunConvert(pool.string(), gift.string(), false, report, err), 0);
    EXPECT_NE(readBytes(gift).find(fs::relative(DataDir / "windows/Pics/Saturn.png", folder.path()).string()),
              std::string::npos);
}

TEST(Convert, CarriesTheFirst500QuestionsAndCountsTheRest)
{
    TempFolder folder;
    std::string gift;
    // 600 GIFT questions, each with one right answer "=a" and one wrong "~b", separated by blank
    // lines.
    for (int i = 1; i <= 600; ++i)
        gift += "Question " + std::to_string(i) + "{=a ~b}\n\n";
    writeBytes(folder.path() / "many.gift", gift);
    std::ostringstream report, err;
    // Exit 1: OUT is written, but 100 questions were left unread.
    EXPECT_EQ(RunConvert((folder.path() / "many.gift").string(), (folder.path() / "many.bml").string(), false,
                         report, err),
              1);
    EXPECT_NE(report.str().find("only the first 500 questions were read; 100 more were not"),
              std::string::npos)
        << report.str();
    auto result = emptyPool();
    // Its result is not checked; the question count alone shows that the first 500 were kept.
    LoadQuestionFile(*result, (folder.path() / "many.bml").string());
    EXPECT_EQ(result->QuestionCount, 500);
}

TEST(Convert, LeavesAnOlderOutputAsItWasOnAnError)
{
    TempFolder folder;
    const fs::path out = folder.path() / "out.txt";
    writeBytes(out, "old content");
    std::ostringstream report, err;
    // The Aiken output is refused with exit 2, since the table above shows feedback.gift holds a
    // remark that Aiken cannot carry.
    EXPECT_EQ(RunConvert((DataDir / "gift/feedback.gift").string(), out.string(), true, report, err), 2);
    // The earlier file is only replaced when a write succeeds, so a refusal leaves it byte for
    // byte as it was.
    EXPECT_EQ(readBytes(out), "old content");
    // Exactly one entry, the old OUT, so no temporary file stayed in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

// --- OUT is IN ----------------------------------------------------------------------------------

// The names of a folder's entries and their bytes (a folder's as "<folder>"), to see that nothing
// changed.
std::map<std::string, std::string> folderContents(const fs::path& folder)
{
    std::map<std::string, std::string> out;
    // Default options do not follow folder links. That keeps the loop of ThroughALinkedFolder from
    // being walked forever, and records the link itself instead.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Names are made relative to the folder, so a listing taken before a run compares directly
        // with one taken after.
        const std::string name = fs::relative(entry.path(), folder).string();
        // Links are checked before folders because is_directory follows a link. Recording the
        // target shows whether a link was replaced or pointed elsewhere.
        if (entry.is_symlink())
            out[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            out[name] = "<folder>";
        else
            out[name] = readBytes(entry.path());
    }
    return out;
}

struct SameFileCase {
    const char* name;
    std::function<std::string(const fs::path& folder)> out; // OUT for IN = folder/quiz.gift
};

// Six ways of naming IN as OUT. Only SameName and the relative name can be told apart by comparing
// path strings; the others need the file itself compared.
const SameFileCase SameFileCases[] = {
    {"SameName", [](const fs::path& f) { return (f / "quiz.gift").string(); }},
    {"ThroughDotDot", [](const fs::path& f) { return (f / "sub/../quiz.gift").string(); }},
    {"RelativeName",
     [](const fs::path& f) { return fs::relative(f / "quiz.gift", fs::current_path()).string(); }},
    {"SymlinkToIn",
     [](const fs::path& f) {
         // Created inside the folder when the case runs, which happens before the "before" listing
         // is taken, so the link counts as part of the unchanged state.
         fs::create_symlink(f / "quiz.gift", f / "link.gift");
         return (f / "link.gift").string();
     }},
    {"HardLinkToIn",
     [](const fs::path& f) {
         // A hard link shares IN's file under another name, so no path comparison, even after
         // resolving links, shows them to be one file.
         fs::create_hard_link(f / "quiz.gift", f / "hard.gift");
         return (f / "hard.gift").string();
     }},
    {"ThroughALinkedFolder",
     [](const fs::path& f) {
         // sub/up points back to the folder, so sub/up/quiz.gift reaches IN through a folder link.
         // This relies on "sub" having been created by the test first.
         fs::create_directory_symlink(f, f / "sub/up");
         return (f / "sub/up/quiz.gift").string();
     }},
};

// Lets gtest print the case name for a failing parameter instead of raw bytes; a std::function
// field has no printer of its own.
void PrintTo(const SameFileCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConvertOntoItself : public ::testing::TestWithParam<SameFileCase> {};

TEST_P(ConvertOntoItself, IsRefusedAndTouchesNothing)
{
    TempFolder folder;
    // "sub" must exist for ThroughDotDot to resolve "sub/.." and for ThroughALinkedFolder to place
    // its link.
    fs::create_directory(folder.path() / "sub");
    const fs::path in = folder.path() / "quiz.gift";
    // The second question is one a rewrite would lose.
    writeBytes(in, "Which?{=a ~b}\n\nName one.{=x}\n");
    // Called before the listing, so any link a case creates is part of the state that must stay
    // unchanged.
    const std::string out = GetParam().out(folder.path());
    const auto before = folderContents(folder.path());
    std::ostringstream report, err;
    // Exit 2 even though the second question would only have been skipped, since writing would
    // overwrite IN.
    EXPECT_EQ(RunConvert(in.string(), out, false, report, err), 2) << report.str();
    EXPECT_NE(err.str().find("are the same file; nothing was written"), std::string::npos) << err.str();
    // Names, bytes and link targets all match, so IN, its links and "sub" are untouched.
    EXPECT_EQ(folderContents(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Links, ConvertOntoItself, ::testing::ValuesIn(SameFileCases),
                         [](const auto& row) { return std::string(row.param.name); });

// --- Nothing left behind ----------------------------------------------------------------------

// A Moodle XML file whose one question shows an embedded PNG; `answers` are its answer elements.
std::string questionWithPicture(const std::string& answers)
{
    // A real PNG, so the embedded file is a valid picture and not refused as "no picture".
    const std::string png = readBytes(DataDir / "windows/mars.png");
    // The question text refers to the picture through @@PLUGINFILE@@, and the file element in
    // questiontext holds its bytes as base64. Reading this produces a picture that a .bml output
    // has to store beside it.
    return "<quiz><question type=\"multichoice\"><questiontext format=\"html\"><text><![CDATA["
           "<p>Which planet?</p><img src=\"@@PLUGINFILE@@/mars.png\">]]></text>"
           "<file name=\"mars.png\" path=\"/\" encoding=\"base64\">" +
           QByteArray::fromRawData(png.data(), static_cast<qsizetype>(png.size())).toBase64().toStdString() +
           "</file></questiontext>" + answers + "</question></quiz>\n";
}

// One answer with full marks and one with none. The empty string used instead in one case gives a
// question with no answers.
const std::string TwoAnswers = "<answer fraction=\"100\"><text>Mars</text></answer>"
                               "<answer fraction=\"0\"><text>Venus</text></answer>";

struct LeftBehindCase {
    const char* name;
    std::string answers;
    const char* out;
    // When set, a folder with OUT's name already stands where OUT would go.
    bool outIsAFolder;
    bool aiken;
    std::string errorPart;
};

void PrintTo(const LeftBehindCase& c, std::ostream* os)
{
    *os << c.name;
}

// Every row fails after a picture would have been extracted: OUT is a folder, the reader skips the
// only question, or Aiken, which holds no picture, cannot write it.
const LeftBehindCase LeftBehindCases[] = {
    {"OutIsAFolder", TwoAnswers, "out.bml", true, false, "out.bml: it is a folder"},
    {"OutIsAFolderForGift", TwoAnswers, "out.gift", true, false, "out.gift: it is a folder"},
    {"OnlyQuestionSkippedByTheReader", "", "out.bml", false, false, "question without answers"},
    {"OnlyQuestionSkippedByTheWriter", TwoAnswers, "out.txt", false, true,
     "none of the questions can be written as Aiken"},
};

class ConvertLeavesNothing : public ::testing::TestWithParam<LeftBehindCase> {};

TEST_P(ConvertLeavesNothing, WhenItFails)
{
    const LeftBehindCase& c = GetParam();
    TempFolder folder;
    const fs::path in = folder.path() / "pic.xml";
    // The embedded picture is what a failed run could leave beside OUT.
    writeBytes(in, questionWithPicture(c.answers));
    // OUT goes into its own folder, so any picture written beside it would land there and show up
    // in the listing.
    const fs::path dir = folder.path() / "dir";
    fs::create_directory(dir);
    if (c.outIsAFolder)
        fs::create_directory(dir / c.out);
    // Taken after all setup, so the only allowed difference is none at all.
    const auto before = folderContents(folder.path());
    std::ostringstream report, err;
    // All four rows must end in exit 2 with their own reason in the error text.
    EXPECT_EQ(RunConvert(in.string(), (dir / c.out).string(), c.aiken, report, err), 2) << report.str();
    EXPECT_NE(err.str().find(c.errorPart), std::string::npos) << err.str();
    EXPECT_EQ(folderContents(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Pictures, ConvertLeavesNothing, ::testing::ValuesIn(LeftBehindCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Convert, WritesAnEmbeddedPictureBesideOutOnlyForFormatsThatNameIt)
{
    TempFolder folder;
    const fs::path in = folder.path() / "pic.xml";
    writeBytes(in, questionWithPicture(TwoAnswers));
    const std::string png = readBytes(DataDir / "windows/mars.png");
    // .bml names the picture beside it; Moodle XML carries it inside and leaves nothing beside.
    for (const auto& [out, expected] : {std::pair{"bml/out.bml", std::vector<std::string>{png}},
                                        std::pair{"xml/out.xml", std::vector<std::string>{}}}) {
        SCOPED_TRACE(out);
        const fs::path path = folder.path() / out;
        // A separate folder for each output, so only that output's side files are listed.
        fs::create_directory(path.parent_path());
        std::ostringstream report, err;
        ASSERT_EQ(RunConvert(in.string(), path.string(), false, report, err), 0) << err.str();
        std::vector<std::string> pictures;
        // Everything in the folder except OUT itself counts as a picture written beside it.
        for (const auto& entry : fs::directory_iterator(path.parent_path()))
            if (entry.path() != path)
                pictures.push_back(readBytes(entry.path()));
        EXPECT_EQ(pictures, expected);
        auto back = emptyPool();
        // Whichever format it is, the picture of the loaded question, resolved from PoolFolder,
        // must have the original bytes.
        ASSERT_TRUE(LoadAnyQuestionFile(*back, path.string(), (folder.path() / "cache").string()).ok());
        ASSERT_EQ(back->QuestionCount, 1);
        EXPECT_EQ(readBytes(fs::path(back->PoolFolder) / back->Questions[1].Picture), png);
    }
}

// --- Only pictures of IN's own ----------------------------------------------------------------

const std::string Secret = "TOP SECRET: the answers of the final exam";

// A folder with quiz/ (IN's folder), secret/secret.txt beside it, and out/ for the output.
struct PictureSetup {
    fs::path root;
    // IN's folder, which is the only place pictures may be taken from.
    fs::path quiz() const { return root / "quiz"; }
    // A file next to the quiz folder, not inside it. No output may carry its bytes or its name.
    fs::path secret() const { return root / "secret/secret.txt"; }
    std::string png() const { return readBytes(DataDir / "windows/mars.png"); }
};

struct PictureCase {
    const char* name;
    // Writes IN into setup.quiz() and returns its name there.
    std::function<std::string(const PictureSetup&)> in;
    // 0 is used for a .bml IN, whose findings name "question 1" instead of a line, as built in the
    // test below.
    int line;            // of the question in IN
    std::string refusal; // in the warning when the picture is left out; empty: it is carried
};

void PrintTo(const PictureCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string giftWithImage(const PictureSetup& s, const std::string& source)
{
    writeBytes(s.quiz() / "quiz.gift",
               "// made by the test\n[html]<p>Which?</p><img src=\"" + source + "\"> {=a ~b}\n");
    return "quiz.gift";
}

std::string xmlWithImage(const PictureSetup& s, const std::string& source)
{
    writeBytes(
        s.quiz() / "quiz.xml",
        "<quiz>\n<question type=\"multichoice\"><questiontext format=\"html\"><text><![CDATA[<p>Which?</p>"
        "<img src=\"" +
            source + "\">]]></text></questiontext>" + TwoAnswers + "</question></quiz>\n");
    return "quiz.xml";
}

// All the refused sources point at the secret file or at bytes that are not a picture. The last
// two rows are real PNGs and must be carried.
const PictureCase PictureCases[] = {
    {"FileUrlInMoodleXml",
     [](const PictureSetup& s) { return xmlWithImage(s, "file://" + s.secret().string()); }, 2, "file: URL"},
    {"FileUrlInGift", [](const PictureSetup& s) { return giftWithImage(s, "file://" + s.secret().string()); },
     2, "file: URL"},
    {"PluginFileUpAndOut",
     [](const PictureSetup& s) {
         // The ".." steps climb far above the root before the absolute path of the secret file
         // follows.
         return xmlWithImage(s, "@@PLUGINFILE@@/../../../../../../../../../../../.." + s.secret().string());
     },
     2, "outside the folder"},
    {"AbsolutePath", [](const PictureSetup& s) { return giftWithImage(s, s.secret().string()); }, 2,
     "outside the folder"},
    {"UpAndOut", [](const PictureSetup& s) { return giftWithImage(s, "../secret/secret.txt"); }, 2,
     "outside the folder"},
    {"PoolNamingAFileOutside",
     [](const PictureSetup& s) {
         // A pool whose picture section (#4) names the secret file by a path that climbs out of
         // the quiz folder.
         writeBytes(s.quiz() / "quiz.bml",
                    "#1\r\nWhich?\r\n#2\r\nXa\r\n b\r\n#4\r\n../secret/secret.txt\r\n#\r\n");
         return std::string("quiz.bml");
     },
     0, "outside the folder"},
    {"SymlinkPointingOutside",
     [](const PictureSetup& s) {
         // The link's name is inside the quiz folder, but its target is outside it.
         fs::create_symlink(s.secret(), s.quiz() / "link.png");
         return giftWithImage(s, "link.png");
     },
     2, "outside the folder"},
    {"FifoBeside",
     [](const PictureSetup& s) {
         // Opening a FIFO for reading waits for a writer, so the run would hang if it tried to
         // read this "picture" instead of refusing it.
         EXPECT_EQ(::mkfifo((s.quiz() / "pipe.png").c_str(), 0600), 0);
         return giftWithImage(s, "pipe.png");
     },
     2, "no regular file"},
    {"NoPictureBeside",
     [](const PictureSetup& s) {
         // A .png name with text bytes inside, so a picture extension alone is not enough to be
         // carried.
         fs::copy_file(s.secret(), s.quiz() / "notes.png");
         return giftWithImage(s, "notes.png");
     },
     2, "no picture"},
    {"NoPictureEmbedded",
     [](const PictureSetup& s) {
         // An embedded data URL whose bytes are the secret text, not a PNG.
         return giftWithImage(s, "data:image/png;base64," +
                                     QByteArray::fromStdString(Secret).toBase64().toStdString());
     },
     2, "no picture"},
    {"PictureBeside",
     [](const PictureSetup& s) {
         // A real PNG inside IN's own folder, named by a relative path, which must be carried.
         writeBytes(s.quiz() / "pics/mars.png", s.png());
         return giftWithImage(s, "pics/mars.png");
     },
     2, ""},
    {"PictureEmbedded",
     [](const PictureSetup& s) {
         return giftWithImage(s, "data:image/png;base64," +
                                     QByteArray::fromStdString(s.png()).toBase64().toStdString());
     },
     2, ""},
};

class ConvertCarriesOnlyItsPictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(ConvertCarriesOnlyItsPictures, ToMoodleXmlAndToPool)
{
    const PictureCase& c = GetParam();
    TempFolder folder;
    const PictureSetup setup{folder.path()};
    // The folders must exist before c.in runs, because the cases write into quiz and quiz/pics.
    for (const char* sub : {"quiz/pics", "secret", "out"})
        fs::create_directories(folder.path() / sub);
    // Written before c.in, because NoPictureBeside copies this file and copying needs it to exist.
    writeBytes(setup.secret(), Secret);
    // Each case returns a name inside the quiz folder.
    const fs::path in = setup.quiz() / c.in(setup);
    // Used to check that the XML output embeds the whole real picture.
    const std::string base64Png = QByteArray::fromStdString(setup.png()).toBase64().toStdString();
    for (const char* name : {"out.xml", "out.bml"}) {
        SCOPED_TRACE(name);
        const fs::path out = folder.path() / "out" / name;
        std::ostringstream report, err;
        // Exit 0 when the picture is carried, and 1 when it is dropped with a warning while the
        // question is still written.
        EXPECT_EQ(RunConvert(in.string(), out.string(), false, report, err), c.refusal.empty() ? 0 : 1)
            << report.str() << err.str();
        const std::string written = readBytes(out);
        // A dropped picture must not drop the question: OUT still holds it.
        ASSERT_FALSE(written.empty()) << err.str();
        const std::string secret64 = QByteArray::fromStdString(Secret).toBase64().toStdString();
        // The first 20 base64 characters encode the first 15 bytes of the secret, which is enough
        // to catch it being embedded whole.
        EXPECT_EQ(written.find(secret64.substr(0, 20)), std::string::npos);
        // Lowercase "secret" matches the folder and file names, not the uppercase text, so this
        // catches a path to the secret being written out.
        EXPECT_EQ(written.find("secret"), std::string::npos);
        // No file written beside OUT may be a copy of the secret either.
        for (const auto& entry : fs::directory_iterator(folder.path() / "out"))
            EXPECT_NE(readBytes(entry.path()), Secret) << entry.path();
        auto back = emptyPool();
        // Loading the output back shows what a later reader would actually get.
        ASSERT_TRUE(LoadAnyQuestionFile(*back, out.string(), (folder.path() / "cache").string()).ok());
        ASSERT_EQ(back->QuestionCount, 1);
        const std::string& picture = back->Questions[1].Picture;
        if (c.refusal.empty()) {
            EXPECT_EQ(readBytes(fs::path(back->PoolFolder) / picture), setup.png()) << picture;
            if (std::string(name) == "out.xml") {
                EXPECT_NE(written.find(base64Png), std::string::npos);
            }
            continue;
        }
        // A refused picture leaves the question with no picture at all, rather than a name
        // pointing outside.
        EXPECT_EQ(picture, "");
        const std::string where =
            c.line > 0 ? in.filename().string() + ":" + std::to_string(c.line) + ": changed: picture"
                       : in.filename().string() + ": question 1: changed: picture";
        EXPECT_NE(report.str().find(where), std::string::npos) << report.str();
        // The reason must appear too, so each way out is refused for its own reason.
        EXPECT_NE(report.str().find(c.refusal), std::string::npos) << report.str();
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, ConvertCarriesOnlyItsPictures, ::testing::ValuesIn(PictureCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace brimlow::testing
