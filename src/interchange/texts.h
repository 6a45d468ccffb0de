// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QString>

#include <string>

namespace brimlow::interchange {

// The translation context of every text the readers, writers and the converter show.
struct Interchange {
    Q_DECLARE_TR_FUNCTIONS(Interchange)
};

inline std::string u8(const QString& s)
{
    return s.toStdString();
}

inline QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace brimlow::interchange
