// SPDX-License-Identifier: MIT
#include "widgets/formulas.h"

#include <QCache>
#include <QCoreApplication>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPalette>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <memory>

#include "widgets/formatteddocument.h"
#include "widgets/formulaengine.h"
#include "widgets/plugins.h"

namespace brimlow {

namespace {

// Gives free functions a tr() that translates in the "Formulas" context.
struct FormulaTexts {
    Q_DECLARE_TR_FUNCTIONS(Formulas)
};

// Long enough for WebEngine and MathJax to start on a busy machine; a refused formula answers at once.
constexpr int typesetTimeoutMs = 15000;
// TeX's x-height in em: MathJax matches it to the text's, as it does in a browser.
constexpr qreal texXHeight = 0.430554;
// The colour used for formulas that could not be typeset, both in HTML and in documents.
const QColor errorColor(0xc0, 0x00, 0x00);

// Returns the index where closer starts at brace depth zero, or -1 if there is none. A backslash
// skips the character after it, and an unmatched '}' is ignored. For example, in "\(f{x\)}\)"
// scanned from index 2, the "\)" inside the braces is passed over and 8 is returned.
qsizetype closingAt(QStringView text, qsizetype from, QStringView closer)
{
    int braces = 0;
    for (qsizetype i = from; i < text.size(); ++i) {
        if (braces == 0 && text.mid(i).startsWith(closer))
            return i;
        const QChar c = text[i];
        if (c == QLatin1Char('\\'))
            ++i;
        else if (c == QLatin1Char('{'))
            ++braces;
        else if (c == QLatin1Char('}') && braces > 0)
            --braces;
    }
    return -1;
}

// Key for typesetting results, which do not depend on font or colour. The same TeX shown inline
// and as display is cached twice.
struct TexKey {
    QString tex;
    bool display;
    friend bool operator==(const TexKey&, const TexKey&) = default;
};
// The hash is found by argument-dependent lookup, which QHash<TexKey, …> needs.
size_t qHash(const TexKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.tex, key.display);
}

// The plugin and its engine, loaded on the first formula. WebEngine must be gone before the
// application object is: the engine goes with Qt's own clean-up, ahead of WebEngine's.
struct Typesetter {
    // tried makes the plugin load happen at most once per run, and loadError keeps the message
    // that every later formula is given.
    bool tried = false;
    QString loadError;
    std::unique_ptr<FormulaEngine> engine;
    // Engine results per TeX and display mode, including errors, so a failed formula is not asked
    // for again.
    QHash<TexKey, TypesetFormula> typeset;
    // The cost is counted in KiB, so the rendered pictures kept total about 32 MiB before the
    // least recently used are dropped.
    QCache<QString, QImage> pictures{32 * 1024}; // KiB
    // A stable number for each picture key, which becomes the resource name that documents refer
    // to.
    QHash<QString, int> resourceIds;
};

Typesetter& typesetter()
{
    static Typesetter instance;
    return instance;
}

FormulaEngine* engine()
{
    Typesetter& t = typesetter();
    if (t.tried)
        return t.engine.get();
    t.tried = true;
    // The plugin is only loaded under a QGuiApplication; a console run records an error instead.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        t.loadError = FormulaTexts::tr("Formulas cannot be typeset without a window system");
        return nullptr;
    }
    QString error;
    auto* plugin = loadPlugin<FormulaEnginePlugin>(QStringLiteral("brimlow_formulas"), error);
    if (!plugin) {
        t.loadError = FormulaTexts::tr("Formulas cannot be typeset: %1").arg(error);
        return nullptr;
    }
    // The environment variable BRIMLOW_MATHJAX_DIR overrides the folder that was built in.
    QString folder = qEnvironmentVariable("BRIMLOW_MATHJAX_DIR");
    if (folder.isEmpty())
        folder = QStringLiteral(BRIMLOW_MATHJAX_DIR);
    // MathJax speaks the language of our texts: a language we do not speak stays all English.
    t.engine = plugin->makeEngine(folder, FormulaTexts::tr("en", "the language of MathJax's messages"));
    // The post routine is registered only once the plugin has loaded, and it releases the engine
    // while the application object is being destroyed.
    qAddPostRoutine([] { typesetter().engine.reset(); });
    return t.engine.get();
}

