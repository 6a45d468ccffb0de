// SPDX-License-Identifier: MIT
#include "pictures/pngunit.h"

#include <gtest/gtest.h>
#include <spng.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "support/files.h"
#include "support/pngwriter.h"

namespace fs = std::filesystem;
using brimlow::LoadPng;
using brimlow::PngContext;
using brimlow::PngReadStatus;
using brimlow::RgbImage;
using pngtest::TestPng;

namespace {

using Rgb = std::array<int, 3>;
constexpr Rgb White{255, 255, 255};

std::string describe(const Rgb& c)
{
    std::ostringstream s;
    s << "(" << c[0] << "," << c[1] << "," << c[2] << ")";
    return s.str();
}

// One scratch folder for this run of the test program, removed at exit.
const fs::path& scratchDir()
{
    struct Dir {
        fs::path path;
        Dir() : path(fs::path(testing::TempDir()) / ("brimlow_png_" + std::to_string(::getpid())))
        {
            fs::create_directories(path);
        }
        ~Dir()
        {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    };
    static const Dir dir;
    return dir.path;
}

std::string scratch(const std::string& name)
{
    return (scratchDir() / name).string();
}

// The two ways in: by file name, and from the file's bytes in memory. Both must give the same.
enum class Entry { File, Memory };
constexpr Entry BothEntries[] = {Entry::File, Entry::Memory};

const char* nameOf(Entry entry)
{
    return entry == Entry::File ? "from the file" : "from memory";
}

brimlow::PngLoadResult load(Entry entry, const std::string& path, RgbImage& img)
{
    return entry == Entry::File ? LoadPng(path, img) : brimlow::LoadPngBytes(support::readBytes(path), img);
}

PngReadStatus read(Entry entry, const std::string& path, PngContext& ctx)
{
    if (entry == Entry::File)
        return brimlow::ReadPng(path, ctx);
    const std::string bytes = support::readBytes(path);
    return brimlow::ReadPngBytes(bytes, ctx);
}

Rgb pixelAt(const RgbImage& img, int x, int y)
{
    const std::size_t at = static_cast<std::size_t>(y) * img.stride + static_cast<std::size_t>(x) * 3;
    return {img.pixels[at], img.pixels[at + 1], img.pixels[at + 2]};
}

int paddedStride(int width)
{
    return (width * 3 + 3) & ~3;
}

// --- decoding small pictures written for the case ------------------------------------------------

struct DecodeCase {
    const char* name;
    TestPng png;
    std::vector<Rgb> expected; // row-major
};

const std::vector<png_color> Palette{{0, 100, 255}, {10, 20, 30}, {200, 0, 0}};
constexpr int Grey = PNG_COLOR_TYPE_GRAY;
constexpr int GreyAlpha = PNG_COLOR_TYPE_GRAY_ALPHA;
constexpr int RgbType = PNG_COLOR_TYPE_RGB;
constexpr int Rgba = PNG_COLOR_TYPE_RGB_ALPHA;
constexpr int Indexed = PNG_COLOR_TYPE_PALETTE;
using pngtest::image;

const std::vector<unsigned> SixRgb{0, 100, 255, 12, 34, 56, 255, 255, 255, 1, 2, 3, 250, 128, 7, 9, 9, 9};
const std::vector<Rgb> SixRgbShown{{0, 100, 255}, {12, 34, 56}, White, {1, 2, 3}, {250, 128, 7}, {9, 9, 9}};

const DecodeCase decodeCases[] = {
    {"Rgb8Unchanged", image(3, 2, RgbType, 8, SixRgb), SixRgbShown},
    {"Rgb8Interlaced", image(3, 2, RgbType, 8, SixRgb).interlace(), SixRgbShown},
    // Alpha 128 over white: (127 × 255 + 128 × source) div 255.
    {"Rgba8OverWhite",
     image(4, 1, Rgba, 8, {0, 100, 255, 128, 10, 20, 30, 0, 10, 20, 30, 255, 200, 100, 0, 1}),
     {{127, 177, 255}, White, {10, 20, 30}, {254, 254, 254}}},
    {"Rgba16OverWhite", image(1, 1, Rgba, 16, {0xFFFF, 0, 0x8080, 0x8080}), {{255, 127, 191}}},
    {"PaletteWithTrns",
     image(3, 1, Indexed, 8, {0, 1, 2}).withPalette(Palette, {128, 0}),
     {{127, 177, 255}, White, {200, 0, 0}}},
    {"Palette2BitWithTrns",
     image(3, 1, Indexed, 2, {2, 1, 0}).withPalette(Palette, {128, 0}),
     {{200, 0, 0}, White, {127, 177, 255}}},
    {"Palette4BitOpaque",
     image(3, 1, Indexed, 4, {1, 0, 2}).withPalette(Palette),
     {{10, 20, 30}, {0, 100, 255}, {200, 0, 0}}},
    // 16-bit samples are scaled, not cut: round(v × 255 / 65535).
    {"Rgb16Scaled",
     image(2, 1, RgbType, 16, {0xFFFF, 0x8080, 0, 0x1234, 0x7F80, 0xFF00}),
     {{255, 128, 0}, {18, 127, 254}}},
    {"Rgb16WithTrns",
     image(2, 1, RgbType, 16, {0x0101, 0x0202, 0x0303, 0x0101, 0x0202, 0x0304})
         .withTransparent(0x0101, 0x0202, 0x0303),
     {White, {1, 2, 3}}},
    {"Rgb8WithTrns",
     image(2, 1, RgbType, 8, {1, 2, 3, 1, 2, 4}).withTransparent(1, 2, 3),
     {White, {1, 2, 4}}},
    {"Grey1", image(2, 1, Grey, 1, {0, 1}), {{0, 0, 0}, White}},
    {"Grey2", image(4, 1, Grey, 2, {0, 1, 2, 3}), {{0, 0, 0}, {85, 85, 85}, {170, 170, 170}, White}},
    {"Grey4", image(3, 1, Grey, 4, {0, 5, 15}), {{0, 0, 0}, {85, 85, 85}, White}},
    {"Grey8", image(3, 1, Grey, 8, {0, 77, 255}), {{0, 0, 0}, {77, 77, 77}, White}},
    {"Grey16", image(2, 1, Grey, 16, {0x8080, 0x1234}), {{128, 128, 128}, {18, 18, 18}}},
    {"Grey4WithTrns", image(2, 1, Grey, 4, {0, 5}).withTransparent(0, 0, 0, 5), {{0, 0, 0}, White}},
    {"Grey8WithTrns", image(2, 1, Grey, 8, {77, 78}).withTransparent(0, 0, 0, 77), {White, {78, 78, 78}}},
    {"GreyAlpha8",
     image(3, 1, GreyAlpha, 8, {100, 128, 0, 0, 50, 255}),
     {{177, 177, 177}, White, {50, 50, 50}}},
    {"GreyAlpha16", image(1, 1, GreyAlpha, 16, {0x6464, 0x8080}), {{177, 177, 177}}},
};

class PngDecode : public testing::TestWithParam<DecodeCase> {};

TEST_P(PngDecode, ShowsTrueColoursOverWhite)
{
    const DecodeCase& c = GetParam();
    const std::string path = scratch(std::string(c.name) + ".png");
    ASSERT_TRUE(pngtest::writePng(path, c.png));

    for (Entry entry : BothEntries) {
        SCOPED_TRACE(nameOf(entry));
        RgbImage img;
        const auto result = load(entry, path, img);
        ASSERT_TRUE(result.ok) << result.error;
        ASSERT_EQ(img.width, static_cast<int>(c.png.width));
        ASSERT_EQ(img.height, static_cast<int>(c.png.height));
        ASSERT_EQ(img.stride, paddedStride(img.width));
        ASSERT_EQ(img.pixels.size(), static_cast<std::size_t>(img.stride) * img.height);
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                EXPECT_EQ(describe(pixelAt(img, x, y)), describe(c.expected.at(y * img.width + x)))
                    << "pixel " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, PngDecode, testing::ValuesIn(decodeCases),
                         [](const auto& row) { return std::string(row.param.name); });

// --- files that cannot be shown ---------------------------------------------------------------

struct FailCase {
    const char* name;
    std::function<std::string()> make; // creates the file, returns its path
    bool openError;                    // "Error Opening File <name>!" rather than "Error Reading File!"
};

std::string truncatedPng()
{
    std::vector<unsigned> samples;
    for (unsigned i = 0; i < 16 * 16 * 3; ++i)
        samples.push_back((i * 37) % 256);
    const TestPng png = image(16, 16, RgbType, 8, samples);
    const std::string path = scratch("whole.png");
    pngtest::writePng(path, png);
    const std::string bytes = support::readBytes(path);
    const std::string cut = scratch("truncated.png");
    support::writeBytes(cut, bytes.substr(0, bytes.size() / 2));
    return cut;
}

const FailCase failCases[] = {
    {"MissingFile", [] { return scratch("no such picture.png"); }, true},
    {"ZeroBytes",
     [] {
         support::writeBytes(scratch("empty.png"), "");
         return scratch("empty.png");
     },
     false},
    {"TextFile",
     [] {
         support::writeBytes(scratch("text.png"), "This is no picture.\r\n");
         return scratch("text.png");
     },
     false},
    {"Truncated", truncatedPng, false},
    {"Folder",
     [] {
         fs::create_directories(scratch("folder.png"));
         return scratch("folder.png");
     },
     false},
    {"Declared100000Square",
     [] {
         support::writeBytes(scratch("huge.png"),
                             pngtest::headerOnlyPng(100000, 100000, PNG_COLOR_TYPE_RGB, 8));
         return scratch("huge.png");
     },
     false},
};

class PngFailure : public testing::TestWithParam<FailCase> {};

TEST_P(PngFailure, GivesTheErrorAndLeavesTheBitmap)
{
    const std::string path = GetParam().make();
    RgbImage img{7, 1, 24, std::vector<std::uint8_t>(24, 9)};
    const auto result = LoadPng(path, img);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error,
              GetParam().openError ? "Error Opening File " + path + "!" : "Error Reading File!");
    EXPECT_EQ(img.width, 7);
    EXPECT_EQ(img.pixels, std::vector<std::uint8_t>(24, 9));

    // The same bytes in memory fail to read the same way (a missing file or a folder has none).
    if (!fs::is_regular_file(path))
        return;
    const auto fromMemory = brimlow::LoadPngBytes(support::readBytes(path), img);
    EXPECT_FALSE(fromMemory.ok);
    EXPECT_EQ(fromMemory.error, "Error Reading File!");
    EXPECT_EQ(img.width, 7);
    EXPECT_EQ(img.pixels, std::vector<std::uint8_t>(24, 9));
}

INSTANTIATE_TEST_SUITE_P(Errors, PngFailure, testing::ValuesIn(failCases),
                         [](const auto& row) { return std::string(row.param.name); });

// --- size limits: refused before the pixel buffer is allocated ------------------------------------

struct LimitCase {
    const char* name;
    std::uint32_t width, height;
    int colorType;
    bool allocates; // passes the limits, so the reader allocates and then meets the missing data
};

const LimitCase limitCases[] = {
    {"WidestAllowed", 16384, 1, PNG_COLOR_TYPE_GRAY, true},
    {"OneTooWide", 16385, 1, PNG_COLOR_TYPE_GRAY, false},
    {"OneTooTall", 1, 16385, PNG_COLOR_TYPE_GRAY, false},
    {"Declared100000Square", 100000, 100000, PNG_COLOR_TYPE_RGB, false},
    {"LargestSquare", 16384, 16384, PNG_COLOR_TYPE_GRAY, false}, // 768 MiB as RGB
    {"Exactly256MiB", 16384, 4096, PNG_COLOR_TYPE_RGB_ALPHA, true},
    {"OneRowPast256MiB", 16384, 4097, PNG_COLOR_TYPE_RGB_ALPHA, false},
};

class PngLimits : public testing::TestWithParam<LimitCase> {};

TEST_P(PngLimits, RefusesLargePicturesBeforeAllocating)
{
    const LimitCase& c = GetParam();
    const std::string path = scratch(std::string(c.name) + ".png");
    ASSERT_TRUE(support::writeBytes(path, pngtest::headerOnlyPng(c.width, c.height, c.colorType, 8)));

    for (Entry entry : BothEntries) {
        SCOPED_TRACE(nameOf(entry));
        PngContext ctx;
        EXPECT_EQ(read(entry, path, ctx), PngReadStatus::ReadFailed);
        EXPECT_EQ(ctx.ImageData != nullptr, c.allocates);
        EXPECT_EQ(ctx.file, nullptr);
        EXPECT_EQ(ctx.png, nullptr);
        EXPECT_TRUE(ctx.bytes.empty());
        EXPECT_LE(ctx.largestLibraryRequest, brimlow::MaxPngChunkBytes);
        brimlow::FreePng(ctx);
        RgbImage img;
        EXPECT_EQ(load(entry, path, img).error, "Error Reading File!");
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PngLimits, testing::ValuesIn(limitCases),
                         [](const auto& row) { return std::string(row.param.name); });

// --- the composer ---------------------------------------------------------------------------------

// A picture of width × height RGBA pixels (alpha inverted) held by a context as ReadPng leaves it.
struct ComposeSource {
    PngContext ctx;
    ComposeSource(std::uint32_t width, std::uint32_t height)
    {
        ctx.ImageWidth = width;
        ctx.ImageHeight = height;
        ctx.BytesPerPixel = 4;
        ctx.RowBytes = width * 4;
        if (!brimlow::AllocImage(ctx))
            throw std::bad_alloc();
    }
    ~ComposeSource() { brimlow::FreePng(ctx); }
    std::uint8_t* at(std::uint32_t x, std::uint32_t y) { return ctx.RowPointers[y] + x * 4; }
};

RgbImage canvasOf(int width, int height, std::uint8_t fill)
{
    const int stride = paddedStride(width);
    return {width, height, stride,
            std::vector<std::uint8_t>(static_cast<std::size_t>(stride) * height, fill)};
}

// Every alpha, source and background value: the blend is exact integer arithmetic, not an
// approximation of it.
TEST(PngCompose, BlendIsExactForEveryValue)
{
    ComposeSource src(256, 256);
    for (std::uint32_t a = 0; a < 256; ++a)
        for (std::uint32_t s = 0; s < 256; ++s) {
            std::uint8_t* p = src.at(s, a);
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(s);
            p[3] = static_cast<std::uint8_t>(a);
        }
    int wrong = 0;
    for (int k = 0; k < 86 && wrong < 10; ++k) {
        const std::array<unsigned, 3> bg{(3u * k) % 256, (3u * k + 1) % 256, (3u * k + 2) % 256};
        RgbImage canvas = canvasOf(256, 256, 0);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                for (int ch = 0; ch < 3; ++ch)
                    canvas.pixels[y * canvas.stride + x * 3 + ch] = static_cast<std::uint8_t>(bg[ch]);
        brimlow::DrawPng(src.ctx, canvas, 0, 0);
        for (unsigned a = 0; a < 256; ++a)
            for (unsigned s = 0; s < 256; ++s)
                for (int ch = 0; ch < 3; ++ch) {
                    const unsigned want = (a * bg[ch] + (255 - a) * s) / 255;
                    const unsigned got = canvas.pixels[a * canvas.stride + s * 3 + ch];
                    if (got != want && ++wrong <= 10)
                        ADD_FAILURE() << "A'=" << a << " src=" << s << " bg=" << bg[ch] << ": " << got
                                      << " instead of " << want;
                }
    }
}

struct ClipCase {
    const char* name;
    int left, top;
    std::vector<std::array<int, 4>> covered; // canvas x, y <- picture x, y
    int stride = 0;                          // 0: padded; else a broken canvas that must stay untouched
};

const ClipCase clipCases[] = {
    {"Inside", 0, 0, {{0, 0, 0, 0}, {1, 0, 1, 0}, {0, 1, 0, 1}, {1, 1, 1, 1}}},
    {"BottomRightCorner", 2, 2, {{2, 2, 0, 0}}},
    {"TopLeftOutside", -1, -1, {{0, 0, 1, 1}}},
    {"OffTheRightEdge", 3, 0, {}},
    {"OffTheLeftEdge", -2, 1, {}},
    {"HalfAbove", 1, -1, {{1, 0, 0, 1}, {2, 0, 1, 1}}},
    {"CanvasBufferTooShort", 0, 0, {}, 16},
};

class PngClip : public testing::TestWithParam<ClipCase> {};

TEST_P(PngClip, TouchesOnlyTheCanvasPartUnderThePicture)
{
    const ClipCase& c = GetParam();
    ComposeSource src(2, 2);
    for (std::uint32_t y = 0; y < 2; ++y)
        for (std::uint32_t x = 0; x < 2; ++x) {
            std::uint8_t* p = src.at(x, y);
            p[0] = static_cast<std::uint8_t>(10 + x);
            p[1] = static_cast<std::uint8_t>(20 + y);
            p[2] = 30;
            p[3] = 0; // opaque
        }
    RgbImage canvas = canvasOf(3, 3, 7);
    if (c.stride != 0)
        canvas.stride = c.stride; // claims more rows than its 36 bytes hold
    const std::vector<std::uint8_t> before = canvas.pixels;
    brimlow::DrawPng(src.ctx, canvas, c.left, c.top);

    std::vector<std::uint8_t> want = before;
    for (const auto& [cx, cy, px, py] : c.covered) {
        std::uint8_t* d = want.data() + cy * canvas.stride + cx * 3;
        d[0] = static_cast<std::uint8_t>(10 + px);
        d[1] = static_cast<std::uint8_t>(20 + py);
        d[2] = 30;
    }
    EXPECT_EQ(canvas.pixels, want);
}

INSTANTIATE_TEST_SUITE_P(Placements, PngClip, testing::ValuesIn(clipCases),
                         [](const auto& row) { return std::string(row.param.name); });

// --- PngSuite and hostile files -------------------------------------------------------------------

fs::path suitePath(const char* folder, const std::string& stem)
{
    return fs::path(BRIMLOW_PNGSUITE) / folder / (stem + ".png");
}

// The stems of the folder's PNG files; a single empty stem (a case that fails) when it is missing.
std::vector<std::string> suiteFiles(const char* folder)
{
    std::vector<std::string> stems;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(BRIMLOW_PNGSUITE) / folder, ec))
        if (entry.path().extension() == ".png")
            stems.push_back(entry.path().stem().string());
    std::sort(stems.begin(), stems.end());
    if (stems.empty())
        stems.emplace_back();
    return stems;
}

std::string stemName(const testing::TestParamInfo<std::string>& row)
{
    return row.param.empty() ? std::string("SuiteMissing") : row.param;
}

// The conformance images are part of the repository: without them the checkout is broken, and
// the single case that stands in for them fails.
#define REQUIRE_SUITE() ASSERT_FALSE(GetParam().empty()) << "no PNG suite at " << BRIMLOW_PNGSUITE

struct Reference {
    RgbImage img;
    std::vector<bool> clear; // fully transparent, row-major
};

// The reference: another decoder's RGBA (8-bit, or 16-bit scaled to 8 with rounding, tRNS applied,
// no gamma), composed over white with the real alpha.
std::optional<Reference> referenceOverWhite(const fs::path& path)
{
    const std::string bytes = support::readBytes(path);
    std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(0), spng_ctx_free);
    spng_ihdr ihdr{};
    if (!ctx || spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size()) != 0 ||
        spng_get_ihdr(ctx.get(), &ihdr) != 0)
        return std::nullopt;
    const int fmt = ihdr.bit_depth == 16 ? SPNG_FMT_RGBA16 : SPNG_FMT_RGBA8;
    std::size_t size = 0;
    if (spng_decoded_image_size(ctx.get(), fmt, &size) != 0)
        return std::nullopt;
    std::vector<unsigned char> out(size);
    if (spng_decode_image(ctx.get(), out.data(), size, fmt, SPNG_DECODE_TRNS) != 0)
        return std::nullopt;

    Reference ref{canvasOf(static_cast<int>(ihdr.width), static_cast<int>(ihdr.height), 0),
                  std::vector<bool>(std::size_t{ihdr.width} * ihdr.height)};
    RgbImage& img = ref.img;
    for (std::size_t i = 0; i < std::size_t{ihdr.width} * ihdr.height; ++i) {
        std::array<unsigned, 4> v{};
        for (std::size_t ch = 0; ch < 4; ++ch) {
            if (fmt == SPNG_FMT_RGBA8) {
                v[ch] = out[i * 4 + ch];
            } else {
                std::uint16_t w;
                std::memcpy(&w, &out[(i * 4 + ch) * 2], 2);
                v[ch] = (w * 255u + 32767u) / 65535u;
            }
        }
        const std::size_t x = i % ihdr.width, y = i / ihdr.width;
        for (std::size_t ch = 0; ch < 3; ++ch)
            img.pixels[y * img.stride + x * 3 + ch] =
                static_cast<std::uint8_t>(((255 - v[3]) * 255 + v[3] * v[ch]) / 255);
        ref.clear[i] = v[3] == 0;
    }
    return ref;
}

