// SPDX-License-Identifier: MIT
// Formatted question texts on screen: made safe, shown in the question box's place, in the remark,
// and plain pools untouched.
#include <QImage>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QtTest>

#include "mainwinfixture.h"
#include "widgets/formatteddocument.h"

namespace {

const QString Banks = QStringLiteral(BRIMLOW_TEST_DATA "/interchange/banks");

// The document with its resource loading open to the test.
class OpenDocument : public FormattedDocument {
public:
    using FormattedDocument::FormattedDocument;
    QImage picture(const QString& name)
    {
        return loadResource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
    }
};

brimlow::FormattedText html(const QString& source)
{
    return {brimlow::TextKind::Html, source.toStdString(), {}};
}

void writePng(const QString& path, const QColor& colour)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "PNG"));
}

bool isPlaceholder(const QImage& image)
{
    return !image.isNull() && image.width() > 3 && QColor(image.pixel(3, 3)) == QColor(240, 240, 240);
}

} // namespace

class TestFormatted : public QObject {
    Q_OBJECT
private slots:
    void sanitised_data();
    void sanitised();
    void pictureSources_data();
    void pictureSources();
    void linksOpenOnlyWebAndMail();
    void questionBoxShowsFormattedQuestion();
    void plainPoolShowsAsBefore();
    void remarkShowsFormatted();
};

void TestFormatted::sanitised_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("shownText"); // the document's plain text
    QTest::addColumn<QString>("notInHtml"); // what the document must not keep

    QTest::newRow("script") << "<p>Mars</p><script>alert('x')</script>"
                            << "Mars"
                            << "alert";
    QTest::newRow("event attribute") << "<p onclick=\"steal()\">Mars</p>"
                                     << "Mars"
                                     << "steal";
    QTest::newRow("javascript link") << "<a href=\"javascript:steal()\">Mars</a>"
                                     << "Mars"
                                     << "javascript";
    QTest::newRow("file link") << "<a href=\"file:///etc/passwd\">Mars</a>"
                               << "Mars"
                               << "passwd";
    QTest::newRow("style sheet") << "<p>Mars</p><link rel=\"stylesheet\" href=\"https://example.org/a.css\">"
                                 << "Mars"
                                 << "example.org";
}

// No script runs and none is kept, no handler either; only links that may open stay links.
void TestFormatted::sanitised()
{
    QFETCH(QString, source);
    QFETCH(QString, shownText);
    QFETCH(QString, notInHtml);
    QTemporaryDir pool;
    FormattedDocument doc({pool.path(), {}});
    doc.setFormattedText(html(source));
    QCOMPARE(doc.toPlainText().trimmed(), shownText);
    QVERIFY2(!doc.toHtml().contains(notInHtml), qPrintable(doc.toHtml()));
}

void TestFormatted::pictureSources_data()
{
    QTest::addColumn<QString>("name"); // "@" stands for the pool's folder, "%" for a folder beside it
    QTest::addColumn<bool>("shown");   // false: the placeholder

    QTest::newRow("beside the pool") << "mars.png" << true;
    QTest::newRow("in the cache") << "@cache" << true;
    QTest::newRow("absolute inside the pool") << "@/mars.png" << true;
    QTest::newRow("remote") << "https://example.org/mars.png" << false;
    QTest::newRow("ftp") << "ftp://example.org/mars.png" << false;
    QTest::newRow("outside the folder") << "%/outside.png" << false;
    QTest::newRow("up and out") << "../outside/outside.png" << false;
    QTest::newRow("file URL outside") << "file://%/outside.png" << false;
    QTest::newRow("data") << "data:image/png;base64,@data" << true;
}

// Pictures load from the pool's folder, the picture cache and data: URLs, from nowhere else.
void TestFormatted::pictureSources()
{
    QFETCH(QString, name);
    QFETCH(bool, shown);
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("pool"));
    QDir(root.path()).mkpath(QStringLiteral("outside"));
    QDir(root.path()).mkpath(QStringLiteral("cache"));
    const QString pool = root.filePath(QStringLiteral("pool"));
    writePng(pool + QStringLiteral("/mars.png"), Qt::red);
    writePng(root.filePath(QStringLiteral("outside/outside.png")), Qt::red);
    writePng(root.filePath(QStringLiteral("cache/abc.png")), Qt::red);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(&buffer, "PNG");
    }
    name.replace(QStringLiteral("@cache"), root.filePath(QStringLiteral("cache/abc.png")))
        .replace(QStringLiteral("@data"), QString::fromLatin1(png.toBase64()))
        .replace(u'@', pool)
        .replace(u'%', root.filePath(QStringLiteral("outside")));
    OpenDocument doc({pool, root.filePath(QStringLiteral("cache"))});
    const QImage image = doc.picture(name);
    if (shown) {
        QCOMPARE(image.size(), QSize(3, 2));
        QCOMPARE(QColor(image.pixel(0, 0)), QColor(Qt::red));
    } else {
        QVERIFY(isPlaceholder(image));
    }
}

