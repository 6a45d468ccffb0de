// SPDX-License-Identifier: MIT
#pragma once

// Files the tests make and read back: raw bytes, and pool files written line by line. Plain C++, so
// core tests without Qt can use it.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace support {

// The whole file, or "" when it cannot be read.
inline std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// True when the file was written.
inline bool writeBytes(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

// The lines as a pool file holds them, each ended with CR LF as a Windows editor saves it.
inline std::string poolText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text.append(line).append("\r\n");
    return text;
}

// Writes a pool file of `lines` (UTF-8), each ended with CR LF. True when it was written.
inline bool writePoolFile(const std::filesystem::path& path, const std::vector<std::string>& lines)
{
    return writeBytes(path, poolText(lines));
}

} // namespace support