void typesetMissing(const QList<TexKey>& keys)
{
    Typesetter& t = typesetter();
    QList<FormulaRequest> requests;
    QList<TexKey> asked;
    for (const TexKey& key : keys) {
        // Duplicates and formulas already known are skipped, so the engine gets each TeX at most
        // once per batch.
        if (!t.typeset.contains(key) && !asked.contains(key)) {
            requests.append({key.tex, key.display});
            asked.append(key);
        }
    }
    if (requests.isEmpty())
        return;
    FormulaEngine* e = engine();
    // Without an engine, each formula gets the load error and is never asked for again until
    // clearFormulaCache runs.
    if (!e) {
        for (const TexKey& key : asked)
            t.typeset.insert(key, TypesetFormula{{}, 0, 0, 0, t.loadError});
        return;
    }
    const QList<TypesetFormula> results = e->typeset(requests, typesetTimeoutMs);
    // The engine returns one result per request in order, so results[i] belongs to asked[i].
    for (qsizetype i = 0; i < asked.size(); ++i)
        t.typeset.insert(asked[i], results[i]);
}

QString pictureKey(const QString& tex, bool display, const FormulaStyle& style)
{
    // For example, pixel size 16, x-height 8.5, ratio 2, black and inline with "x^2" give
    // "16|8.5|2|#ff000000|0|x^2". The TeX comes last after a fixed count of fields, so a '|'
    // inside it cannot clash with a field.
    return QStringLiteral("%1|%2|%3|%4|%5|")
               .arg(style.pixelSize)
               .arg(style.xHeight)
               .arg(style.devicePixelRatio)
               .arg(style.color.name(QColor::HexArgb))
               .arg(display ? 1 : 0) +
           tex;
}

QString resourceName(const QString& key)
{
    QHash<QString, int>& ids = typesetter().resourceIds;
    auto it = ids.constFind(key);
    // The first new key gets 1, the next 2, and so on; a repeated key gets back its earlier name.
    // clearFormulaCache leaves these numbers in place.
    if (it == ids.cend())
        it = ids.insert(key, int(ids.size()) + 1);
    return QStringLiteral("brimlow-formula:%1").arg(*it);
}

// Code, as Qt's HTML (<code>, <pre>: the family "monospace") and Markdown readers mark it.
bool isCode(const QTextCharFormat& format)
{
    // Code is recognised by fixed pitch or by a font family of "monospace" or "courier" in any
    // case.
    if (format.fontFixedPitch())
        return true;
    const QStringList families = format.fontFamilies().toStringList();
    return families.contains(QStringLiteral("monospace"), Qt::CaseInsensitive) ||
           families.contains(QStringLiteral("courier"), Qt::CaseInsensitive);
}

QString number(qreal value)
{
    // Two decimals for HTML sizes, for example 12.5 becomes "12.50".
    return QString::number(value, 'f', 2);
}

} // namespace

QList<FormulaSpan> findFormulas(QStringView text)
{
    QList<FormulaSpan> found;
    // Adds a span only if a closer follows and the content is not just whitespace; it returns
    // whether a span was added, so found.last() is that span. For example, "a \(x\) b" gives begin
    // 2, end 7, TeX "x" and inline.
    const auto add = [&](qsizetype begin, qsizetype open, QStringView closer, bool display) {
        const qsizetype close = closingAt(text, begin + open, closer);
        if (close < 0)
            return false;
        const QStringView tex = text.mid(begin + open, close - begin - open);
        if (tex.trimmed().isEmpty())
            return false;
        found.append({begin, close + closer.size(), tex.toString(), display});
        return true;
    };
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            if ((next == QLatin1Char('(') && add(i, 2, u"\\)", false)) ||
                (next == QLatin1Char('[') && add(i, 2, u"\\]", true))) {
                i = found.last().end;
                continue;
            }
            // Any other escaped character is text: \$ in particular.
            i += 2;
            continue;
        }
        // Only a doubled dollar opens a formula; a single $ is ordinary text. An unclosed "$$" is
        // stepped over as two characters.
        if (c == QLatin1Char('$') && i + 1 < text.size() && text[i + 1] == QLatin1Char('$')) {
            if (add(i, 2, u"$$", true)) {
                i = found.last().end;
                continue;
            }
            i += 2;
            continue;
        }
        ++i;
    }
    return found;
}

bool containsFormula(QStringView text)
{
    // Cheap before exact: most texts hold no delimiter at all.
    if (!text.contains(u"\\(") && !text.contains(u"\\[") && !text.contains(u"$$"))
        return false;
    return !findFormulas(text).isEmpty();
}

FormulaStyle FormulaStyle::of(const QFont& font, qreal devicePixelRatio, const QColor& color)
{
    FormulaStyle style;
    // QFontInfo gives the resolved size in pixels even for a font that was set in points.
    style.pixelSize = QFontInfo(font).pixelSize();
    style.xHeight = QFontMetricsF(font).xHeight();
    style.devicePixelRatio = devicePixelRatio;
    style.color = color;
    return style;
}

