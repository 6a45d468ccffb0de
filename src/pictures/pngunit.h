// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// libpng's structures, so this header needs no <png.h>.
struct png_struct_def;
struct png_info_def;

namespace brimlow {

// A decoded picture: 24-bit RGB, top row first, rows padded to a multiple of 4 bytes.
struct RgbImage {
    int width = 0;
    int height = 0;
    int stride = 0; // bytes per row
    std::vector<std::uint8_t> pixels;
};

struct PngLoadResult {
    bool ok = false;
    std::string error; // "Error Opening File <name>!" or "Error Reading File!"
};

// Pictures wider or taller than this are refused.
constexpr std::uint32_t MaxPngSide = 16384;
// Pictures whose decoded pixels (rows × row bytes) pass this are refused before allocation.
constexpr std::uint64_t MaxDecodedBytes = std::uint64_t{256} << 20;
// Largest buffer libpng may ask for while reading one ancillary chunk.
constexpr std::size_t MaxPngChunkBytes = std::size_t{1} << 20;
// Largest single allocation libpng's own allocator grants (rows and zlib state stay far below).
constexpr std::size_t MaxPngLibraryAllocation = std::size_t{4} << 20;

// Everything one read owns. A plain struct without a destructor on purpose: libpng reports errors
// by longjmp, so all that must be released lives here, outside the frame that calls setjmp.
// ReadPng closes `file` and destroys `png`/`info` before it returns; `ImageData` and `RowPointers`
// (malloc'd) stay until FreePng.
struct PngContext {
    std::FILE* file = nullptr;  // what ReadPng reads
    std::string_view bytes;     // what ReadPngBytes reads; not owned, forgotten on return
    std::size_t bytesTaken = 0; // how many of `bytes` libpng has read so far
    png_struct_def* png = nullptr;
    png_info_def* info = nullptr;
    std::uint8_t* ImageData = nullptr;    // ImageHeight rows of RowBytes bytes, top row first
    std::uint8_t** RowPointers = nullptr; // ImageHeight pointers into ImageData
    std::uint32_t ImageWidth = 0;
    std::uint32_t ImageHeight = 0;
    int BitDepth = 0;
    int ColorType = 0;
    std::size_t RowBytes = 0;
    std::uint32_t BytesPerPixel = 0;       // 3: R, G, B; 4: R, G, B, inverted alpha (0 opaque, 255 clear)
    std::size_t largestLibraryRequest = 0; // largest single allocation libpng asked for
};

enum class PngReadStatus { Ok, OpenFailed, ReadFailed };

// Decodes the PNG file `name` into ctx.ImageData as 8-bit RGB or RGBA with inverted alpha.
// Whatever happens, the file is closed and the libpng structures are destroyed on return;
// the caller releases the pixel buffers with FreePng, also after a failure.
PngReadStatus ReadPng(const std::string& name, PngContext& ctx);

// The same for a PNG file already in memory: the same limits, and ReadFailed wherever ReadPng
// would give it. `bytes` are only read during the call.
PngReadStatus ReadPngBytes(std::string_view bytes, PngContext& ctx);

// Allocates ImageData and RowPointers for ctx's size, releasing earlier ones. False (nothing
// allocated) when the decoded size passes MaxDecodedBytes or memory runs out.
bool AllocImage(PngContext& ctx);

// Composes ctx.ImageData onto `canvas` with its top left corner at (left, top): RGB pixels are
// copied, RGBA pixels blended over the canvas's own pixels as (A'·bg + (255−A')·src) div 255.
// Only the part that lies inside the canvas is touched.
void DrawPng(const PngContext& ctx, RgbImage& canvas, int left, int top);

// Releases everything ctx still holds; safe to call more than once.
void FreePng(PngContext& ctx);

// Decodes the PNG file `name` and composes it over white into `bitmap`. On failure `bitmap` is
// left as it was and the result carries the error text.
PngLoadResult LoadPng(const std::string& name, RgbImage& bitmap);

// The same for a PNG file already in memory; its one error is "Error Reading File!".
PngLoadResult LoadPngBytes(std::string_view bytes, RgbImage& bitmap);

} // namespace brimlow