void TestFormatted::linksOpenOnlyWebAndMail()
{
    QList<QUrl> opened;
    const auto previous = FormattedDocument::setLinkOpener([&opened](const QUrl& u) { opened << u; });
    QVERIFY(FormattedDocument::openLink(QUrl(QStringLiteral("https://example.org/orbits"))));
    QVERIFY(FormattedDocument::openLink(QUrl(QStringLiteral("mailto:teacher@example.org"))));
    QVERIFY(!FormattedDocument::openLink(QUrl(QStringLiteral("javascript:alert(1)"))));
    QVERIFY(!FormattedDocument::openLink(QUrl(QStringLiteral("file:///etc/passwd"))));
    FormattedDocument::setLinkOpener(previous);
    QCOMPARE(opened.size(), 2);
}

// An imported question with a table, code and a picture shows formatted where the question box
// was, at its size; a screen reader still gets the question's text.
void TestFormatted::questionBoxShowsFormattedQuestion()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    f.openPool(Banks + QStringLiteral("/formatted.xml"));
    QCOMPARE(fx.s().QuestionCount, 2);
    fx.start();
    f.nextClick();
    auto* memo = ctl<QPlainTextEdit>(f, "Memo1");
    auto* box = ctl<QTextBrowser>(f, "formattedQuestion");
    QVERIFY(box->isVisibleTo(&f));
    QVERIFY(!memo->isVisibleTo(&f));
    QCOMPARE(box->height(), memo->height());
    QCOMPARE(box->accessibleDescription(), memo->toPlainText());
    QTextDocument* doc = box->document();
    const QString text = doc->toPlainText();
    QVERIFY2(text.contains(QStringLiteral("Which planet has the shortest year")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral(" A: Mercury")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral(" C: Earth")), qPrintable(text));
    // Bold, subscript, a table and code in a monospace font, and pictures where the text has them.
    bool bold = false, sub = false, mono = false, table = false;
    int images = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        table |= QTextCursor(b).currentTable() != nullptr;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat cf = it.fragment().charFormat();
            bold |= cf.fontWeight() >= QFont::Bold;
            sub |= cf.verticalAlignment() == QTextCharFormat::AlignSubScript;
            mono |=
                cf.fontFixedPitch() || cf.fontFamilies().toStringList().contains(QStringLiteral("monospace"));
            if (cf.isImageFormat()) {
                ++images;
                const QImage image =
                    doc->resource(QTextDocument::ImageResource, QUrl(cf.toImageFormat().name()))
                        .value<QImage>();
                QVERIFY(!image.isNull());
                QVERIFY(!isPlaceholder(image));
            }
        }
    }
    QVERIFY(bold);
    QVERIFY(sub);
    QVERIFY(table);
    QVERIFY(mono);
    QCOMPARE(images, 2); // in the question, and the answer that is only a picture
    // The answer that is only a picture keeps it beside its letter.
    QTextBlock answerB = doc->findBlock(text.indexOf(QStringLiteral(" B: ")));
    bool pictureInB = false;
    for (auto it = answerB.begin(); !it.atEnd(); ++it)
        pictureInB |= it.fragment().charFormat().isImageFormat();
    QVERIFY(pictureInB);

    // The next question is plain: the plain box is back.
    f.nextClick();
    QVERIFY(memo->isVisibleTo(&f));
    QVERIFY(!box->isVisibleTo(&f));
    QVERIFY(memo->toPlainText().contains(QStringLiteral("Which planet is red?")));
}

void TestFormatted::plainPoolShowsAsBefore()
{
    MainWindowFixture fx;
    fx.load({QStringLiteral("A")});
    fx.start();
    fx.f().nextClick();
    QVERIFY(ctl<QPlainTextEdit>(fx.f(), "Memo1")->isVisibleTo(&fx.f()));
    QCOMPARE(fx.f().findChild<QTextBrowser*>(QStringLiteral("formattedQuestion")), nullptr);
}

void TestFormatted::remarkShowsFormatted()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    f.openPool(Banks + QStringLiteral("/formatted.xml"));
    fx.start();
    f.nextClick();
    QString shown;
    bool link = false;
    fx.script.onExec = [&](QDialog& d) {
        if (auto* text = d.findChild<QTextBrowser*>(QStringLiteral("remarkText"))) {
            shown = text->toPlainText();
            link = text->document()->toHtml().contains(QStringLiteral("https://example.org/orbits"));
        }
        return int(QDialog::Accepted);
    };
    f.remarkClick();
    QVERIFY2(shown.contains(QStringLiteral("See the orbits.")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("A: Right: 88 days.")), qPrintable(shown));
    QVERIFY(link);
}

QTEST_MAIN(TestFormatted)
#include "tst_formatted.moc"
