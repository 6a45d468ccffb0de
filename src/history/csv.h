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
    // A text that comes from outside (a pool's title, a question, a file path, a text read back from
    // the history file), with a single quote put before a leading =, +, -, @, tab or CR so that a
    // spreadsheet shows it instead of running it as a formula. Numbers and words of our own do not
    // go through here: a negative number of seconds must stay a number.
    static QString text(const QString& value);

private:
    QIODevice* out_;
};
