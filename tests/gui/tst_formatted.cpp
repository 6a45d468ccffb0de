// SPDX-License-Identifier: MIT
// Formatted question texts on screen: made safe, shown in the question box's place, in the remark,
// and plain pools untouched.
#include <QImage>
#include <QLabel>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QtTest>

#include <QPdfWriter>

#include "interchange/interchange.h"
#include "mainwinfixture.h"
#include "testrun/windows/report.h"
#include "testrun/windows/review.h"
#include "widgets/formatteddocument.h"

namespace {

// Folder holding the test question banks; BRIMLOW_TEST_DATA is a string literal joined with the
// suffix at compile time, so the path is fixed when the test is built.
const QString Banks = QStringLiteral(BRIMLOW_TEST_DATA "/interchange/banks");

// The document with its resource loading open to the test.
class OpenDocument : public FormattedDocument {
public:
    using FormattedDocument::FormattedDocument;
    // Resolves a name the way the document would for an image in its text, and returns the result
    // as a QImage, which is null if the resource is not an image.
    QImage picture(const QString& name)
    {
        return loadResource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
    }
};

// Wraps the source as HTML-kind formatted text, converting it to a std::string and leaving the
// last member default-constructed.
brimlow::FormattedText html(const QString& source)
{
    return {brimlow::TextKind::Html, source.toStdString(), {}};
}

// Every picture the tests write is 3 by 2 in one colour; a failed QVERIFY here returns only from
// this helper, and the test records the failure.
void writePng(const QString& path, const QColor& colour)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "PNG"));
}

// Test pictures are 3 pixels wide, so pixel (3,3) exists only in a wider image; a refused picture
// is told apart by being wider and light grey (240,240,240) there. A null image never counts as
// the placeholder.
bool isPlaceholder(const QImage& image)
{
    return !image.isNull() && image.width() > 3 && QColor(image.pixel(3, 3)) == QColor(240, 240, 240);
}

} // namespace

// Qt Test runs each private slot as a test; a slot with a _data twin runs once per row added
// there, fetching that row's columns.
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
    void reviewShowsFormatted();
    void reportShowsFormatted_data();
    void reportShowsFormatted();
};

// Each row gives HTML to load, the plain text that must still show, and a substring that must be
// gone from the document's re-exported HTML.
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
    // The document gets a real but empty pool folder and an empty cache folder.
    FormattedDocument doc({pool.path(), {}});
    doc.setFormattedText(html(source));
    QCOMPARE(doc.toPlainText().trimmed(), shownText);
    // Checks toHtml, not the source, so what counts is what the document kept after
    // setFormattedText; the kept HTML is printed when the check fails.
    QVERIFY2(!doc.toHtml().contains(notInHtml), qPrintable(doc.toHtml()));
}

void TestFormatted::pictureSources_data()
{
    QTest::addColumn<QString>("name"); // "@" stands for the pool's folder, "%" for a folder beside it
    QTest::addColumn<bool>("shown");   // false: the placeholder

    // Marks are expanded in pictureSources: "@cache" becomes the cached file's path and "@data"
    // the base64 of a red PNG. "@/mars.png" becomes "<root>/pool/mars.png", and "%/outside.png"
    // becomes "<root>/outside/outside.png".
    QTest::newRow("beside the pool") << "mars.png" << true;
    QTest::newRow("in the cache") << "@cache" << true;
    QTest::newRow("absolute inside the pool") << "@/mars.png" << true;
    QTest::newRow("remote") << "https://example.org/mars.png" << false;
    QTest::newRow("ftp") << "ftp://example.org/mars.png" << false;
    QTest::newRow("outside the folder") << "%/outside.png" << false;
    // Stays relative, so from the pool folder it reaches the sibling "outside" folder.
    QTest::newRow("up and out") << "../outside/outside.png" << false;
    QTest::newRow("file URL outside") << "file://%/outside.png" << false;
    QTest::newRow("data") << "data:image/png;base64,@data" << true;
}

