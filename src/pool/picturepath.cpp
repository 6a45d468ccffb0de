// SPDX-License-Identifier: MIT
#include "pool/picturepath.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <system_error>
#include <vector>

namespace brimlow {
namespace fs = std::filesystem;
namespace {

bool usable(const fs::path& p)
{
    std::error_code ec;
    const fs::file_status st = fs::status(p, ec);
    return !ec && fs::exists(st) && !fs::is_directory(st);
}

bool isFolder(const fs::path& p)
{
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// The next code point of UTF-8 text; a byte that starts no valid sequence stands for itself.
char32_t nextCodePoint(std::string_view s, std::size_t& i)
{
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + len > s.size())
        len = 1;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1Fu) : len == 3 ? (c & 0x0Fu) : (c & 0x07u);
    for (std::size_t k = 1; k < len; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0u) != 0x80u) {
            len = 1;
            cp = c;
            break;
        }
        cp = (cp << 6) | (cc & 0x3Fu);
    }
    i += len;
    return cp;
}

// Lower case for the letters of the Latin alphabets a Windows pool is likely to use.
char32_t foldCase(char32_t cp)
{
    if (cp >= 'A' && cp <= 'Z')
        return cp + 32;
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)
        return cp + 32;
    if (cp == 0x178)
        return 0xFF;
    if (cp >= 0x100 && cp <= 0x17F && cp != 0x130 && cp != 0x131 && cp != 0x138 && cp != 0x149 &&
        cp != 0x17F) {
        // Latin Extended-A pairs upper and lower case, though not always on even code points.
        const bool oddUpper = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
        if (oddUpper ? (cp % 2 == 1) : (cp % 2 == 0))
            return cp + 1;
    }
    return cp;
}

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    std::size_t i = 0, k = 0;
    while (i < a.size() && k < b.size())
        if (foldCase(nextCodePoint(a, i)) != foldCase(nextCodePoint(b, k)))
            return false;
    return i == a.size() && k == b.size();
}

// The entry of `folder` named `part` with the case ignored: the exact name when it exists, else the
// first match in byte order of the names.
std::optional<fs::path> findIgnoringCase(const fs::path& folder, const std::string& part)
{
    if (part == "." || part == "..")
        return folder / part;
    fs::path exact = folder / part;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(exact, ec)))
        return exact;
    std::vector<std::string> matches;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (sameIgnoringCase(entry, part))
            matches.push_back(std::move(entry));
    }
    if (matches.empty())
        return std::nullopt;
    return folder / *std::min_element(matches.begin(), matches.end());
}

// Walks `parts` from `base`, each part with the case ignored.
fs::path walkIgnoringCase(fs::path base, const std::vector<std::string>& parts)
{
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0 && !isFolder(base))
            return {};
        std::optional<fs::path> next = findIgnoringCase(base, parts[i]);
        if (!next)
            return {};
        base = std::move(*next);
    }
    return usable(base) ? base : fs::path();
}

std::vector<std::string> splitParts(std::string_view name)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
        if (end > start)
            parts.emplace_back(name.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool isDriveLetterPath(std::string_view name)
{
    return name.size() >= 3 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')) &&
           name[1] == ':' && (name[2] == '\\' || name[2] == '/');
}

} // namespace

fs::path ResolvePicturePath(const fs::path& poolFolder, const std::string& name)
{
    if (name.empty())
        return {};
    try {
        const fs::path asWritten(name);
        const fs::path direct = asWritten.is_absolute() ? asWritten : poolFolder / asWritten;
        if (usable(direct))
            return direct;

        if (isDriveLetterPath(name)) {
            // Written on another machine: the pictures may have moved along with the pool.
            const std::vector<std::string> parts = splitParts(std::string_view(name).substr(3));
            for (std::size_t take = 1; take <= parts.size(); ++take) {
                const std::vector<std::string> tail(parts.end() - static_cast<std::ptrdiff_t>(take),
                                                    parts.end());
                if (fs::path found = walkIgnoringCase(poolFolder, tail); !found.empty())
                    return found;
            }
            return {};
        }

        std::string slashed = name;
        std::replace(slashed.begin(), slashed.end(), '\\', '/');
        const bool absolute = slashed.front() == '/';
        const fs::path base = absolute ? fs::path("/") : poolFolder;
        if (slashed != name) {
            const fs::path withSlashes = base / fs::path(absolute ? slashed.substr(1) : slashed);
            if (usable(withSlashes))
                return withSlashes;
        }
        return walkIgnoringCase(base, splitParts(slashed));
    } catch (const std::exception&) {
        // A listing that fails half-way or a path the library refuses: no picture, no crash.
        return {};
    }
}

} // namespace brimlow
