// SPDX-License-Identifier: MIT
#include "history/csv.h"

#include <QIODevice>

QString CsvWriter::field(const QString& value)
{
    // Quoting is needed only for a comma, a double quote, CR or LF; for example abc passes
    // unchanged, while a"b becomes "a""b" with the inner quote doubled.
    const bool quote =
        value.contains(u',') || value.contains(u'"') || value.contains(u'\r') || value.contains(u'\n');
    if (!quote)
        return value;
    QString out = value;
    out.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

QString CsvWriter::text(const QString& value)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // The isEmpty test must come first, since front() may not be called on an empty string; an
    // empty value is returned as it is.
    if (!value.isEmpty() && formulaStarts.contains(value.front()))
        return u'\'' + value;
    return value;
}

void CsvWriter::row(const QStringList& fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += u',';
        line += field(fields[i]);
    }
    // Every record ends with CR LF, and the whole line goes to the device as UTF-8 in a single
    // write.
    line += QStringLiteral("\r\n");
    out_->write(line.toUtf8());
}
