// SPDX-License-Identifier: MIT
#pragma once

// Pool files for the Qt tests: written line by line, and pools of a given shape. Qt Core only.

#include <QChar>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include "pool/pool.h"

namespace support {

// Writes `lines` with CR LF line ends to `name` in `folder` and returns the file's path.
inline QString writePoolLines(const QString& folder, const QString& name, const QStringList& lines)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    for (const QString& l : lines)
        file.write(l.toUtf8() + "\r\n");
    return path;
}

// One question per entry: "A" single choice with A right, "AC" multiple choice, "" nothing right.
// Each question has `answers` answer lines (at least as many as its letters need).
inline QStringList poolLines(const QStringList& rights, int answers = 4)
{
    QStringList out;
    for (int k = 1; k <= rights.size(); ++k) {
        out << QStringLiteral("#1") << QStringLiteral("Question %1").arg(k) << QStringLiteral("#2");
        for (int j = 0; j < answers; ++j) {
            const QChar letter(u'A' + j);
            const QChar mark = j < 8 && rights[k - 1].contains(letter) ? u'X' : u' ';
            out << QString(mark) + letter + QStringLiteral(": answer ") + letter;
        }
    }
    out << QStringLiteral("#");
    return out;
}

// A stored answer as letters ("AC"), "-" when nothing is stored.
inline QString storedLetters(const brimlow::TAnswerRec& a)
{
    if (!a.Answered)
        return QStringLiteral("-");
    QString out;
    for (int j = 1; j <= 8; ++j)
        if (a.Chosen[j])
            out += QChar(u'A' + j - 1);
    return out;
}

} // namespace support