// Pictures load from the pool's folder, the picture cache and data: URLs, from nowhere else.
void TestFormatted::pictureSources()
{
    QFETCH(QString, name);
    QFETCH(bool, shown);
    // Three sibling folders, of which only pool and cache are handed to the document; outside
    // stands for any other folder on disk. All three files hold the same red picture, so only
    // where a file lies decides the outcome.
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("pool"));
    QDir(root.path()).mkpath(QStringLiteral("outside"));
    QDir(root.path()).mkpath(QStringLiteral("cache"));
    const QString pool = root.filePath(QStringLiteral("pool"));
    writePng(pool + QStringLiteral("/mars.png"), Qt::red);
    writePng(root.filePath(QStringLiteral("outside/outside.png")), Qt::red);
    writePng(root.filePath(QStringLiteral("cache/abc.png")), Qt::red);
    // Encodes the same red picture into memory for the data: row; the inner scope ends the buffer
    // before png is read.
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(&buffer, "PNG");
    }
    // Order matters: "@cache" and "@data" must be replaced before the lone '@', or their '@' would
    // turn into the pool path and the marks would never match.
    name.replace(QStringLiteral("@cache"), root.filePath(QStringLiteral("cache/abc.png")))
        .replace(QStringLiteral("@data"), QString::fromLatin1(png.toBase64()))
        .replace(u'@', pool)
        .replace(u'%', root.filePath(QStringLiteral("outside")));
    // Pool folder first, cache folder second, as in the pair given in sanitised.
    OpenDocument doc({pool, root.filePath(QStringLiteral("cache"))});
    const QImage image = doc.picture(name);
    // An accepted picture must come back exactly, 3 by 2 and red; a refused one must be neither
    // null nor the original but the placeholder.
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
    // setLinkOpener returns the previous opener, which is put back afterwards so later tests see
    // the usual one.
    const auto previous = FormattedDocument::setLinkOpener([&opened](const QUrl& u) { opened << u; });
    QVERIFY(FormattedDocument::openLink(QUrl(QStringLiteral("https://example.org/orbits"))));
    QVERIFY(FormattedDocument::openLink(QUrl(QStringLiteral("mailto:teacher@example.org"))));
    QVERIFY(!FormattedDocument::openLink(QUrl(QStringLiteral("javascript:alert(1)"))));
    QVERIFY(!FormattedDocument::openLink(QUrl(QStringLiteral("file:///etc/passwd"))));
    FormattedDocument::setLinkOpener(previous);
    // Two opened links show that the refused javascript: and file: links never reached the opener.
    QCOMPARE(opened.size(), 2);
}

// An imported question with a table, code and a picture shows formatted where the question box
// was, at its size; a screen reader still gets the question's text.
void TestFormatted::questionBoxShowsFormattedQuestion()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    // The formatted bank holds two questions; the first is formatted and the second plain.
    f.openPool(Banks + QStringLiteral("/formatted.xml"));
    QCOMPARE(fx.s().QuestionCount, 2);
    fx.start();
    f.nextClick();
    auto* memo = ctl<QPlainTextEdit>(f, "Memo1");
    auto* box = ctl<QTextBrowser>(f, "formattedQuestion");
    QVERIFY(box->isVisibleTo(&f));
    QVERIFY(!memo->isVisibleTo(&f));
    // The formatted box takes the plain box's place, so both keep the same height.
    QCOMPARE(box->height(), memo->height());
    // The hidden plain box still holds the question's text, and the formatted box hands that text
    // on as its accessible description.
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
        // A cursor at a block's start reports a table when that block lies in a table cell.
        table |= QTextCursor(b).currentTable() != nullptr;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat cf = it.fragment().charFormat();
            // Any weight from QFont::Bold upward counts as bold.
            bold |= cf.fontWeight() >= QFont::Bold;
            sub |= cf.verticalAlignment() == QTextCharFormat::AlignSubScript;
            // Code counts as monospace whether the format asks for fixed pitch or names the
            // "monospace" family.
            mono |=
                cf.fontFixedPitch() || cf.fontFamilies().toStringList().contains(QStringLiteral("monospace"));
            if (cf.isImageFormat()) {
                ++images;
                // Each picture is resolved through the document's resources by its name and must
                // be a real loaded picture, not the placeholder.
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

    // A link clicked in the box opens through the link hook.
    QList<QUrl> opened;
    const auto previous = FormattedDocument::setLinkOpener([&opened](const QUrl& u) { opened << u; });
    // Emitting anchorClicked runs the box's own link handling without a mouse; only the https link
    // reaches the hook.
    Q_EMIT box->anchorClicked(QUrl(QStringLiteral("https://example.org/orbits")));
    Q_EMIT box->anchorClicked(QUrl(QStringLiteral("javascript:alert(1)")));
    FormattedDocument::setLinkOpener(previous);
    QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/orbits"))});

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
    // A plain pool never creates the formatted box at all.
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
    // Takes the place of the dialog's exec: it reads the remark browser if present and returns
    // Accepted so remarkClick carries on.
    fx.script.onExec = [&](QDialog& d) {
        if (auto* text = d.findChild<QTextBrowser*>(QStringLiteral("remarkText"))) {
            shown = text->toPlainText();
            // The link is looked for in the HTML because the plain text drops the href.
            link = text->document()->toHtml().contains(QStringLiteral("https://example.org/orbits"));
        }
        return int(QDialog::Accepted);
    };
    f.remarkClick();
    QVERIFY2(shown.contains(QStringLiteral("See the orbits.")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("A: Right: 88 days.")), qPrintable(shown));
    QVERIFY(link);
}

