// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

// The version comes from the CMake project version (BRIMLOW_VERSION); these are the texts that show it.
namespace brimlow {

inline constexpr std::string_view ProgramVersion = BRIMLOW_VERSION;
inline constexpr std::string_view VersionLine = "brimlow " BRIMLOW_VERSION " beta";      // --version
inline constexpr std::string_view ProductName = "BRIMLOW " BRIMLOW_VERSION " beta";      // the about box
inline constexpr std::string_view WindowTitle = "BRIMLOW Version " BRIMLOW_VERSION " beta";  // the main window

}  // namespace brimlow
