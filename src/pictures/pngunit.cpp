// SPDX-License-Identifier: MIT
#include "pictures/pngunit.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>
#include <sys/stat.h>

namespace brimlow {

namespace {

const char* const ReadError = "Error Reading File!";

// libpng's allocator: notes the largest request (tests watch it) and refuses anything far beyond
// what a picture within our limits needs, so a hostile file cannot make libpng grab a gigabyte.
png_voidp cappedMalloc(png_structp png, png_alloc_size_t size)
{
    auto* ctx = static_cast<PngContext*>(png_get_mem_ptr(png));
    ctx->largestLibraryRequest = std::max<std::size_t>(ctx->largestLibraryRequest, size);
    if (size > MaxPngLibraryAllocation)
        return nullptr;
    return std::malloc(size);
}

void cappedFree(png_structp, png_voidp p)
{
    std::free(p);
}

// Every libpng error ends the read at the setjmp in decode; nothing is printed.
[[noreturn]] void onError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}
void onWarning(png_structp, png_const_charp) {}

// libpng's reader for ctx->bytes. Running out is an error, as a short read of a file is.
void readBytes(png_structp png, png_bytep out, std::size_t length)
{
    auto* ctx = static_cast<PngContext*>(png_get_io_ptr(png));
    if (length > ctx->bytes.size() - ctx->bytesTaken)
        png_error(png, "Read Error");
    std::memcpy(out, ctx->bytes.data() + ctx->bytesTaken, length);
    ctx->bytesTaken += length;
}

// Runs the whole libpng read on ctx->file, or on ctx->bytes when there is no file. Between setjmp
// and any longjmp this frame holds no object with a destructor and changes no local: everything
// the read owns lives in *ctx, which outlives the jump, so the caller can release it whichever way
// this returns.
bool decode(PngContext* const ctx)
{
    ctx->png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, ctx, onError, onWarning, ctx, cappedMalloc,
                                        cappedFree);
    if (ctx->png == nullptr)
        return false;
    if (setjmp(png_jmpbuf(ctx->png)) != 0)
        return false;

    ctx->info = png_create_info_struct(ctx->png);
    if (ctx->info == nullptr)
        return false;

