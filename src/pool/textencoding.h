// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace brimlow {

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view text);

bool IsAscii(std::string_view text);

// Puts `text`, read as Windows-1252, into `out` as UTF-8, reusing out's room. The five bytes
// Windows leaves undefined keep their own value.
void Windows1252ToUtf8(std::string_view text, std::string& out);

// The same, appended to what `out` holds.
void AppendWindows1252AsUtf8(std::string_view text, std::string& out);

// The bytes of a text file as the pool loader sees them: cut at Ctrl-Z, without a UTF-8 BOM.
// `windows1252` tells whether the text is no valid UTF-8 and still has to be converted (CR, LF and
// every ASCII character are the same bytes in both encodings).
std::string_view PoolTextOf(std::string_view bytes, bool& windows1252);

// The whole text of a file as UTF-8, decoded as the pool loader decodes it.
std::string PoolTextAsUtf8(std::string_view bytes, bool* windows1252 = nullptr);

} // namespace brimlow
