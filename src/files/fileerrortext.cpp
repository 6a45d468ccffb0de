// SPDX-License-Identifier: MIT
#include "files/fileerrortext.h"

#include <QCoreApplication>

#include <cstring>
#include <string_view>

namespace brimlow {

namespace {

// UTF-8 to QString. Qt's decoder drops a byte order mark at the start; here it is text and stays.
QString qs(std::string_view s)
{
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (s.starts_with(bom))
        return QChar(0xFEFF) + qs(s.substr(bom.size()));
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

// The texts keep the contexts they were first translated in, so the catalogue still finds them.
QString FileErrorText(const FileError& e)
{
    const QString path = qs(e.path);
    switch (e.kind) {
    case FileError::Kind::None:
        break;
    case FileError::Kind::CannotOpen:
        return QCoreApplication::translate("TestRun", "Database %1 can't be open").arg(path);
    case FileError::Kind::Enciphered:
        return QCoreApplication::translate("TestRun", "Not available in this version.");
    case FileError::Kind::ReadError:
        return QCoreApplication::translate("TestRun", "Database %1 can't be read: %2")
            .arg(path, QString::fromLocal8Bit(std::strerror(e.systemError)));
    case FileError::Kind::MalformedXml:
        return QCoreApplication::translate("Interchange", "Cannot read %1: %2")
            .arg(path, QCoreApplication::translate("Interchange", "Moodle XML error in line %1: %2")
                           .arg(e.line)
                           .arg(qs(e.detail)));
    case FileError::Kind::NoQuestions:
        return QCoreApplication::translate("Interchange", "No question could be read from %1: %2")
            .arg(path, e.detail.empty() ? QCoreApplication::translate("Interchange", "it holds no questions")
                                        : QCoreApplication::translate("Interchange", "line %1: %2")
                                              .arg(e.line)
                                              .arg(qs(e.detail)));
    }
    return {};
}

} // namespace brimlow
