// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QString>

#include <string>
#include <string_view>

namespace brimlow::interchange {

// The translation context of every text the readers, writers and the converter show.
struct Interchange {
    Q_DECLARE_TR_FUNCTIONS(Interchange)
};

inline std::string u8(const QString& s)
{
    return s.toStdString();
}

// UTF-8 to QString. Qt's decoder drops a byte order mark at the start; here it is text and stays.
inline QString qs(std::string_view s)
{
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (s.starts_with(bom))
        return QChar(0xFEFF) + qs(s.substr(bom.size()));
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace brimlow::interchange