std::pair<int, int> headerSize(const fs::path& path)
{
    const std::string b = support::readBytes(path);
    auto be32 = [&b](std::size_t at) {
        return static_cast<int>((std::uint32_t(std::uint8_t(b.at(at))) << 24) |
                                (std::uint32_t(std::uint8_t(b.at(at + 1))) << 16) |
                                (std::uint32_t(std::uint8_t(b.at(at + 2))) << 8) |
                                std::uint8_t(b.at(at + 3)));
    };
    return {be32(16), be32(20)};
}

class PngSuiteValid : public testing::TestWithParam<std::string> {};

TEST_P(PngSuiteValid, DecodesAtHeaderSizeLikeTheReference)
{
    REQUIRE_SUITE();
    const fs::path path = suitePath("valid", GetParam());
    RgbImage img;
    const auto result = LoadPng(path.string(), img);
    ASSERT_TRUE(result.ok) << result.error;
    const auto [width, height] = headerSize(path);
    ASSERT_EQ(img.width, width);
    ASSERT_EQ(img.height, height);

    const std::optional<Reference> ref = referenceOverWhite(path);
    ASSERT_TRUE(ref.has_value());
    int reported = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb want = pixelAt(ref->img, x, y);
            const bool clear = ref->clear[static_cast<std::size_t>(y) * width + x];
            const Rgb got = pixelAt(img, x, y);
            bool ok = true;
            for (int ch = 0; ch < 3; ++ch)
                ok = ok && (clear ? got[ch] == 255 : std::abs(got[ch] - want[ch]) <= 1);
            if (!ok && ++reported <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << describe(got) << " instead of "
                              << describe(want) << (clear ? " (fully transparent)" : "");
        }

    RgbImage fromMemory;
    ASSERT_TRUE(brimlow::LoadPngBytes(support::readBytes(path), fromMemory).ok);
    EXPECT_EQ(fromMemory.width, img.width);
    EXPECT_EQ(fromMemory.height, img.height);
    EXPECT_TRUE(fromMemory.pixels == img.pixels) << "decoding from memory gives other pixels";
}

