// SPDX-License-Identifier: MIT
#include "files/fileerrortext.h"

#include <QCoreApplication>

#include <cstring>
#include <string_view>

#include "files/utf8text.h"

namespace brimlow {

// The texts keep the contexts they were first translated in, so the catalogue still finds them.
QString FileErrorText(const FileError& e)
{
    // Decoded as UTF-8 with a leading byte order mark kept, so the path is shown as its bytes
    // spell it.
    const QString path = Utf8Text(e.path);
    switch (e.kind) {
    case FileError::Kind::None:
        // None leaves the switch and returns the empty string at the end.
        break;
    case FileError::Kind::CannotOpen:
        return QCoreApplication::translate("TestRun", "Database %1 can't be open").arg(path);
    case FileError::Kind::Enciphered:
        return QCoreApplication::translate("TestRun", "Not available in this version.");
    case FileError::Kind::ReadError:
        // systemError is an errno value, turned into the system's message and decoded from the
        // local encoding.
        return QCoreApplication::translate("TestRun", "Database %1 can't be read: %2")
            .arg(path, QString::fromLocal8Bit(std::strerror(e.systemError)));
    case FileError::Kind::MalformedXml:
        // The XML line and detail are formatted into an inner message first. That message then
        // fills the second placeholder of the outer one.
        return QCoreApplication::translate("Interchange", "Cannot read %1: %2")
            .arg(path, QCoreApplication::translate("Interchange", "Moodle XML error in line %1: %2")
                           .arg(e.line)
                           .arg(Utf8Text(e.detail)));
    case FileError::Kind::NoQuestions:
        // With no detail the reason given is that the file holds no questions. Otherwise the
        // reason names the line and the detail.
        return QCoreApplication::translate("Interchange", "No question could be read from %1: %2")
            .arg(path, e.detail.empty() ? QCoreApplication::translate("Interchange", "it holds no questions")
                                        : QCoreApplication::translate("Interchange", "line %1: %2")
                                              .arg(e.line)
                                              .arg(Utf8Text(e.detail)));
    }
    // Also returned for any kind value outside those listed.
    return {};
}

} // namespace brimlow
