// SPDX-License-Identifier: MIT
#include "pool/textencoding.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace brimlow {
namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";
constexpr char CtrlZ = '\x1A';

// Windows-1252 bytes 0x80 to 0x9F.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t fromWindows1252(unsigned char c)
{
    return c >= 0x80 && c <= 0x9F ? Cp1252High[c - 0x80u] : c;
}

std::size_t utf8Size(char32_t cp)
{
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3;
}

} // namespace

bool IsValidUtf8(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    while (p < end) {
        // Pools are mostly ASCII: pass it eight bytes at a time.
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            if (word & 0x8080808080808080ull)
                break;
            p += 8;
        }
        if (p == end)
            break;
        const unsigned c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        std::ptrdiff_t len = 0;
        unsigned lo = 0x80, hi = 0xBF; // allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0)
                lo = 0xA0;
            else if (c == 0xED)
                hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0)
                lo = 0x90;
            else if (c == 0xF4)
                hi = 0x8F;
        } else {
            return false;
        }
        if (end - p < len || p[1] < lo || p[1] > hi)
            return false;
        for (std::ptrdiff_t k = 2; k < len; ++k)
            if ((p[k] & 0xC0u) != 0x80u)
                return false;
        p += len;
    }
    return true;
}

bool IsAscii(std::string_view text)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    for (; end - p >= 8; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if (word & 0x8080808080808080ull)
            return false;
    }
    for (; p < end; ++p)
        if (static_cast<unsigned char>(*p) >= 0x80)
            return false;
    return true;
}

void Windows1252ToUtf8(std::string_view text, std::string& out)
{
    out.clear();
    AppendWindows1252AsUtf8(text, out);
}

void AppendWindows1252AsUtf8(std::string_view text, std::string& out)
{
    std::size_t size = 0;
    for (char ch : text)
        size += utf8Size(fromWindows1252(static_cast<unsigned char>(ch)));
    const std::size_t start = out.size();
    out.resize(start + size);
    char* o = out.data() + start;
    for (char ch : text) {
        const char32_t cp = fromWindows1252(static_cast<unsigned char>(ch));
        if (cp < 0x80) {
            *o++ = static_cast<char>(cp);
        } else if (cp < 0x800) {
            *o++ = static_cast<char>(0xC0 | (cp >> 6));
            *o++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            *o++ = static_cast<char>(0xE0 | (cp >> 12));
            *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *o++ = static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
}

std::string_view PoolTextOf(std::string_view bytes, bool& windows1252)
{
    bytes = bytes.substr(0, bytes.find(CtrlZ));
    // Mended: the mark is skipped whichever encoding the rest is read in.
    if (bytes.starts_with(Bom))
        bytes.remove_prefix(Bom.size());
    windows1252 = !IsValidUtf8(bytes);
    return bytes;
}

std::string PoolTextAsUtf8(std::string_view bytes, bool* windows1252)
{
    bool cp1252 = false;
    const std::string_view text = PoolTextOf(bytes, cp1252);
    if (windows1252)
        *windows1252 = cp1252;
    if (!cp1252)
        return std::string(text);
    std::string out;
    Windows1252ToUtf8(text, out);
    return out;
}

} // namespace brimlow