INSTANTIATE_TEST_SUITE_P(Valid, PngSuiteValid, testing::ValuesIn(suiteFiles("valid")), stemName);

// Files that differ only in interlacing, chunk layout, compression or an ignored background chunk
// share a key, and must compose to the same pixels.
std::string twinKey(const std::string& stem)
{
    if (stem.size() != 8)
        return stem;
    if (stem.starts_with("bas"))
        return "basn" + stem.substr(4);
    if (stem.starts_with("bg"))
        return "basn" + stem.substr(4);
    if (stem[0] == 's' && std::isdigit(static_cast<unsigned char>(stem[1])))
        return stem.substr(0, 3) + "n" + stem.substr(4);
    if (stem.starts_with("tb") && stem.ends_with("n3p08"))
        return "tb_n3p08";
    if (stem.starts_with("oi") || stem.starts_with("z0"))
        return stem.substr(0, 2) + "_" + stem.substr(3);
    return stem;
}

std::vector<std::vector<std::string>> twinGroups()
{
    std::map<std::string, std::vector<std::string>> byKey;
    for (const std::string& stem : suiteFiles("valid"))
        if (!stem.empty())
            byKey[twinKey(stem)].push_back(stem);
    std::vector<std::vector<std::string>> groups;
    for (auto& [key, stems] : byKey)
        if (stems.size() > 1)
            groups.push_back(stems);
    if (groups.empty())
        groups.emplace_back();
    return groups;
}

