// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringView>

class QFont;
class QTextDocument;

namespace brimlow {

// A formula in a text: TeX between \( \) (inline), \[ \] or $$ $$ (display), found as the
// learning platform's MathJax filter finds it. `begin` and `end` enclose the delimiters.
struct FormulaSpan {
    qsizetype begin = 0;
    qsizetype end = 0;
    QString tex;
    bool display = false;

    friend bool operator==(const FormulaSpan&, const FormulaSpan&) = default;
};

// The formulas of `text`, in order. Inside a formula a backslash escapes the next character and
// the closing delimiter counts only outside braces; \$ is a dollar sign, not half of $$. A formula
// left unclosed, or holding only spaces, stays text.
QList<FormulaSpan> findFormulas(QStringView text);
bool containsFormula(QStringView text);

// How a formula is drawn: at the size of the text around it, for a screen's device pixel ratio.
struct FormulaStyle {
    qreal pixelSize = 16;
    qreal xHeight = 8; // of the text's font: its picture is centred on the text as Qt centres pictures
    qreal devicePixelRatio = 1;
    QColor color = Qt::black;

    // The style for text in `font` (whose pixel or point size is set).
    static FormulaStyle of(const QFont& font, qreal devicePixelRatio, const QColor& color);
};

// A typeset formula: a picture in device pixels with its device pixel ratio set, or, when the
// formula cannot be typeset, why.
struct FormulaPicture {
    QImage image;
    QString error;

    bool ok() const { return error.isEmpty(); }
    // In logical pixels.
    QSizeF size() const { return image.deviceIndependentSize(); }
};

// Everything below runs on the GUI thread, where WebEngine lives.
//
// The picture of one formula. The picture has room above or below, so that drawn with
// vertical-align: middle in a QTextDocument its baseline meets the text's. The first formula
// loads the formula plugin and starts the typesetter; each call waits for the typesetter (at most
// a few seconds, then an error). Every TeX is typeset once and kept; pictures are kept by style.
FormulaPicture typesetFormula(const QString& tex, bool display, const FormulaStyle& style);

// Typesets the formulas not typeset yet all at once: one wait instead of one per formula.
void prepareFormulas(const QList<FormulaSpan>& formulas);

// The formula as HTML for a QTextDocument: an <img> of a picture registered as a resource of
// `document`, its TeX as the alternative text; or, when it cannot be typeset, its TeX in red with
// the reason as its tooltip. A display formula is a centred paragraph of its own.
QString formulaHtml(QTextDocument* document, const FormulaSpan& formula, const FormulaStyle& style);

// Plain text as HTML for `document`, escaped, its line breaks kept and its formulas typeset.
QString formulasToHtml(QTextDocument* document, QStringView text, const FormulaStyle& style);

// Replaces the formulas in the text of `document` (set from HTML or Markdown, say) by their
// pictures, formula by formula within each paragraph; code in a monospace font is left alone.
// The number replaced, errors included.
int typesetFormulasIn(QTextDocument* document, const FormulaStyle& style);

// Makes every formatted text shown (FormattedDocument) typeset its formulas in its own font.
void installFormulaTypesetter();

// Starts the typesetter without waiting, when a text with formulas is about to be shown.
void warmUpFormulas();

// Whether the formula plugin has been loaded; requests for anything but the typesetter's files
// that it refused; and forgetting every typeset formula. For the tests and benchmarks.
bool formulaPluginLoaded();
int formulaRequestsBlocked();
void clearFormulaCache();

} // namespace brimlow