FormulaPicture typesetFormula(const QString& tex, bool display, const FormulaStyle& style)
{
    Typesetter& t = typesetter();
    const QString key = pictureKey(tex, display, style);
    // A picture is found by TeX, mode, size and colour, so a new font or colour renders again from
    // the kept SVG.
    if (const QImage* kept = t.pictures.object(key))
        return {*kept, {}};

    const TexKey texKey{tex, display};
    typesetMissing({texKey});
    const TypesetFormula formula = t.typeset.value(texKey);
    if (formula.retry) // may answer next time: not kept
        t.typeset.remove(texKey);
    if (!formula.error.isEmpty())
        return {{}, formula.error};

    // MathJax sizes a formula so that its x-height is the text's; within reason.
    const qreal em = std::clamp(style.xHeight / texXHeight, style.pixelSize * 0.5, style.pixelSize * 2);
    const qreal width = formula.width * em;
    const qreal above = (formula.height - formula.depth) * em;
    const qreal below = formula.depth * em;
    // Qt centres a picture at half the x-height above the baseline: room above or below moves the
    // formula's baseline there.
    const qreal shift = above - below - style.xHeight / 2;
    // When shift is negative the formula is drawn lower by −shift; otherwise the extra room is
    // left below it.
    const qreal top = shift < 0 ? -shift : 0;
    const qreal height = above + below + std::abs(shift);
    const qreal dpr = style.devicePixelRatio > 0 ? style.devicePixelRatio : 1;
    // Sizes are rounded up in device pixels and are at least 1; for example, a width of 30.2 at
    // ratio 2 gives 61.
    const QSize pixels(std::max(1, int(std::ceil(width * dpr))), std::max(1, int(std::ceil(height * dpr))));
    QImage image = t.engine->render(formula.svg, pixels,
                                    QRectF(0, top * dpr, width * dpr, (above + below) * dpr), style.color);
    image.setDevicePixelRatio(dpr);
    // The cost is in KiB with a minimum of 1, matching the cache's limit.
    t.pictures.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    return {image, {}};
}

void prepareFormulas(const QList<FormulaSpan>& formulas)
{
    QList<TexKey> keys;
    keys.reserve(formulas.size());
    // All formulas are typeset in one batch, so the engine waits once rather than once per
    // formula.
    for (const FormulaSpan& formula : formulas)
        keys.append({formula.tex, formula.display});
    typesetMissing(keys);
}

QString formulaHtml(QTextDocument* document, const FormulaSpan& formula, const FormulaStyle& style)
{
    const FormulaPicture picture = typesetFormula(formula.tex, formula.display, style);
    if (!picture.ok()) {
        // A failed formula stays visible as its TeX in red, always with \( \) or \[ \] delimiters,
        // and its error becomes the tooltip.
        const QString delimiters = formula.display ? QStringLiteral("\\[%1\\]") : QStringLiteral("\\(%1\\)");
        return QStringLiteral("<span style=\"color: %1\" title=\"%2\">%3</span>")
            .arg(errorColor.name(), picture.error.toHtmlEscaped(),
                 delimiters.arg(formula.tex).toHtmlEscaped());
    }
    const QString name = resourceName(pictureKey(formula.tex, formula.display, style));
    // The picture is registered under the stable name, so the document finds it without calling
    // loadResource.
    document->addResource(QTextDocument::ImageResource, QUrl(name), picture.image);
    const QString img =
        QStringLiteral(
            "<img src=\"%1\" width=\"%2\" height=\"%3\" style=\"vertical-align: middle\" alt=\"%4\">")
            .arg(name, number(picture.size().width()), number(picture.size().height()),
                 formula.tex.toHtmlEscaped());
    // A display formula gets a centred paragraph of its own.
    return formula.display ? QStringLiteral("<p align=\"center\">%1</p>").arg(img) : img;
}

QString formulasToHtml(QTextDocument* document, QStringView text, const FormulaStyle& style)
{
    const auto escaped = [](QStringView plain) {
        // Text between formulas is HTML-escaped, and its newlines become <br>.
        return plain.toString().toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    };
    const QList<FormulaSpan> formulas = findFormulas(text);
    prepareFormulas(formulas);
    QString html;
    qsizetype at = 0;
    for (const FormulaSpan& formula : formulas) {
        html += escaped(text.mid(at, formula.begin - at));
        html += formulaHtml(document, formula, style);
        at = formula.end;
    }
    html += escaped(text.mid(at));
    return html;
}

