// SPDX-License-Identifier: MIT
#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <map>

#include "checker/checker.h"

class QTextDocument;

// Colours a pool's text as the loader reads it: the block markers "#1" to "#4" (and the other
// marker lines), the header keys and their values, the right-answer mark in an answer line's first
// column, the answer letters, and the picture names. Lines with a finding get a wavy underline.
// Lines are followed from block to block as the loader follows them; where the two could disagree
// (odd files), the findings say what the loader did.
class PoolHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    enum class Kind { Marker, HeaderKey, HeaderValue, RightMark, AnswerLetter, Picture };
    // Each format carries its kind's name in this property, so tests can read back what was coloured.
    static constexpr int KindProperty = QTextFormat::UserProperty + 1;

    explicit PoolHighlighter(QTextDocument* document);

    // The worst finding of each line (lines counted from 1). Only the lines whose underline changes
    // are highlighted again.
    void setFindings(const std::map<int, brimlow::Severity>& findings);

    static QString kindName(Kind kind);

protected:
    void highlightBlock(const QString& text) override;

private:
    // What the line after this one is, as the block state carries it.
    enum State { Outside = 0, QuestionFirst, Question, Answers, Remark, Picture, HeaderValue };

    QTextCharFormat format(Kind kind, const QTextCharFormat& underline) const;

    std::map<int, brimlow::Severity> lines;
    std::map<Kind, QTextCharFormat> formats;
};