    if (ctx->file != nullptr)
        png_init_io(ctx->png, ctx->file);
    else
        png_set_read_fn(ctx->png, ctx, readBytes);
    png_set_read_status_fn(ctx->png, nullptr);
    png_set_user_limits(ctx->png, MaxPngSide, MaxPngSide);
    png_set_chunk_malloc_max(ctx->png, MaxPngChunkBytes);
    png_set_chunk_cache_max(ctx->png, 64);
    // Skip every ancillary chunk but tRNS (we compose over white and apply no gamma or colour
    // management), so their contents are never buffered however large they claim to be.
    png_set_keep_unknown_chunks(ctx->png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(ctx->png, ctx->info);
    png_get_IHDR(ctx->png, ctx->info, &ctx->ImageWidth, &ctx->ImageHeight, &ctx->BitDepth, &ctx->ColorType,
                 nullptr, nullptr, nullptr);

    png_set_invert_alpha(ctx->png);
    if (ctx->ColorType == PNG_COLOR_TYPE_PALETTE && ctx->BitDepth <= 8)
        png_set_expand(ctx->png);
    if (ctx->ColorType == PNG_COLOR_TYPE_GRAY && ctx->BitDepth < 8)
        png_set_expand(ctx->png);
    if (png_get_valid(ctx->png, ctx->info, PNG_INFO_tRNS) == PNG_INFO_tRNS)
        png_set_expand(ctx->png);
    if (ctx->BitDepth < 8)
        png_set_packing(ctx->png);
    // The composer works on 8-bit channels.
    if (ctx->BitDepth == 16)
        png_set_scale_16(ctx->png);
    if ((ctx->ColorType & PNG_COLOR_MASK_COLOR) == 0)
        png_set_gray_to_rgb(ctx->png);
    png_set_interlace_handling(ctx->png);
    png_read_update_info(ctx->png, ctx->info);
    png_get_IHDR(ctx->png, ctx->info, &ctx->ImageWidth, &ctx->ImageHeight, &ctx->BitDepth, &ctx->ColorType,
                 nullptr, nullptr, nullptr);

    ctx->RowBytes = png_get_rowbytes(ctx->png, ctx->info);
    if (ctx->ImageWidth == 0 || ctx->ImageHeight == 0)
        return false;
    ctx->BytesPerPixel = static_cast<std::uint32_t>(ctx->RowBytes / ctx->ImageWidth);
    const bool rgb = ctx->ColorType == PNG_COLOR_TYPE_RGB && ctx->BytesPerPixel == 3;
    const bool rgba = ctx->ColorType == PNG_COLOR_TYPE_RGB_ALPHA && ctx->BytesPerPixel == 4;
    if (ctx->BitDepth != 8 || !(rgb || rgba) ||
        std::uint64_t{ctx->RowBytes} != std::uint64_t{ctx->ImageWidth} * ctx->BytesPerPixel)
        return false;

    if (!AllocImage(*ctx))
        return false;
    png_read_image(ctx->png, ctx->RowPointers);
    return true;
}

// Destroys the libpng structures, closes the file and forgets the bytes; safe to call twice.
void closeReader(PngContext& ctx)
{
    ctx.bytes = {};
    ctx.bytesTaken = 0;
    if (ctx.png != nullptr)
        png_destroy_read_struct(&ctx.png, &ctx.info, nullptr);
    ctx.png = nullptr;
    ctx.info = nullptr;
    if (ctx.file != nullptr)
        std::fclose(ctx.file);
    ctx.file = nullptr;
}

// Asks the kernel to back a large fresh buffer with huge pages before it is first touched: a
// 4000 × 3000 picture otherwise costs about ten thousand page faults per buffer.
void adviseHugePages(void* data, std::size_t size)
{
#if defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t Huge = std::uintptr_t{2} << 20;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + Huge - 1) & ~(Huge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(Huge - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

// One output row of an RGBA picture over the canvas row: alpha is inverted (0 opaque). Opaque and
// clear pixels, most of a typical picture, skip the arithmetic; the blend gives the same for them.
void composeRow(std::uint8_t* __restrict dst, const std::uint8_t* __restrict src, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i, src += 4, dst += 3) {
        const unsigned clear = src[3];
        if (clear == 0) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
        } else if (clear != 255) {
            const unsigned opaque = 255u - clear;
            dst[0] = static_cast<std::uint8_t>((clear * dst[0] + opaque * src[0]) / 255u);
            dst[1] = static_cast<std::uint8_t>((clear * dst[1] + opaque * src[1]) / 255u);
            dst[2] = static_cast<std::uint8_t>((clear * dst[2] + opaque * src[2]) / 255u);
        }
    }
}

} // namespace

PngReadStatus ReadPng(const std::string& name, PngContext& ctx)
{
    // Only a regular file is opened: opening a named pipe would block for ever.
    struct stat st;
    if (::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return PngReadStatus::ReadFailed;
    ctx.file = std::fopen(name.c_str(), "rb");
    if (ctx.file == nullptr)
        return PngReadStatus::OpenFailed;

    const bool ok = decode(&ctx);
    closeReader(ctx);
    return ok ? PngReadStatus::Ok : PngReadStatus::ReadFailed;
}

PngReadStatus ReadPngBytes(std::string_view bytes, PngContext& ctx)
{
    ctx.bytes = bytes;
    ctx.bytesTaken = 0;
    const bool ok = decode(&ctx);
    closeReader(ctx);
    return ok ? PngReadStatus::Ok : PngReadStatus::ReadFailed;
}

bool AllocImage(PngContext& ctx)
{
    std::free(ctx.ImageData);
    std::free(ctx.RowPointers);
    ctx.ImageData = nullptr;
    ctx.RowPointers = nullptr;

    const std::uint64_t bytes = std::uint64_t{ctx.RowBytes} * ctx.ImageHeight;
    if (bytes == 0 || bytes > MaxDecodedBytes)
        return false;
    ctx.ImageData = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(bytes)));
    ctx.RowPointers = static_cast<std::uint8_t**>(std::malloc(ctx.ImageHeight * sizeof(std::uint8_t*)));
    if (ctx.ImageData == nullptr || ctx.RowPointers == nullptr) {
        std::free(ctx.ImageData);
        std::free(ctx.RowPointers);
        ctx.ImageData = nullptr;
        ctx.RowPointers = nullptr;
        return false;
    }
    adviseHugePages(ctx.ImageData, static_cast<std::size_t>(bytes));
    for (std::uint32_t i = 0; i < ctx.ImageHeight; ++i)
        ctx.RowPointers[i] = ctx.ImageData + std::size_t{i} * ctx.RowBytes;
    return true;
}

