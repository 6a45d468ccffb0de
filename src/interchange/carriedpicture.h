// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <filesystem>
#include <string>
#include <string_view>

namespace brimlow::interchange {

// The largest picture carried from one file into another.
inline constexpr std::size_t MaxCarriedPictureBytes = std::size_t{48} << 20;

// Whether `bytes` start as a picture the program shows does (PNG, JPEG, GIF, BMP, WebP, SVG).
bool IsPictureBytes(std::string_view bytes);

// Why the picture file `name`, which a question of a file in `poolFolder` names, may not be carried
// into another file, for people; empty when it may. It may when it is found (ResolvePicturePath)
// in `poolFolder` or below it with every link resolved, is a regular file of at most
// MaxCarriedPictureBytes and starts as a picture: then `found` is its path and `bytes` its content.
// A name that is not found may be carried as a name unless it leaves the folder (an absolute name,
// or ".." above it); `found` is then empty.
QString PictureFileRefusal(const std::string& poolFolder, const std::string& name,
                           std::filesystem::path& found, std::string& bytes);

} // namespace brimlow::interchange
