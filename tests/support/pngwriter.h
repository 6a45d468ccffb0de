// SPDX-License-Identifier: MIT
#pragma once

// Writes PNG files with libpng's own writer: the small pictures the picture reader's tests need,
// large ones for the benchmarks, and raw chunk sequences for headers that no writer would produce.
// Plain C++ and libpng; links zlib for the chunk checksums.

#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pngtest {

struct TestPng {
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<unsigned> samples;           // row-major, one value per channel sample
    std::vector<png_color> palette;          // palette pictures
    std::vector<png_byte> paletteAlpha;      // tRNS of palette pictures
    std::optional<png_color_16> transparent; // tRNS of grey and RGB pictures

    TestPng interlace() const
    {
        TestPng p = *this;
        p.interlaced = true;
        return p;
    }
    TestPng withPalette(std::vector<png_color> colours, std::vector<png_byte> alpha = {}) const
    {
        TestPng p = *this;
        p.palette = std::move(colours);
        p.paletteAlpha = std::move(alpha);
        return p;
    }
    TestPng withTransparent(png_uint_16 red, png_uint_16 green, png_uint_16 blue, png_uint_16 grey = 0) const
    {
        TestPng p = *this;
        p.transparent = png_color_16{0, red, green, blue, grey};
        return p;
    }
};

inline TestPng image(std::uint32_t width, std::uint32_t height, int colorType, int bitDepth,
                     std::vector<unsigned> samples)
{
    TestPng p;
    p.width = width;
    p.height = height;
    p.colorType = colorType;
    p.bitDepth = bitDepth;
    p.samples = std::move(samples);
    return p;
}

inline int channelsOf(int colorType)
{
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    default:
        return 4;
    }
}

// Packs the samples into PNG row bytes (MSB first below 8 bits, big-endian at 16).
inline std::vector<std::vector<png_byte>> packRows(const TestPng& p)
{
    const std::size_t perRow = std::size_t{p.width} * channelsOf(p.colorType);
    std::vector<std::vector<png_byte>> rows(p.height);
    for (std::uint32_t y = 0; y < p.height; ++y) {
        auto& row = rows[y];
        row.assign((perRow * p.bitDepth + 7) / 8, 0);
        for (std::size_t i = 0; i < perRow; ++i) {
            const unsigned v = p.samples.at(y * perRow + i);
            if (p.bitDepth == 16) {
                row[2 * i] = static_cast<png_byte>(v >> 8);
                row[2 * i + 1] = static_cast<png_byte>(v);
            } else if (p.bitDepth == 8) {
                row[i] = static_cast<png_byte>(v);
            } else {
                const std::size_t bit = i * p.bitDepth;
                row[bit / 8] |= static_cast<png_byte>(v << (8 - p.bitDepth - bit % 8));
            }
        }
    }
    return rows;
}

// Writes p's header, palette and transparency with the pixels in `rows` (p.height rows of packed
// PNG row bytes; p.samples is not looked at). True when the file was written.
inline bool writePngRows(const std::string& path, const TestPng& p, png_bytep* rows)
{
    // Nothing here has a destructor, so a longjmp skips none.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, p.width, p.height, p.bitDepth, p.colorType,
                 p.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!p.palette.empty())
        png_set_PLTE(png, info, p.palette.data(), static_cast<int>(p.palette.size()));
    if (!p.paletteAlpha.empty())
        png_set_tRNS(png, info, p.paletteAlpha.data(), static_cast<int>(p.paletteAlpha.size()), nullptr);
    if (p.transparent)
        png_set_tRNS(png, info, nullptr, 0, &*p.transparent);
    png_write_info(png, info);
    if (p.interlaced)
        png_set_interlace_handling(png);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

// Writes p with its samples. True when the file was written.
inline bool writePng(const std::string& path, const TestPng& p)
{
    std::vector<std::vector<png_byte>> rows = packRows(p);
    std::vector<png_bytep> pointers;
    for (auto& r : rows)
        pointers.push_back(r.data());
    return writePngRows(path, p, pointers.data());
}

inline void putChunk(std::string& out, const char* type, const std::string& data)
{
    auto be32 = [&out](std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8)
            out.push_back(static_cast<char>((v >> s) & 0xFF));
    };
    be32(static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    be32(static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// A signature and a valid IHDR for the given size, then the start of an IDAT chunk that the file
// ends in: a reader gets past the header and fails only when it reads pixels.
inline std::string headerOnlyPng(std::uint32_t width, std::uint32_t height, int colorType, int bitDepth)
{
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    for (std::uint32_t v : {width, height})
        for (int s = 24; s >= 0; s -= 8)
            ihdr.push_back(static_cast<char>((v >> s) & 0xFF));
    ihdr += {static_cast<char>(bitDepth), static_cast<char>(colorType), 0, 0, 0};
    putChunk(out, "IHDR", ihdr);
    out += std::string("\x00\x00\x10\x00IDAT", 8);
    return out;
}

} // namespace pngtest