void DrawPng(const PngContext& ctx, RgbImage& canvas, int left, int top)
{
    const std::uint32_t bpp = ctx.BytesPerPixel;
    if (ctx.ImageData == nullptr || (bpp != 3 && bpp != 4) ||
        std::uint64_t{ctx.RowBytes} < std::uint64_t{ctx.ImageWidth} * bpp)
        return;
    if (canvas.width <= 0 || canvas.height <= 0 ||
        std::int64_t{canvas.stride} < std::int64_t{canvas.width} * 3 ||
        canvas.pixels.size() < std::uint64_t(canvas.stride) * std::uint64_t(canvas.height))
        return;

    // The part of the picture that lies on the canvas, in canvas coordinates.
    const std::int64_t x0 = std::max<std::int64_t>(left, 0);
    const std::int64_t y0 = std::max<std::int64_t>(top, 0);
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{left} + ctx.ImageWidth, canvas.width);
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{top} + ctx.ImageHeight, canvas.height);
    if (x0 >= x1 || y0 >= y1)
        return;

    const auto count = static_cast<std::size_t>(x1 - x0);
    for (std::int64_t y = y0; y < y1; ++y) {
        const std::uint8_t* src = ctx.ImageData + static_cast<std::size_t>(y - top) * ctx.RowBytes +
                                  static_cast<std::size_t>(x0 - left) * bpp;
        std::uint8_t* dst = canvas.pixels.data() +
                            static_cast<std::size_t>(y) * static_cast<std::size_t>(canvas.stride) +
                            static_cast<std::size_t>(x0) * 3;
        if (bpp == 3)
            std::memcpy(dst, src, count * 3);
        else
            composeRow(dst, src, count);
    }
}

void FreePng(PngContext& ctx)
{
    closeReader(ctx);
    std::free(ctx.ImageData);
    std::free(ctx.RowPointers);
    ctx.ImageData = nullptr;
    ctx.RowPointers = nullptr;
}

namespace {

// The end of both loads: the error for `status`, or the decoded picture over a white canvas in
// `bitmap`. Releases ctx's buffers either way.
PngLoadResult composeOverWhite(PngContext& ctx, PngReadStatus status, const std::string& name,
                               RgbImage& bitmap)
{
    struct Release {
        PngContext& ctx;
        ~Release() { FreePng(ctx); }
    } release{ctx};

    switch (status) {
    case PngReadStatus::OpenFailed:
        return {false, "Error Opening File " + name + "!"};
    case PngReadStatus::ReadFailed:
        return {false, ReadError};
    case PngReadStatus::Ok:
        break;
    }

    // A fresh canvas is white: transparent parts of the picture show white.
    RgbImage image;
    image.width = static_cast<int>(ctx.ImageWidth);
    image.height = static_cast<int>(ctx.ImageHeight);
    const std::uint64_t stride = (std::uint64_t{ctx.ImageWidth} * 3 + 3) & ~std::uint64_t{3};
    image.stride = static_cast<int>(stride);
    try {
        const auto size = static_cast<std::size_t>(stride * ctx.ImageHeight);
        image.pixels.reserve(size);
        adviseHugePages(image.pixels.data(), size);
        image.pixels.assign(size, 0xFF);
    } catch (const std::bad_alloc&) {
        return {false, ReadError};
    }
    DrawPng(ctx, image, 0, 0);
    bitmap = std::move(image);
    return {true, {}};
}

} // namespace

PngLoadResult LoadPng(const std::string& name, RgbImage& bitmap)
{
    PngContext ctx;
    return composeOverWhite(ctx, ReadPng(name, ctx), name, bitmap);
}

PngLoadResult LoadPngBytes(std::string_view bytes, RgbImage& bitmap)
{
    PngContext ctx;
    return composeOverWhite(ctx, ReadPngBytes(bytes, ctx), {}, bitmap);
}

} // namespace brimlow
