// SPDX-License-Identifier: MIT
#include "testrun/displaytext.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTime>

QString toDisplayText(const QString& text)
{
    QString out = text;
    // CR LF is replaced before lone CR, so "a\r\nb" gives one break, not two; "a\rb" also becomes
    // "a\nb".
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

QString LongTimeText(const QTime& time)
{
    const QLocale locale;
    QString format = locale.timeFormat(QLocale::LongFormat);
    // The whole-word t token and the whitespace before it are cut, so "HH:mm:ss t" becomes
    // "HH:mm:ss".
    format.remove(QRegularExpression(QStringLiteral("\\s*\\bt\\b")));
    return locale.toString(time, format.trimmed());
}
