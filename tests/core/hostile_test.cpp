// SPDX-License-Identifier: MIT
// Files that anyone could hand the program: each loads with its expected result, never a crash, a
// hang, a runaway allocation or a broken pool. Small ones are in tests/data/hostile (written by
// fuzz/make-seeds.py); big ones are made here in a temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "../../fuzz/invariants.h"
#include "pictures/pngunit.h"
#include "pool/loader.h"
#include "pool/pool.h"
#include "pool/questiontext.h"
#include "support/files.h"

using namespace brimlow;
namespace fs = std::filesystem;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UnderSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool UnderSanitizer = true;
#else
constexpr bool UnderSanitizer = false;
#endif
#else
constexpr bool UnderSanitizer = false;
#endif

const std::string HostileDir = BRIMLOW_TEST_DATA "/hostile/";

// A fresh folder for this test's generated files, removed with it.
class Scratch {
public:
    Scratch()
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '-';
        // The process id keeps builds that run the same test at the same time apart.
        dir_ = fs::path(testing::TempDir()) / ("brimlow-hostile-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~Scratch()
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string write(const std::string& name, const std::string& bytes) const
    {
        const std::string path = (dir_ / name).string();
        EXPECT_TRUE(support::writeBytes(path, bytes)) << path;
        return path;
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

private:
    fs::path dir_;
};

std::string repeat(std::string_view piece, int times)
{
    std::string out;
    out.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// --- Pools ------------------------------------------------------------------------------------

// Where a row's file comes from: tests/data/hostile, bytes made by the test, or something odd.
using MakeFile = std::function<std::string(const Scratch&)>;

MakeFile dataFile(const char* name)
{
    return [name](const Scratch&) { return HostileDir + name; };
}

MakeFile written(std::function<std::string()> bytes)
{
    return [bytes](const Scratch& scratch) { return scratch.write("pool.bml", bytes()); };
}

struct PoolCase {
    const char* name;
    MakeFile file;
    LoadStatus status;
    int systemError; // of the error, when the load fails
    int questions = 0;
    bool tooMany = false;
    bool windows1252 = false;
    std::function<void(const PoolState&)> check = {}; // what else the user would see
};

const PoolCase poolCases[] = {
    {"Binary", dataFile("binary.bml"), LoadStatus::Ok, 0, 0, false, true},
    {"NulBytes", dataFile("nul-bytes.bml"), LoadStatus::Ok, 0},
    {"NulBytesInsideLines", dataFile("nul-inside.bml"), LoadStatus::Ok, 0, 1, false, false,
     [](const PoolState& s) {
         EXPECT_EQ(s.Questions[1].Text, std::string("\r\nQ\0\0\r\n\r\n A\r\n\0B", 15));
         EXPECT_EQ(RightLetters(s.Questions[1]), " A");
     }},
    {"EveryBlockUnterminated", dataFile("unterminated.bml"), LoadStatus::Ok, 0, 3, false, false,
     [](const PoolState& s) {
         EXPECT_EQ(s.PoolCopyright, "(c) us");
         EXPECT_EQ(RightLetters(s.Questions[1]), " A");
         EXPECT_EQ(s.Questions[1].Remark, "remark\r\n");
         EXPECT_EQ(s.Questions[1].Picture, "one.png");
         EXPECT_EQ(RightLetters(s.Questions[2]), " B");
         EXPECT_EQ(s.Questions[2].Picture, "two.png");
         EXPECT_EQ(s.Questions[3].Text, "\r\nThird\r\n\r\n only");
         EXPECT_EQ(s.Questions[3].AnswerCount, 1);
     }},
    {"HeaderKeysAndNoQuestions", dataFile("header-only.bml"), LoadStatus::Ok, 0, 0, false, false,
     [](const PoolState& s) {
         EXPECT_EQ(s.PoolCopyright, "Hostile files");
         EXPECT_EQ(s.PoolName, "No questions");
         EXPECT_EQ(s.PoolTime, "never");
     }},
    {"InvalidUtf8InTheMiddle", dataFile("invalid-utf8-middle.bml"), LoadStatus::Ok, 0, 3, false, true,
     [](const PoolState& s) {
         // The whole file is Windows-1252, so the UTF-8 bytes before the bad one read as two letters.
         EXPECT_EQ(s.PoolName, "Umlaut \xC3\x83\xC2\xA4");
         EXPECT_EQ(s.Questions[2].Text, "\r\nCaf\xC3\xA9\r\n\r\n A\r\n B");
         EXPECT_EQ(RightLetters(s.Questions[1]), " A");
         EXPECT_EQ(s.Questions[1].Remark, "r\r\n");
         EXPECT_EQ(RightLetters(s.Questions[2]), " B");
         EXPECT_EQ(s.Questions[2].Picture, "p.png");
         EXPECT_EQ(RightLetters(s.Questions[3]), " A");
     }},
    {"HundredThousandQuestionLines", written([] { return repeat("#1\r\n", 100000); }), LoadStatus::Ok, 0, 500,
     true, false, [](const PoolState& s) { EXPECT_EQ(s.Questions[500].AnswerCount, 0); }},
    {"PictureNameOf10000Characters",
     written([] { return "#1\nQ\n#2\nXA\n#4\n" + repeat("a", 10000) + "\n#\n"; }), LoadStatus::Ok, 0, 1,
     false, false, [](const PoolState& s) { EXPECT_EQ(s.Questions[1].Picture, repeat("a", 255)); }},
    {"PictureNameOf10000ThreeByteCharacters",
     written([] { return "#1\nQ\n#2\nXA\n#4\n" + repeat("\xE2\x82\xAC", 10000) + "\n#\n"; }), LoadStatus::Ok,
     0, 1, false, false,
     [](const PoolState& s) { EXPECT_EQ(s.Questions[1].Picture, repeat("\xE2\x82\xAC", 255)); }},
    {"QuestionOfAMillionLines", written([] { return "#1\n" + repeat("line\n", 1000000) + "#2\nXA\n#\n"; }),
     LoadStatus::Ok, 0, 1, false, false,
     [](const PoolState& s) {
         EXPECT_EQ(s.Questions[1].Text.size(), 6u * 1000000 + 2 + 4);
         EXPECT_EQ(RightLetters(s.Questions[1]), " A");
     }},
    // Files that are no pool at all: refused at once, without reading for ever or blocking.
    {"DeviceThatNeverEnds", [](const Scratch&) { return std::string("/dev/zero"); }, LoadStatus::CannotOpen,
     0},
    {"NamedPipe",
     [](const Scratch& scratch) {
         const std::string path = scratch.path("pipe.bml");
         EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
         return path;
     },
     LoadStatus::CannotOpen, 0},
    {"SparseFileOf300MB",
     [](const Scratch& scratch) {
         const std::string path = scratch.write("sparse.bml", "#1\nQ\n#2\nXA\n#\n");
         fs::resize_file(path, std::uintmax_t{300} << 20); // takes no disk space
         return path;
     },
     LoadStatus::ReadError, EFBIG},
};

void PrintTo(const PoolCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostilePool : public testing::TestWithParam<PoolCase> {};

TEST_P(HostilePool, LoadsWithItsExpectedResult)
{
    const PoolCase& c = GetParam();
    Scratch scratch;
    const std::string path = c.file(scratch);

    auto s = std::make_unique<PoolState>();
    LoadLog log;
    const LoadResult r = LoadQuestionFile(*s, path, &log);
    ASSERT_EQ(r.status, c.status) << "error kind " << static_cast<int>(r.error.kind);
    if (r.ok()) {
        EXPECT_EQ(invariants::brokenPoolInvariant(*s, r), "");
    } else {
        EXPECT_EQ(r.error.path, path);
        EXPECT_EQ(r.error.systemError, c.systemError);
    }
    EXPECT_EQ(s->QuestionCount, c.questions);
    EXPECT_EQ(r.tooManyQuestions, c.tooMany);
    EXPECT_EQ(log.windows1252, c.windows1252);
    if (c.check)
        c.check(*s);
}

INSTANTIATE_TEST_SUITE_P(Files, HostilePool, testing::ValuesIn(poolCases),
                         [](const auto& row) { return std::string(row.param.name); });

// --- A 200 MB file of one single line -----------------------------------------------------------

// Peak resident memory in KiB since the last reset, or -1 when the kernel does not tell.
long peakRssKib()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = -1;
    while (status >> key) {
        if (key == "VmHWM:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 10, '\n');
    }
    return -1;
}

// Makes the peak start again from the present resident size; false when that is not allowed here.
bool resetPeakRss()
{
    std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (f == nullptr)
        return false;
    const bool ok = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && ok;
}

TEST(HostileMemory, OneLineOf200MBLoadsWithNoQuestionInBoundedMemory)
{
    // Under the sanitizers memory figures mean little and the load is slow: a smaller file there.
    const std::size_t size = (UnderSanitizer ? 20u : 200u) << 20;
    Scratch scratch;
    const std::string path = scratch.path("one-line.bml");
    {
        // Mostly ASCII with a Windows-1252 letter now and then, so the file is also converted.
        std::string piece = repeat("Caf\xE9 au lait ", 4096);
        std::ofstream out(path, std::ios::binary);
        for (std::size_t written = 0; written < size; written += piece.size())
            out.write(piece.data(), static_cast<std::streamsize>(std::min(piece.size(), size - written)));
    }
    ASSERT_EQ(fs::file_size(path), size);

    auto s = std::make_unique<PoolState>();
    const bool measured = !UnderSanitizer && resetPeakRss();
    const long before = peakRssKib();
    LoadLog log;
    const LoadResult r = LoadQuestionFile(*s, path, &log);
    const long peak = peakRssKib();

    ASSERT_TRUE(r.ok());
    EXPECT_EQ(s->QuestionCount, 0);
    EXPECT_TRUE(log.windows1252);
    EXPECT_EQ(invariants::brokenPoolInvariant(*s, r), "");
    if (UnderSanitizer)
        return; // the sanitizers' own bookkeeping would be measured too
    if (!measured || before < 0 || peak < 0)
        GTEST_SKIP() << "this system does not let a process measure its peak memory";
    const double multiple = static_cast<double>(peak - before) * 1024 / static_cast<double>(size);
    RecordProperty("PeakGrowthPerFileByte", std::to_string(multiple));
    EXPECT_LE(multiple, 4.0) << "loading took " << (peak - before) / 1024 << " MiB for a " << (size >> 20)
                             << " MiB file";
}

// --- Pictures ---------------------------------------------------------------------------------

enum class Outcome {
    Refused, // "Error Reading File!"
    Shown,   // decoded at the given size
    Either,  // either of the two, as the library decides; never a crash
};

struct PictureCase {
    const char* name;
    MakeFile file;
    Outcome expected;
    int width = 0;
    int height = 0;
};

const PictureCase pictureCases[] = {
    {"ZeroBytes", dataFile("zero-bytes.png"), Outcome::Refused},
    {"TruncatedInTheSignature", dataFile("truncated-signature.png"), Outcome::Refused},
    {"TruncatedInTheHeader", dataFile("truncated-header.png"), Outcome::Refused},
    {"TruncatedInTheImageData", dataFile("truncated-image-data.png"), Outcome::Refused},
    {"NoEndChunk", dataFile("no-end-chunk.png"), Outcome::Shown, 4, 4}, // every pixel is there
    {"BadCrcInTheHeader", dataFile("bad-crc-header.png"), Outcome::Refused},
    {"BadCrcInTheImageData", dataFile("bad-crc-image-data.png"), Outcome::Refused},
    {"BadCrcInATextChunk", dataFile("bad-crc-text.png"), Outcome::Shown, 4,
     4}, // an ancillary chunk is dropped
    {"Declares100000Square", dataFile("declares-100000-square.png"), Outcome::Refused},
    {"PaletteIndexOutOfRange", dataFile("palette-index-out-of-range.png"), Outcome::Either, 64, 4},
    {"PaletteMissing", dataFile("palette-missing.png"), Outcome::Refused},
    {"ImageDataBeforeHeader", dataFile("image-data-before-header.png"), Outcome::Refused},
    {"BadFilterType", dataFile("bad-filter-type.png"), Outcome::Refused},
    // A pool may name any file as its picture.
    {"DeviceThatNeverEnds", [](const Scratch&) { return std::string("/dev/zero"); }, Outcome::Refused},
    {"NamedPipe",
     [](const Scratch& scratch) {
         const std::string path = scratch.path("pipe.png");
         EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
         return path;
     },
     Outcome::Refused},
};

void PrintTo(const PictureCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostilePicture : public testing::TestWithParam<PictureCase> {};

TEST_P(HostilePicture, IsRefusedOrShownWhole)
{
    const PictureCase& c = GetParam();
    RgbImage img;
    Scratch scratch;
    const std::string path = c.file(scratch);
    const PngLoadResult r = LoadPng(path, img);
    EXPECT_EQ(invariants::brokenPictureInvariant(img, r), "");
    if (c.expected == Outcome::Refused || (c.expected == Outcome::Either && !r.ok)) {
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, "Error Reading File!");
        EXPECT_TRUE(img.pixels.empty());
    } else {
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(img.width, c.width);
        EXPECT_EQ(img.height, c.height);
    }

    // The same bytes from memory end the same way (a device or a pipe hands over none).
    if (!fs::is_regular_file(path))
        return;
    RgbImage fromMemory;
    const PngLoadResult m = LoadPngBytes(support::readBytes(path), fromMemory);
    EXPECT_EQ(invariants::brokenPictureInvariant(fromMemory, m), "");
    EXPECT_EQ(m.ok, r.ok);
    EXPECT_EQ(m.error, r.error);
    EXPECT_TRUE(fromMemory.pixels == img.pixels);
}

INSTANTIATE_TEST_SUITE_P(Files, HostilePicture, testing::ValuesIn(pictureCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
