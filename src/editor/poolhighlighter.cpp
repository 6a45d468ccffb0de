// SPDX-License-Identifier: MIT
#include "editor/poolhighlighter.h"

#include <QTextDocument>

namespace {

// True only when the whole line is exactly one of the three header keys. A key followed by more
// text or spaces is not a header key here, and the marker rules below handle it instead.
bool isHeaderKey(const QString& line)
{
    return line == QLatin1String("#Copyright") || line == QLatin1String("#Pool") ||
           line == QLatin1String("#Time");
}

// "#1" to "#4" by their first two characters, as the loader takes them; 0 for any other line.
int blockOf(const QString& line)
{
    if (line.size() >= 2 && line[0] == u'#' && line[1] >= u'1' && line[1] <= u'4')
        return line[1].unicode() - u'0';
    return 0;
}

} // namespace

PoolHighlighter::PoolHighlighter(QTextDocument* document) : QSyntaxHighlighter(document)
{
    // Builds one format per kind and stores it in formats. Each format carries kindName(kind) in
    // KindProperty, so every copy that format() hands out keeps that tag on the text it colours.
    auto make = [this](Kind kind, const QColor& colour, bool bold, bool italic = false) {
        QTextCharFormat f;
        f.setForeground(colour);
        if (bold)
            f.setFontWeight(QFont::Bold);
        f.setFontItalic(italic);
        f.setProperty(KindProperty, kindName(kind));
        formats[kind] = f;
    };
    make(Kind::Marker, QColor(0x00, 0x33, 0xAA), true);
    make(Kind::HeaderKey, QColor(0x80, 0x00, 0x80), true);
    make(Kind::HeaderValue, QColor(0x80, 0x00, 0x80), false, true);
    make(Kind::RightMark, QColor(0x00, 0x80, 0x00), true);
    make(Kind::AnswerLetter, QColor(0x8B, 0x45, 0x13), true);
    make(Kind::Picture, QColor(0x00, 0x66, 0x66), false, true);
}

QString PoolHighlighter::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Marker:
        return QStringLiteral("marker");
    case Kind::HeaderKey:
        return QStringLiteral("headerKey");
    case Kind::HeaderValue:
        return QStringLiteral("headerValue");
    case Kind::RightMark:
        return QStringLiteral("rightMark");
    case Kind::AnswerLetter:
        return QStringLiteral("answerLetter");
    case Kind::Picture:
        return QStringLiteral("picture");
    }
    // Reached only for a value that matches none of the enumerators.
    return {};
}

void PoolHighlighter::setFindings(const std::map<int, brimlow::Severity>& findings)
{
    std::map<int, brimlow::Severity> changed;
    for (const auto& [line, severity] : lines)
        if (auto it = findings.find(line); it == findings.end() || it->second != severity)
            changed[line] = severity;
    for (const auto& [line, severity] : findings)
        if (auto it = lines.find(line); it == lines.end() || it->second != severity)
            changed[line] = severity;
    // The new map has to be stored before rehighlightBlock, because highlightBlock reads lines to
    // decide the underline.
    lines = findings;
    for (const auto& entry : changed) {
        // Finding lines count from 1 and block numbers from 0. A line past the document's end
        // gives an invalid block and is skipped.
        const QTextBlock block = document()->findBlockByNumber(entry.first - 1);
        if (block.isValid())
            rehighlightBlock(block);
    }
}

QTextCharFormat PoolHighlighter::format(Kind kind, const QTextCharFormat& underline) const
{
    // Copies the kind's format and merges the line's underline over it, so a finding's wave
    // underline and background survive the colouring. With an empty underline format the merge
    // adds nothing.
    QTextCharFormat f = formats.at(kind);
    f.merge(underline);
    return f;
}

void PoolHighlighter::highlightBlock(const QString& text)
{
    QTextCharFormat underline;
    if (auto it = lines.find(currentBlock().blockNumber() + 1); it != lines.end()) {
        underline.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        const bool error = it->second == brimlow::Severity::Error;
        underline.setUnderlineColor(error ? QColor(Qt::red) : QColor(0xE0, 0x90, 0x00));
        // A short line's underline is easily missed: its background tells too.
        underline.setBackground(error ? QColor(0xFF, 0xE8, 0xE8) : QColor(0xFF, 0xF4, 0xD6));
        // The whole line gets the underline first. The later setFormat calls over parts of it pass
        // through format(), so they keep it.
        setFormat(0, static_cast<int>(text.size()), underline);
    }
    const int length = static_cast<int>(text.size());
    // previousBlockState() is -1 for the first block, and that counts as Outside.
    const int before = previousBlockState() < 0 ? Outside : previousBlockState();

    if (before == HeaderValue) {
        // Any line after a header key is its value, a marker line too.
        setFormat(0, length, format(Kind::HeaderValue, underline));
        setCurrentBlockState(Outside);
        return;
    }
    // Marker lines are tested before the block's state. A '#' line therefore ends an answers,
    // remark or picture block, except on the line right after "#1".
    if (text.startsWith(u'#')) {
        if (before == QuestionFirst) {
            // The first line of a question block never ends it.
            setFormat(0, length, format(Kind::Marker, underline));
            setCurrentBlockState(Question);
            return;
        }
        if (isHeaderKey(text)) {
            setFormat(0, length, format(Kind::HeaderKey, underline));
            setCurrentBlockState(HeaderValue);
            return;
        }
        // Example: "#2 extra" gives block 2, so only "#2" is coloured and the next line starts in
        // Answers. "#5" or "#x" give 0, so the whole line is coloured as a marker and the state
        // returns to Outside.
        const int block = blockOf(text);
        setFormat(0, block != 0 ? 2 : length, format(Kind::Marker, underline));
        // Indexed by blockOf's result, which is 0 to 4: "#1" leads to QuestionFirst, "#2" to
        // Answers, "#3" to Remark, "#4" to Picture.
        static constexpr int after[] = {Outside, QuestionFirst, Answers, Remark, Picture};
        setCurrentBlockState(after[block]);
        return;
    }
    switch (before) {
    case Answers:
        // The mark and the letter are tested separately. "XB: yes" colours X as the right mark and
        // "B:" as the letter, while " B: no" gets only the letter.
        if (!text.isEmpty() && (text[0] == u'X' || text[0] == u'x'))
            setFormat(0, 1, format(Kind::RightMark, underline));
        if (text.size() >= 3 && text[1].isLetter() && text[1].isUpper() && text[2] == u':')
            setFormat(1, 2, format(Kind::AnswerLetter, underline));
        setCurrentBlockState(Answers);
        return;
    case Picture:
        setFormat(0, length, format(Kind::Picture, underline));
        setCurrentBlockState(Picture);
        return;
    case QuestionFirst:
        // The first text line after "#1" stays uncoloured. Later lines carry Question, where a '#'
        // line ends the block again.
        setCurrentBlockState(Question);
        return;
    default:
        // Question, Remark and Outside lines stay uncoloured and pass their state on unchanged.
        setCurrentBlockState(before);
    }
}
