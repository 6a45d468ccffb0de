// SPDX-License-Identifier: MIT
#include "editor/pooltext.h"

#include <array>
#include <string_view>

#include "pool/textencoding.h"

namespace brimlow {
namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";

// Windows-1252 bytes 0x80 to 0x9F as the loader reads them (the five undefined ones stand for themselves).
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The Windows-1252 byte of `c`, or -1 when it has none.
int windows1252Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (std::size_t i = 0; i < Cp1252High.size(); ++i)
        if (Cp1252High[i] == c)
            return static_cast<int>(0x80 + i);
    return -1;
}

} // namespace

PoolText DecodePoolFile(const QByteArray& bytes)
{
    PoolText out;
    const std::string_view all(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    const std::size_t ctrlZ = all.find('\x1A');
    if (ctrlZ != std::string_view::npos)
        out.form.tail = bytes.mid(static_cast<qsizetype>(ctrlZ));
    out.form.byteOrderMark = all.substr(0, ctrlZ).starts_with(Bom);
    bool cp1252 = false;
    const std::string utf8 = PoolTextAsUtf8(all, &cp1252);
    out.form.windows1252 = cp1252;
    const QString raw = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));

    // Lines end as the loader ends them: CR LF, a lone CR, a lone LF.
    out.text.reserve(raw.size());
    int crlf = 0, cr = 0, lf = 0;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c == u'\r') {
            if (i + 1 < raw.size() && raw[i + 1] == u'\n') {
                ++crlf;
                ++i;
            } else {
                ++cr;
            }
            out.text.append(u'\n');
        } else {
            if (c == u'\n')
                ++lf;
            out.text.append(c);
        }
    }
    const int kinds = (crlf > 0) + (cr > 0) + (lf > 0);
    out.form.mixedLineEnds = kinds > 1;
    if (lf > crlf && lf >= cr)
        out.form.lineEnd = QStringLiteral("\n");
    else if (cr > crlf && cr > lf)
        out.form.lineEnd = QStringLiteral("\r");
    return out;
}

EncodedPool EncodePoolText(const QString& text, const PoolFileForm& form)
{
    EncodedPool out;
    QString lines = text;
    if (form.lineEnd != QLatin1String("\n"))
        lines.replace(u'\n', form.lineEnd);
    if (form.byteOrderMark)
        out.bytes.append(Bom.data(), static_cast<qsizetype>(Bom.size()));
    if (!form.windows1252) {
        out.bytes.append(lines.toUtf8());
    } else {
        QByteArray body;
        body.reserve(lines.size());
        bool highBytes = false;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const int b = windows1252Byte(lines[i].unicode());
            if (b < 0) {
                out.needsUtf8 = true;
                // A character outside the first plane is two halves: name it whole.
                out.firstUnencodable =
                    lines[i].isHighSurrogate() && i + 1 < lines.size() ? lines.mid(i, 2) : QString(lines[i]);
                return out;
            }
            highBytes = highBytes || b >= 0x80;
            body.append(static_cast<char>(b));
        }
        // Bytes that happen to be valid UTF-8 would be read as UTF-8 next time.
        if (highBytes &&
            IsValidUtf8(std::string_view(body.constData(), static_cast<std::size_t>(body.size())))) {
            out.needsUtf8 = true;
            return out;
        }
        out.bytes.append(body);
    }
    out.bytes.append(form.tail);
    return out;
}

} // namespace brimlow
