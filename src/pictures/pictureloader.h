// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "pictures/pngunit.h"

namespace brimlow {

// LoadPng for the windows: the decoder and libpng live in the module brimlow_png, loaded with the
// first picture, so a start of the program does not load libpng. When the module cannot be
// loaded, the result says so.
PngLoadResult LoadPngPicture(const std::string& name, RgbImage& bitmap);

} // namespace brimlow

// What the PNG module exports: LoadPng.
using BrimlowLoadPng = void (*)(const std::string* name, brimlow::RgbImage* bitmap, brimlow::PngLoadResult* result);
