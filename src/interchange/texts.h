// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QString>

#include <string>
#include <string_view>

#include "files/utf8text.h"

namespace brimlow::interchange {

// The translation context of every text the readers, writers and the converter show.
struct Interchange {
    Q_DECLARE_TR_FUNCTIONS(Interchange)
};

inline std::string u8(const QString& s)
{
    return s.toStdString();
}

// UTF-8 to QString, a byte order mark at the start kept as text.
inline QString qs(std::string_view s)
{
    return Utf8Text(s);
}

} // namespace brimlow::interchange
