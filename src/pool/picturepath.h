// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>

namespace brimlow {

// Finds the file a question's picture name means, for pools written on Windows as well. Tried in
// this order, the first existing entry that is no folder wins:
//   1. the name as written (a relative name is relative to `poolFolder`);
//   2. with every `\` read as a folder separator;
//   3. the same, folder by folder with the letter case ignored (the first match in name order, so
//      every run finds the same file);
//   4. for a drive-letter path (`C:\...`), its last part beside the pool, then its last two parts,
//      and so on, each also with the case ignored.
// Returns the path found, or an empty path when nothing matches (the caller then reports the name
// as written). Never throws; reads only folder listings.
std::filesystem::path ResolvePicturePath(const std::filesystem::path& poolFolder, const std::string& name);

} // namespace brimlow
