// SPDX-License-Identifier: MIT
#include "pool/linereader.h"

#include "pool/textencoding.h"

namespace brimlow {

// The BOM goes whatever the rest is: a UTF-8 file with one stray Windows-1252 byte still starts with
// it, and kept it would hide the first line's marker. CR, LF and "#" are the same bytes in both
// encodings, so lines are split first and converted one by one.
PoolLineReader::PoolLineReader(std::string_view bytes) : lines_(PoolTextOf(bytes, windows1252_)) {}

void PoolLineReader::convert(std::string_view& line)
{
    if (IsAscii(line))
        return;
    Windows1252ToUtf8(line, converted_);
    line = converted_;
}

void PoolLineReader::appendUtf8(std::string_view raw, std::string& out) const
{
    if (windows1252_ && !IsAscii(raw))
        AppendWindows1252AsUtf8(raw, out);
    else
        out.append(raw);
}

} // namespace brimlow