int typesetFormulasIn(QTextDocument* document, const FormulaStyle& style)
{
    struct Found {
        int from;
        int to;
        FormulaSpan formula;
    };
    QList<Found> found;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        // Formulas are searched for per block, so a formula never spans paragraphs.
        if (!containsFormula(text))
            continue;
        for (const FormulaSpan& formula : findFormulas(text)) {
            QTextCursor probe(block);
            // charFormat gives the format of the character before the cursor, so begin + 1 tests
            // the formula's first character. Formulas in code are left as they are.
            probe.setPosition(block.position() + int(formula.begin) + 1);
            if (isCode(probe.charFormat()))
                continue;
            found.append(
                {block.position() + int(formula.begin), block.position() + int(formula.end), formula});
        }
    }
    if (found.isEmpty())
        return 0;
    QList<FormulaSpan> formulas;
    for (const Found& f : found)
        formulas.append(f.formula);
    prepareFormulas(formulas);

    QTextCursor cursor(document);
    cursor.beginEditBlock();
    // From the end, so that the places still to do stay where they were found.
    for (auto f = found.crbegin(); f != found.crend(); ++f) {
        cursor.setPosition(f->from);
        cursor.setPosition(f->to, QTextCursor::KeepAnchor);
        // The original text is kept for the case where typesetting fails.
        const QString original = cursor.selectedText();
        cursor.setPosition(f->from + 1);
        QTextCharFormat around = cursor.charFormat();
        cursor.setPosition(f->from);
        cursor.setPosition(f->to, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();

        const bool display = f->formula.display;
        const QTextBlockFormat paragraph = cursor.blockFormat();
        // A display formula that starts mid-paragraph is split off into a paragraph of its own
        // that has the original format.
        if (display && cursor.positionInBlock() > 0)
            cursor.insertBlock(paragraph);
        // Checked after the removal: if the formula ended its paragraph, no empty paragraph is
        // added after it. The length of a block counts its closing separator, hence the −1.
        const bool lastInParagraph = cursor.positionInBlock() == cursor.block().length() - 1;
        if (display) {
            QTextBlockFormat centred = paragraph;
            centred.setAlignment(Qt::AlignHCenter);
            cursor.setBlockFormat(centred);
        }
        const FormulaPicture picture = typesetFormula(f->formula.tex, display, style);
        if (picture.ok()) {
            const QString name = resourceName(pictureKey(f->formula.tex, display, style));
            document->addResource(QTextDocument::ImageResource, QUrl(name), picture.image);
            QTextImageFormat image;
            // Merging the surrounding format keeps character properties such as a link or the font
            // on the picture.
            image.merge(around);
            image.setName(name);
            image.setWidth(picture.size().width());
            image.setHeight(picture.size().height());
            image.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            image.setProperty(QTextFormat::ImageAltText, f->formula.tex);
            image.setToolTip(f->formula.tex);
            cursor.insertImage(image);
        } else {
            QTextCharFormat red = around;
            red.setForeground(errorColor);
            red.setToolTip(picture.error);
            // On failure the removed text comes back in red with the error as tooltip.
            cursor.insertText(original, red);
        }
        if (display && !lastInParagraph)
            cursor.insertBlock(paragraph);
    }
    // All replacements form one edit block, so the layout is updated once.
    cursor.endEditBlock();
    // The count includes the formulas that failed.
    return int(found.size());
}

void warmUpFormulas()
{
    // Loads the plugin and starts the engine ahead of the first formula.
    engine();
}

bool formulaPluginLoaded()
{
    return typesetter().engine != nullptr;
}

int formulaRequestsBlocked()
{
    const Typesetter& t = typesetter();
    // Returns 0 while no engine exists.
    return t.engine ? t.engine->blockedRequests() : 0;
}

void clearFormulaCache()
{
    Typesetter& t = typesetter();
    // Results and pictures are dropped, but not the load attempt or the resource numbers, so a
    // failed plugin load is not retried.
    t.typeset.clear();
    t.pictures.clear();
}

void installFormulaTypesetter()
{
    FormattedDocument::setFormulaTypesetter([](QTextDocument& document) {
        // Texts without formulas never load the typesetter.
        if (!containsFormula(document.toPlainText()))
            return;
        // At least twice the pixels: sharp on a high-DPI screen and in a printed report.
        const qreal ratio = std::max<qreal>(2, qGuiApp ? qGuiApp->devicePixelRatio() : 1);
        // Formulas take the palette's text colour, so they match the text in light and dark
        // themes.
        const QColor ink = QGuiApplication::palette().color(QPalette::Text);
        typesetFormulasIn(&document, FormulaStyle::of(document.defaultFont(), ratio, ink));
    });
}

} // namespace brimlow