class PngSuiteTwins : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(PngSuiteTwins, ComposeToIdenticalPixels)
{
    REQUIRE_SUITE();
    RgbImage first;
    ASSERT_TRUE(LoadPng(suitePath("valid", GetParam()[0]).string(), first).ok);
    for (std::size_t i = 1; i < GetParam().size(); ++i) {
        RgbImage other;
        ASSERT_TRUE(LoadPng(suitePath("valid", GetParam()[i]).string(), other).ok);
        EXPECT_EQ(other.width, first.width) << GetParam()[i];
        EXPECT_EQ(other.height, first.height) << GetParam()[i];
        EXPECT_TRUE(other.pixels == first.pixels) << GetParam()[i] << " differs from " << GetParam()[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Valid, PngSuiteTwins, testing::ValuesIn(twinGroups()), [](const auto& row) {
    return row.param.empty() ? std::string("SuiteMissing") : twinKey(row.param[0]);
});

class PngSuiteCorrupt : public testing::TestWithParam<std::string> {};

TEST_P(PngSuiteCorrupt, IsRefused)
{
    REQUIRE_SUITE();
    for (Entry entry : BothEntries) {
        SCOPED_TRACE(nameOf(entry));
        RgbImage img;
        const auto result = load(entry, suitePath("corrupt", GetParam()).string(), img);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, "Error Reading File!");
    }
}

INSTANTIATE_TEST_SUITE_P(Corrupt, PngSuiteCorrupt, testing::ValuesIn(suiteFiles("corrupt")), stemName);

class PngSuiteHostile : public testing::TestWithParam<std::string> {};

// Shown or refused, but without a crash (the sanitizer build watches) and without letting libpng
// allocate what the file claims.
TEST_P(PngSuiteHostile, EndsWithoutLargeAllocation)
{
    REQUIRE_SUITE();
    const std::string path = suitePath("crashers", GetParam()).string();
    RgbImage img;
    const auto result = LoadPng(path, img);
    if (!result.ok) {
        EXPECT_EQ(result.error, "Error Reading File!");
    }

    for (Entry entry : BothEntries) {
        SCOPED_TRACE(nameOf(entry));
        PngContext ctx;
        const PngReadStatus status = read(entry, path, ctx);
        EXPECT_EQ(status == PngReadStatus::Ok, result.ok);
        EXPECT_LE(ctx.largestLibraryRequest, brimlow::MaxPngChunkBytes);
        EXPECT_EQ(ctx.file, nullptr);
        EXPECT_EQ(ctx.png, nullptr);
        EXPECT_TRUE(ctx.bytes.empty());
        brimlow::FreePng(ctx);
    }
}

INSTANTIATE_TEST_SUITE_P(Crashers, PngSuiteHostile, testing::ValuesIn(suiteFiles("crashers")), stemName);

} // namespace
