// SPDX-License-Identifier: MIT
#include "pictures/pngunit.h"

namespace brimlow {

PngLoadResult LoadPng(const std::string& name, RgbImage& bitmap)
{
    (void)bitmap;
    return {false, "Error Opening File " + name + "!"};
}

}  // namespace brimlow
