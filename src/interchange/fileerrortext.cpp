// SPDX-License-Identifier: MIT
#include "interchange/fileerrortext.h"

#include <QCoreApplication>

#include <cstring>

#include "interchange/texts.h"

namespace brimlow {

using namespace interchange;

// The pool texts keep the context they were first translated in, so the catalogue still finds them.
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
        return Interchange::tr("Cannot read %1: %2")
            .arg(path, Interchange::tr("Moodle XML error in line %1: %2").arg(e.line).arg(qs(e.detail)));
    case FileError::Kind::NoQuestions:
        return Interchange::tr("No question could be read from %1: %2")
            .arg(path, e.detail.empty() ? Interchange::tr("it holds no questions")
                                        : Interchange::tr("line %1: %2").arg(e.line).arg(qs(e.detail)));
    }
    return {};
}

} // namespace brimlow
