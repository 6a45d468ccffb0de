// SPDX-License-Identifier: MIT
// Formulas: found in a text as the learning platform finds them, typeset by MathJax in the formula
// plugin into pictures that follow the text's size, refused TeX shown in red with MathJax's
// message, each formula typeset once, and a typesetter that loads nothing from elsewhere.
#include <QFile>
#include <QGuiApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

#include "widgets/formulaengine.h"
#include "widgets/formulas.h"
#include "widgets/plugins.h"

using brimlow::FormulaSpan;

namespace {

// Reads the process's own memory map and reports whether any mapped file path contains
// "WebEngine", which shows whether Qt WebEngine libraries were loaded. Where /proc cannot be
// opened it returns false.
bool webEngineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("WebEngine");
}

// The share of pixels that are not transparent.
double inked(const QImage& image)
{
    // Converting to ARGB32 first means qAlpha reads a real alpha channel, whatever format the
    // picture came in.
    qsizetype drawn = 0;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x)
            drawn += qAlpha(argb.pixel(x, y)) > 0;
    }
    // For example, a 100 by 20 picture with 40 pixels of any alpha gives 40 / 2000 = 0.02.
    return double(drawn) / double(argb.width() * argb.height());
}

// One image fragment of a document: its resource name and its alt text.
struct Imaged {
    QString name;
    QString alt;
};

// Walks the blocks and their fragments in document order, so callers may index the result by the
// order in which formulas appear in the text.
QList<Imaged> imagesOf(const QTextDocument& document)
{
    QList<Imaged> images;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                images.append(
                    {format.toImageFormat().name(), format.stringProperty(QTextFormat::ImageAltText)});
        }
    }
    return images;
}

// The x-height is taken as half the pixel size, so 16 gives 8. The device pixel ratio defaults to
// 1.
brimlow::FormulaStyle styleOf(qreal pixelSize, qreal dpr = 1)
{
    brimlow::FormulaStyle style;
    style.pixelSize = pixelSize;
    style.xHeight = pixelSize / 2;
    style.devicePixelRatio = dpr;
    return style;
}

} // namespace

// QTest runs the slots in declaration order. The first slot relies on that to see a process in
// which nothing has been typeset yet.
class TestFormulas : public QObject {
    Q_OBJECT

private slots:
    // First: nothing before it may have typeset anything.
    void textsWithoutFormulasLoadNothing()
    {
        QTextDocument document;
        // None of these is a formula: "$5" is a single dollar, "\$\$" is escaped, "\(" is never
        // closed, and the lone "$$" inside code has no partner.
        document.setHtml(QStringLiteral("<p>Costs $5 and \\$\\$ or \\(unclosed, <code>$$</code></p>"));
        QCOMPARE(brimlow::typesetFormulasIn(&document, styleOf(16)), 0);
        // Even without formulas the text is HTML-escaped: "<" becomes "&lt;", while the dollars
        // and the backslash pass through unchanged.
        const QString html = brimlow::formulasToHtml(&document, u"a < b, $ 3 \\$$", styleOf(16));
        QCOMPARE(html, QStringLiteral("a &lt; b, $ 3 \\$$"));
        // Finding no formula must not load the plugin, nor pull WebEngine into the process.
        QVERIFY(!brimlow::formulaPluginLoaded());
        QVERIFY(!webEngineMapped());
    }

