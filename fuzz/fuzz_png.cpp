// SPDX-License-Identifier: MIT
// The bytes are a PNG file, decoded from memory as a picture file is decoded.
//
// libpng is the system's library and not instrumented, so libFuzzer sees only our few branches.
// Two helpers make up for it: a mutator that keeps chunk checksums right and sometimes mutates the
// inflated image data, and extra coverage counters fed from the file's structure and the outcome.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <zlib.h>

#include "invariants.h"
#include "pictures/pngunit.h"

using namespace brimlow;

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

constexpr std::size_t ExtraCounterCount = 4096;
__attribute__((used, section("__libfuzzer_extra_counters"))) std::uint8_t extraCounters[ExtraCounterCount];

std::uint32_t readBe32(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void putBe32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

struct Chunk {
    std::size_t pos; // of the length field
    std::uint32_t length;
    std::uint32_t type;
    bool crcOk;
};

// The whole chunks after the signature; `rest` is where the first incomplete one starts.
std::vector<Chunk> chunksOf(const std::uint8_t* data, std::size_t size, std::size_t* rest = nullptr)
{
    std::vector<Chunk> chunks;
    std::size_t pos = 8;
    while (size >= 12 && pos <= size - 12) {
        const std::uint32_t length = readBe32(data + pos);
        if (length > size - 12 - pos)
            break;
        const auto crc = static_cast<std::uint32_t>(crc32(0, data + pos + 4, length + 4));
        chunks.push_back({pos, length, readBe32(data + pos + 4), crc == readBe32(data + pos + 8 + length)});
        pos += 12 + length;
    }
    if (rest)
        *rest = pos;
    return chunks;
}

constexpr std::uint32_t typeCode(const char (&name)[5])
{
    return (std::uint32_t(std::uint8_t(name[0])) << 24) | (std::uint32_t(std::uint8_t(name[1])) << 16) |
           (std::uint32_t(std::uint8_t(name[2])) << 8) | std::uint32_t(std::uint8_t(name[3]));
}

// Recomputes the checksum of every whole chunk after the signature.
void fixChunkCrcs(std::uint8_t* data, std::size_t size)
{
    for (const Chunk& c : chunksOf(data, size)) {
        const auto crc = static_cast<std::uint32_t>(crc32(0, data + c.pos + 4, c.length + 4));
        std::uint8_t* out = data + c.pos + 8 + c.length;
        for (int k = 0; k < 4; ++k)
            out[k] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
    }
}

// Inflates the image data, mutates the filtered rows (filter bytes, palette indices, lengths) and
// writes them back as one IDAT chunk in place of the first. Returns 0 when the input has no IDAT
// or the result does not fit.
std::size_t mutateImageData(std::uint8_t* data, std::size_t size, std::size_t maxSize, int level)
{
    const std::vector<Chunk> chunks = chunksOf(data, size);
    std::vector<std::uint8_t> compressed;
    for (const Chunk& c : chunks)
        if (c.type == typeCode("IDAT"))
            compressed.insert(compressed.end(), data + c.pos + 8, data + c.pos + 8 + c.length);
    if (compressed.empty())
        return 0;

    // Inflate what there is, up to 64 KB; a broken stream gives what came before the damage.
    std::vector<std::uint8_t> raw(64 * 1024);
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return 0;
    z.next_in = compressed.data();
    z.avail_in = static_cast<uInt>(compressed.size());
    z.next_out = raw.data();
    z.avail_out = static_cast<uInt>(raw.size() / 2); // room for the mutation to grow the rows
    inflate(&z, Z_FINISH);
    std::size_t rawSize = z.total_out;
    inflateEnd(&z);

    rawSize = LLVMFuzzerMutate(raw.data(), rawSize, raw.size());
    std::vector<std::uint8_t> deflated(compressBound(static_cast<uLong>(rawSize)));
    uLongf deflatedSize = deflated.size();
    if (compress2(deflated.data(), &deflatedSize, raw.data(), static_cast<uLong>(rawSize), level) != Z_OK)
        return 0;

    std::vector<std::uint8_t> out(data, data + 8);
    bool written = false;
    for (const Chunk& c : chunks) {
        if (c.type != typeCode("IDAT")) {
            out.insert(out.end(), data + c.pos, data + c.pos + 12 + c.length);
        } else if (!written) {
            putBe32(out, static_cast<std::uint32_t>(deflatedSize));
            putBe32(out, typeCode("IDAT"));
            out.insert(out.end(), deflated.begin(), deflated.begin() + static_cast<long>(deflatedSize));
            putBe32(out, 0); // fixed below
            written = true;
        }
    }
    if (out.size() > maxSize)
        return 0;
    std::copy(out.begin(), out.end(), data);
    fixChunkCrcs(data, out.size());
    return out.size();
}

// Seen or not: counts would only multiply near-identical inputs in the corpus.
void count(std::uint32_t feature)
{
    extraCounters[(feature * 2654435761u) % ExtraCounterCount] = 1;
}

// Known chunk types by name; any other only as critical or ancillary, which is what decides how
// libpng treats a chunk it does not know.
std::uint32_t chunkClass(std::uint32_t type)
{
    static constexpr std::uint32_t known[] = {
        typeCode("IHDR"), typeCode("PLTE"), typeCode("IDAT"), typeCode("IEND"), typeCode("tRNS"),
        typeCode("gAMA"), typeCode("cHRM"), typeCode("sRGB"), typeCode("iCCP"), typeCode("sBIT"),
        typeCode("bKGD"), typeCode("hIST"), typeCode("pHYs"), typeCode("sPLT"), typeCode("tIME"),
        typeCode("tEXt"), typeCode("zTXt"), typeCode("iTXt"), typeCode("eXIf")};
    for (std::uint32_t i = 0; i < std::size(known); ++i)
        if (type == known[i])
            return i + 1;
    return type & 0x20000000u ? 30 : 31;
}

int log2Bucket(std::uint32_t v)
{
    int bits = 0;
    while (v != 0) {
        ++bits;
        v >>= 1;
    }
    return bits;
}

// Coverage inside libpng, guessed from outside: the header's fields, the chunk sequence, checksum
// damage and where the file ends, each with the outcome of the read.
void countFeatures(const std::uint8_t* data, std::size_t size, bool ok)
{
    const std::uint32_t outcome = ok ? 1u : 0u;
    std::size_t rest = 0;
    const std::vector<Chunk> chunks = chunksOf(data, size, &rest);
    if (!chunks.empty() && chunks[0].type == typeCode("IHDR") && chunks[0].length == 13) {
        const std::uint8_t* h = data + chunks[0].pos + 8;
        const std::uint32_t width = readBe32(h), height = readBe32(h + 4);
        // Values libpng refuses are one class each: what matters is which check meets them.
        const std::uint32_t depth = h[8] <= 16 && (h[8] & (h[8] - 1)) == 0 ? h[8] : 255;
        const std::uint32_t colour = h[9] <= 6 && h[9] != 1 && h[9] != 5 ? h[9] : 255;
        const std::uint32_t interlace = h[12] <= 1 ? h[12] : 255;
        count(1u << 28 | outcome << 24 | depth << 16 | colour << 8 | interlace);
        count(2u << 28 | outcome << 24 | (h[10] != 0 ? 1u : 0u) << 8 | (h[11] != 0 ? 1u : 0u));
        count(3u << 28 | outcome << 24 | static_cast<std::uint32_t>(log2Bucket(width)) << 8 |
              static_cast<std::uint32_t>(log2Bucket(height)));
    }
    std::uint32_t previous = 0;
    int idats = 0;
    for (const Chunk& c : chunks) {
        const std::uint32_t cls = chunkClass(c.type);
        count(4u << 28 | outcome << 24 | previous << 8 | cls);
        count(5u << 28 | outcome << 24 | (c.crcOk ? 1u : 0u) << 8 | cls);
        previous = cls;
        idats += c.type == typeCode("IDAT");
    }
    count(6u << 28 | outcome << 24 | static_cast<std::uint32_t>(std::min(idats, 4)) << 8 |
          static_cast<std::uint32_t>(log2Bucket(static_cast<std::uint32_t>(chunks.size()))));
    count(6u << 28 | outcome << 24 | (rest == size ? 0u : 1u) << 8 |
          (previous == typeCode("IEND") ? 1u : 0u));
}

} // namespace

// libpng rejects a chunk with a wrong checksum before looking inside, so plain mutations rarely get
// past it: most mutants get their checksums fixed, a few keep them wrong to test that path too.
// One in four mutates the inflated image data instead, which plain mutations would only break.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed)
{
    std::minstd_rand rng(seed);
    const unsigned pick = rng() % 8;
    if (pick < 2) {
        if (const std::size_t n = mutateImageData(data, size, maxSize, static_cast<int>(rng() % 10)); n != 0)
            return n;
    }
    size = LLVMFuzzerMutate(data, size, maxSize);
    if (pick != 7)
        fixChunkCrcs(data, size);
    return size;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RgbImage img;
    const PngLoadResult r = LoadPngBytes(std::string_view(reinterpret_cast<const char*>(data), size), img);
    if (auto broken = invariants::brokenPictureInvariant(img, r); !broken.empty()) {
        std::fprintf(stderr, "fuzz_png: invariant broken: %s\n", broken.c_str());
        std::abort();
    }
    countFeatures(data, size, r.ok);
    return 0;
}