namespace {

// The evaluation of the formatted bank with every answer A ticked.
brimlow::EvaluationSnapshot formattedSnapshot()
{
    auto s = std::make_unique<brimlow::PoolState>();
    brimlow::ResetPool(*s);
    // The loader then starts from an empty pool rather than whatever ResetPool leaves.
    s->QuestionCount = 0;
    // Pictures from the bank are cached under the application's cache location in a "pictures"
    // folder.
    const QString cache =
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/pictures");
    const brimlow::ImportResult r = brimlow::LoadAnyQuestionFile(
        *s, (Banks + QStringLiteral("/formatted.xml")).toStdString(), cache.toStdString());
    brimlow::EvaluationSnapshot snap;
    snap.poolFolder = s->PoolFolder;
    snap.poolTitle = "Formatted";
    snap.questionCount = s->QuestionCount;
    // Questions are numbered from 1 to QuestionCount; each is recorded as answered with Chosen[1]
    // set and judged Right, whatever its key.
    for (int i = 1; i <= s->QuestionCount; ++i) {
        brimlow::QuestionOutcome q;
        q.number = q.poolNumber = i;
        q.question = s->Questions[i];
        q.answer.Answered = 1;
        q.answer.Chosen[1] = 1;
        q.verdict = brimlow::Verdict::Right;
        snap.questions.push_back(q);
    }
    return snap;
}

} // namespace

void TestFormatted::reviewShowsFormatted()
{
    FakeDialogs::Script script;
    // The script has no handlers set, so the review runs with its dialogs faked.
    FakeDialogs dialogs{&script};
    TReview review{dialogs};
    review.setSnapshot(formattedSnapshot());
    QVERIFY(review.showQuestion(1));
    auto* text = review.findChild<QTextBrowser*>(QStringLiteral("reviewFormattedQuestion"));
    QVERIFY(text);
    QVERIFY(text->isVisibleTo(&review));
    QVERIFY(!review.findChild<QPlainTextEdit*>(QStringLiteral("reviewQuestion"))->isVisibleTo(&review));
    // A "font-weight" style in the exported HTML shows the bold text survived.
    QVERIFY(text->document()->toHtml().contains(QStringLiteral("font-weight")));
    // The answer that is only a picture shows it beside its letter.
    auto* pictureAnswer = review.findChild<QLabel*>(QStringLiteral("reviewFormattedAnswer2"));
    QVERIFY(pictureAnswer);
    QVERIFY(pictureAnswer->pixmap().width() >= 4);
    auto* remark = review.findChild<QTextBrowser*>(QStringLiteral("reviewFormattedRemark"));
    QVERIFY(remark && remark->isVisibleTo(&review));
    QVERIFY(remark->toPlainText().contains(QStringLiteral("A: Right: 88 days.")));
    // A plain question afterwards shows as before.
    QVERIFY(review.showQuestion(2));
    // The same browser pointer is checked, so switching to a plain question hides the formatted
    // view rather than rebuilding it.
    QVERIFY(!text->isVisibleTo(&review));
    QVERIFY(review.findChild<QPlainTextEdit*>(QStringLiteral("reviewQuestion"))->isVisibleTo(&review));
}

void TestFormatted::reportShowsFormatted_data()
{
    // One run builds the report for the web, the other for print on a PDF writer.
    QTest::addColumn<bool>("web");
    QTest::newRow("PDF") << false;
    QTest::newRow("HTML") << true;
}

// The report keeps tables, bold text and the pictures inside the text, for print and for the web.
void TestFormatted::reportShowsFormatted()
{
    QFETCH(bool, web);
    const brimlow::EvaluationSnapshot snap = formattedSnapshot();
    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath(QStringLiteral("r.pdf")));
    // A null device selects the web document; the PDF writer selects the print layout.
    const std::unique_ptr<QTextDocument> doc = EvaluationReport(snap).document(web ? nullptr : &pdf);
    const QString text = doc->toPlainText();
    QVERIFY2(text.contains(QStringLiteral("Which planet has the shortest year")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("See the orbits.")), qPrintable(text));
    bool table = false;
    int pictures = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        table |= QTextCursor(b).currentTable() != nullptr;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (!it.fragment().charFormat().isImageFormat())
                continue;
            ++pictures;
            const QString name = it.fragment().charFormat().toImageFormat().name();
            if (web)
                QVERIFY(name.startsWith(QStringLiteral("data:image/png;base64,")));
            else
                QVERIFY(!doc->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>().isNull());
        }
    }
    QVERIFY(table);
    // Exactly two pictures, so the picture answer is not repeated again after the text.
    QCOMPARE(pictures, 2); // in the text, and the answer that is a picture; not once more below
    if (!web) {
        QString error;
        // Writing the PDF must also succeed; on failure the error text is filled in and printed.
        QVERIFY2(
            EvaluationReport(snap).write(dir.filePath(QStringLiteral("r.pdf")), ReportFormat::Pdf, &error),
            qPrintable(error));
    }
}

// Builds the application object and runs every test slot; the moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestFormatted)
#include "tst_formatted.moc"
