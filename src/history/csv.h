// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

class QIODevice;

// Writes RFC 4180 records in UTF-8: fields with a comma, a quote or a line break are quoted, quotes
// doubled, records end with CR LF.
class CsvWriter {
public:
    explicit CsvWriter(QIODevice* out) : out_(out) {}
    void row(const QStringList& fields);
    static QString field(const QString& value);

private:
    QIODevice* out_;
};
