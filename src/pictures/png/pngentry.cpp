// SPDX-License-Identifier: MIT
// The PNG module: the core's decoder and libpng, for the windows (pictures/pictureloader.h).
#include <string>

#include "pictures/pngunit.h"

extern "C" __attribute__((visibility("default"))) void brimlow_load_png(const std::string* name,
                                                                       brimlow::RgbImage* bitmap,
                                                                       brimlow::PngLoadResult* result)
{
    *result = brimlow::LoadPng(*name, *bitmap);
}