    // Each span is {begin, end, tex, display}. Begin and end are offsets into the text, end is
    // exclusive, and both include the delimiters. In "Area \(\pi r^2\) here", "Area " is 5
    // characters and "\(\pi r^2\)" is 2 + 7 + 2 = 11, giving 5 to 16.
    void findFormulas_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<FormulaSpan>>("expected");
        using L = QList<FormulaSpan>;
        QTest::newRow("none") << u"plain text, 5 $ and 6 $"_qs << L{};
        QTest::newRow("inline") << u"Area \\(\\pi r^2\\) here"_qs << L{{5, 16, u"\\pi r^2"_qs, false}};
        QTest::newRow("brackets") << u"\\[x\\]"_qs << L{{0, 5, u"x"_qs, true}};
        QTest::newRow("dollars") << u"a $$E=mc^2$$ b"_qs << L{{2, 12, u"E=mc^2"_qs, true}};
        // A single dollar never delimits a formula.
        QTest::newRow("single dollars are text") << u"$x$ and $y$"_qs << L{};
        QTest::newRow("escaped dollars") << u"\\$\\$x\\$\\$"_qs << L{};
        // The escaped "\$" stays in the TeX and does not close the formula. The closing "$$" is at
        // 5 and 6, so the span ends at 7.
        QTest::newRow("escaped dollar inside") << u"$$a\\$$$"_qs << L{{0, 7, u"a\\$"_qs, true}};
        // The doubled backslash escapes itself, so "\(" is not an opener, and the lone "\)" has
        // nothing to close.
        QTest::newRow("escaped backslash before") << u"\\\\(x\\)"_qs << L{};
        // Formulas that touch, with no gap between "\(b\)" ending at 12 and "$$c$$" starting at
        // 12, are both found.
        QTest::newRow("several") << u"\\(a\\), \\(b\\)$$c$$"_qs
                                 << L{{0, 5, u"a"_qs, false},
                                      {7, 12, u"b"_qs, false},
                                      {12, 17, u"c"_qs, true}};
        // The first closing delimiter outside braces ends it, as in MathJax's filter.
        QTest::newRow("nested") << u"\\(a \\(b\\) c\\)"_qs << L{{0, 9, u"a \\(b"_qs, false}};
        // The "\)" inside the braces of \text does not close. "\(" (2) + "\text{\)}" (9) + " x"
        // (2) + "\)" (2) gives an end of 15.
        QTest::newRow("closer inside braces")
            << u"\\(\\text{\\)} x\\)"_qs << L{{0, 15, u"\\text{\\)} x"_qs, false}};
        // A closer of the other kind, "\]", does not end an inline formula and stays in the TeX.
        QTest::newRow("other closer inside") << u"\\(a\\]b\\)"_qs << L{{0, 8, u"a\\]b"_qs, false}};
        QTest::newRow("unclosed") << u"\\(x + y"_qs << L{};
        // The "$$" that is never closed is passed over, and the search still finds "\(b\)" after
        // the 5 characters "$$ a ".
        QTest::newRow("unclosed, then one") << u"$$ a \\(b\\)"_qs << L{{5, 10, u"b"_qs, false}};
        // Formulas whose TeX is empty or only blanks are dropped.
        QTest::newRow("blank") << u"\\(  \\) $$$$"_qs << L{};
        // Newlines are kept in the TeX, and a display formula may span lines.
        QTest::newRow("across lines") << u"$$\na\n$$"_qs << L{{0, 7, u"\na\n"_qs, true}};
    }

    void findFormulas()
    {
        QFETCH(QString, text);
        QFETCH(QList<FormulaSpan>, expected);
        const QList<FormulaSpan> found = brimlow::findFormulas(text);
        QCOMPARE(found.size(), expected.size());
        for (qsizetype i = 0; i < found.size(); ++i) {
            QCOMPARE(found[i].begin, expected[i].begin);
            QCOMPARE(found[i].end, expected[i].end);
            QCOMPARE(found[i].tex, expected[i].tex);
            QCOMPARE(found[i].display, expected[i].display);
        }
        // containsFormula must agree with findFormulas on every row: true exactly when at least
        // one span is found.
        QCOMPARE(brimlow::containsFormula(text), !expected.isEmpty());
    }

    void picturesFollowTheTextSize_data()
    {
        QTest::addColumn<QString>("tex");
        QTest::addColumn<bool>("display");
        QTest::newRow("power") << u"x^2"_qs << false;
        QTest::newRow("fraction") << u"\\frac{a+b}{\\sqrt{c}}"_qs << true;
        QTest::newRow("matrix") << u"\\begin{pmatrix} 1 & 0 \\\\ 0 & 1 \\end{pmatrix}"_qs << true;
        QTest::newRow("text with umlauts") << u"\\text{Größe} = \\alpha"_qs << false;
    }

    void picturesFollowTheTextSize()
    {
        QFETCH(QString, tex);
        QFETCH(bool, display);
        // The first successful typeset is what loads the formula plugin, as the next check
        // confirms.
        const brimlow::FormulaPicture small = brimlow::typesetFormula(tex, display, styleOf(16));
        QVERIFY2(small.ok(), qPrintable(small.error));
        QVERIFY(brimlow::formulaPluginLoaded());
        QVERIFY(small.size().width() > 8 && small.size().height() > 8);
        // More than 2% of the pixels must carry ink, so a blank picture of the right size fails.
        QVERIFY(inked(small.image) > 0.02);

        const brimlow::FormulaPicture large = brimlow::typesetFormula(tex, display, styleOf(32));
        QVERIFY(large.ok());
        // Doubling the pixel size must double both sides within 10%. For example, 40 wide at 16
        // pixels must be between 76 and 84 at 32 pixels.
        QVERIFY(qAbs(large.size().width() / small.size().width() - 2) < 0.1);
        QVERIFY(qAbs(large.size().height() / small.size().height() - 2) < 0.1);

        // Sharp on a high-density screen: twice the pixels in the same place.
        const brimlow::FormulaPicture sharp = brimlow::typesetFormula(tex, display, styleOf(16, 2));
        QVERIFY(sharp.ok());
        // At ratio 2 the size stays within 1 of the plain picture, while the image itself holds
        // about twice the pixels, within 2.
        QCOMPARE(sharp.image.devicePixelRatio(), 2.0);
        QVERIFY(qAbs(sharp.size().width() - small.size().width()) <= 1);
        QVERIFY(qAbs(sharp.image.width() - 2 * small.image.width()) <= 2);
    }

    void colourIsTheTexts()
    {
        brimlow::FormulaStyle style = styleOf(20);
        style.color = QColor(0, 0, 255);
        const QImage image =
            brimlow::typesetFormula(u"x"_qs, false, style).image.convertToFormat(QImage::Format_ARGB32);
        // Keeps the first pixel that reaches the highest alpha in scan order. That pixel must be
        // fully opaque and take the style's blue.
        QRgb darkest = qRgba(0, 0, 0, 0);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(image.pixel(x, y)) > qAlpha(darkest))
                    darkest = image.pixel(x, y);
            }
        }
        QCOMPARE(qAlpha(darkest), 255);
        QCOMPARE(qRed(darkest), 0);
        QCOMPARE(qBlue(darkest), 255);
    }

    void refusedTexIsShownRed_data()
    {
        QTest::addColumn<QString>("tex");
        QTest::addColumn<QString>("message");
        // Each message is a fragment of MathJax's error text, matched without regard to case.
        QTest::newRow("undefined command") << u"\\notacommand x"_qs << u"notacommand"_qs;
        QTest::newRow("missing argument") << u"\\frac{a}"_qs << u"\\frac"_qs;
        QTest::newRow("unbalanced braces") << u"x}"_qs << u"brace"_qs;
    }

    void refusedTexIsShownRed()
    {
        QFETCH(QString, tex);
        QFETCH(QString, message);
        const brimlow::FormulaPicture picture = brimlow::typesetFormula(tex, false, styleOf(16));
        QVERIFY(!picture.ok());
        QVERIFY2(picture.error.contains(message, Qt::CaseInsensitive), qPrintable(picture.error));
        // A refused formula yields an error text and no image at all.
        QVERIFY(picture.image.isNull());

        QTextDocument document;
        // For a refused span the HTML is a red span whose title is the escaped error, showing the
        // TeX escaped inside its "\(" "\)" delimiters.
        const QString html = brimlow::formulaHtml(&document, {0, 0, tex, false}, styleOf(16));
        QCOMPARE(html, QStringLiteral("<span style=\"color: #c00000\" title=\"%1\">\\(%2\\)</span>")
                           .arg(picture.error.toHtmlEscaped(), tex.toHtmlEscaped()));

        const QString text = QStringLiteral("Before \\(%1\\) after").arg(tex);
        document.setPlainText(text);
        // The refused formula still counts as handled, yet the document's plain text stays exactly
        // as it was.
        QCOMPARE(brimlow::typesetFormulasIn(&document, styleOf(16)), 1);
        QCOMPARE(document.toPlainText(), text);
        QTextCursor cursor(&document);
        // charFormat reports the character before the cursor. Position 9 therefore reads the "("
        // of the opener at index 8, which shows that the delimiters are red too. Position 3 reads
        // the "f" of "Before", which has no tooltip.
        cursor.setPosition(9);
        QCOMPARE(cursor.charFormat().foreground().color(), QColor(0xc0, 0, 0));
        QCOMPARE(cursor.charFormat().toolTip(), picture.error);
        cursor.setPosition(3);
        QVERIFY(cursor.charFormat().toolTip().isEmpty());
    }

    void eachFormulaIsTypesetOnce()
    {
        const brimlow::FormulaPicture first = brimlow::typesetFormula(u"a_1 + a_2"_qs, false, styleOf(18));
        const brimlow::FormulaPicture again = brimlow::typesetFormula(u"a_1 + a_2"_qs, false, styleOf(18));
        QVERIFY(first.ok());
        // Equal cache keys mean the second request returned the very image made by the first, not
        // a new drawing.
        QCOMPARE(again.image.cacheKey(), first.image.cacheKey());
        // Another size is drawn anew, from the TeX typeset before.
        const brimlow::FormulaPicture other = brimlow::typesetFormula(u"a_1 + a_2"_qs, false, styleOf(19));
        QVERIFY(other.image.cacheKey() != first.image.cacheKey());
        // Once the cache is cleared, the same request draws a new image with a new key.
        brimlow::clearFormulaCache();
        QVERIFY(brimlow::typesetFormula(u"a_1 + a_2"_qs, false, styleOf(18)).image.cacheKey() !=
                first.image.cacheKey());
    }

    void documentGetsPictures()
    {
        QTextDocument document;
        document.setHtml(QStringLiteral("<p>Area <b>\\(\\pi r^2\\)</b> and <code>\\(x\\)</code> then</p>"
                                        "<p>So $$E = mc^2$$ holds.</p>"));
        // The formula in bold becomes a picture, while the one in code does not, so only 2 are
        // counted.
        QCOMPARE(brimlow::typesetFormulasIn(&document, styleOf(16)), 2);
        const QList<Imaged> images = imagesOf(document);
        QCOMPARE(images.size(), 2);
        QCOMPARE(images[0].alt, u"\\pi r^2"_qs);
        QCOMPARE(images[1].alt, u"E = mc^2"_qs);
        for (const Imaged& image : images)
            QVERIFY(
                !document.resource(QTextDocument::ImageResource, QUrl(image.name)).value<QImage>().isNull());
        // The code keeps its TeX; the display formula stands centred on a line of its own.
        QVERIFY(document.toPlainText().contains(u"\\(x\\)"_qs));
        // Block 0 is the first paragraph. The second paragraph splits into "So ", a centred block
        // holding the picture, and " holds.", which makes 4 blocks.
        QCOMPARE(document.blockCount(), 4);
        QCOMPARE(document.findBlockByNumber(1).text(), u"So "_qs);
        QCOMPARE(document.findBlockByNumber(2).blockFormat().alignment(), Qt::AlignHCenter);
        QCOMPARE(document.findBlockByNumber(3).text(), u" holds."_qs);
        QVERIFY(document.findBlockByNumber(3).blockFormat().alignment() != Qt::AlignHCenter);
    }

    void htmlFragments()
    {
        QTextDocument document;
        const QString html =
            brimlow::formulasToHtml(&document, u"If \\(a<b\\),\nthen $$b>a$$"_qs, styleOf(16));
        // Inline formulas become img elements named in the brimlow-formula: scheme, with the TeX
        // HTML-escaped in alt.
        QVERIFY2(html.startsWith(u"If <img src=\"brimlow-formula:"_qs), qPrintable(html));
        QVERIFY(html.contains(u"alt=\"a&lt;b\""_qs));
        // The newline becomes <br>, and the display formula stands in a centred paragraph of its
        // own.
        QVERIFY(html.contains(u",<br>then <p align=\"center\"><img "_qs));
        // After the fragment is read back into the same document, the alt text returns to "a<b"
        // and the picture's name resolves to an image.
        document.setHtml(html);
        const QList<Imaged> images = imagesOf(document);
        QCOMPARE(images.size(), 2);
        QCOMPARE(images[0].alt, u"a<b"_qs);
        QVERIFY(
            !document.resource(QTextDocument::ImageResource, QUrl(images[1].name)).value<QImage>().isNull());
    }

    // MathJax itself asks for nothing outside its folder; a script that tries is refused. MathJax
    // missing; and its messages in German.
    void enginesOfTheirOwn()
    {
        QVERIFY(
            brimlow::typesetFormula(u"\\sum_{i=1}^n i^2 \\mathbb{R} \\unicode{x263A}"_qs, true, styleOf(16))
                .ok());
        QCOMPARE(brimlow::formulaRequestsBlocked(), 0);

        QString error;
        // The plugin is loaded directly so that engines can be made with a chosen folder and
        // language.
        auto* plugin = brimlow::loadPlugin<brimlow::FormulaEnginePlugin>(u"brimlow_formulas"_qs, error);
        QVERIFY2(plugin, qPrintable(error));
        const std::unique_ptr<brimlow::FormulaEngine> outsider =
            plugin->makeEngine(QStringLiteral(BRIMLOW_TEST_DATA "/formulas/outsider"), u"en"_qs);
        const QList<brimlow::TypesetFormula> results = outsider->typeset({{u"x"_qs, false}}, 15000);
        QCOMPARE(results.size(), 1);
        // The result's error is exactly "loaded: " with nothing after it.
        QCOMPARE(results[0].error, u"loaded: "_qs);
        // The network is refused before it is asked; the other files by the engine itself.
        QCOMPARE(outsider->blockedRequests(), 2);

        // MathJax speaks German when asked to.
        const std::unique_ptr<brimlow::FormulaEngine> german =
            plugin->makeEngine(QStringLiteral(BRIMLOW_MATHJAX_DIR), u"de"_qs);
        const QList<brimlow::TypesetFormula> refused = german->typeset({{u"\\frac{a}"_qs, false}}, 15000);
        // With "de" the missing-argument message comes in German, and nothing is blocked.
        QCOMPARE(refused[0].error, u"Fehlendes Argument in \\frac"_qs);
        QCOMPARE(german->blockedRequests(), 0);

        const std::unique_ptr<brimlow::FormulaEngine> missing =
            plugin->makeEngine(u"/nonexistent/mathjax"_qs, u"en"_qs);
        const QList<brimlow::TypesetFormula> none =
            missing->typeset({{u"x"_qs, false}, {u"y"_qs, true}}, 15000);
        // A folder that does not exist still gives one result per formula, and the error names the
        // folder.
        QCOMPARE(none.size(), 2);
        QVERIFY2(none[1].error.contains(u"/nonexistent/mathjax"_qs), qPrintable(none[1].error));
    }
};

QTEST_MAIN(TestFormulas)
#include "tst_formulas.moc"
