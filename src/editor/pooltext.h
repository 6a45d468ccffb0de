// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

namespace brimlow {

// How a pool file holds its text, so that a save writes it back the same way.
struct PoolFileForm {
    bool windows1252 = false; // the file is no valid UTF-8, and the loader reads it as Windows-1252
    bool byteOrderMark = false;
    QString lineEnd = QStringLiteral("\r\n"); // the line end most lines have
    bool mixedLineEnds = false;
    QByteArray tail; // from the first Ctrl-Z on: the loader reads nothing of it, a save keeps it

    bool operator==(const PoolFileForm&) const = default;
};

// A new pool: UTF-8 without a byte order mark, CR LF.
inline PoolFileForm NewPoolForm()
{
    return {};
}

struct PoolText {
    QString text; // lines end in '\n'
    PoolFileForm form;
};

// The text of a pool file as the loader reads it (the same decoding), and its form.
PoolText DecodePoolFile(const QByteArray& bytes);

// What EncodePoolText made, or why it cannot keep the form.
struct EncodedPool {
    QByteArray bytes;
    // Windows-1252 cannot hold the text (the first such character), or its bytes would be read as
    // UTF-8 by the loader: the file has to become UTF-8 to keep the text.
    bool needsUtf8 = false;
    QString firstUnencodable;
};

// The file's bytes for `text` in `form`. Every line gets the form's line end.
EncodedPool EncodePoolText(const QString& text, const PoolFileForm& form);

} // namespace brimlow
