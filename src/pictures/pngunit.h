// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brimlow {

// A decoded picture: 24-bit RGB, top row first, rows padded to a multiple of 4 bytes.
struct RgbImage {
    int width = 0;
    int height = 0;
    int stride = 0;  // bytes per row
    std::vector<std::uint8_t> pixels;
};

struct PngLoadResult {
    bool ok = false;
    std::string error;  // "Error Opening File <name>!" or "Error Reading File!"
};

// Decodes the PNG file `name` and composes it over white into `bitmap`.
PngLoadResult LoadPng(const std::string& name, RgbImage& bitmap);

}  // namespace brimlow
