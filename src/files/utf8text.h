// SPDX-License-Identifier: MIT
#pragma once

#include <QChar>
#include <QString>

#include <string_view>

namespace brimlow {

// UTF-8 bytes of a file as text. Qt's decoder drops a byte order mark at the start; here it is part
// of the text and stays (U+FEFF), so what a file holds is shown and written back unchanged.
inline QString Utf8Text(std::string_view s)
{
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (s.starts_with(bom))
        return QChar(0xFEFF) + Utf8Text(s.substr(bom.size()));
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace brimlow
