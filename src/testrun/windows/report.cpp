// SPDX-License-Identifier: MIT
#include "testrun/windows/report.h"

#include <filesystem>

#include "pool/picturepath.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QScreen>
#include <QStandardPaths>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextImageFormat>
#include <QTextLength>
#include <QTextTable>
#include <QTextTableFormat>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <utility>

#include "files/savefile.h"
#include "pictures/pngunit.h"
#include "pool/questiontext.h"
#include "testrun/certaintytext.h"
#include "widgets/dialogs.h"
#include "widgets/formatteddocument.h"

using brimlow::EvaluationSnapshot;
using brimlow::QuestionOutcome;
using brimlow::Verdict;

namespace {

constexpr int PdfResolution = 300; // dots per inch of the PDF's layout
// Other sizes derive from this: titles 16 pt, headings 12 pt, the footer 8 pt.
constexpr qreal BodyPointSize = 10;
constexpr qreal PicturePixelsPerUnit = 2; // stored picture pixels per shown pixel, for print

QString fromStd(const std::string& s)
{
    return QString::fromStdString(s);
}

// Lines of a text the pool stores with CR LF, without a trailing empty line.
QStringList textLines(const std::string& text)
{
    // Trailing empty lines are dropped while inner blank lines stay; a text ending in a line break
    // gives no empty last entry.
    QStringList lines = toDisplayText(fromStd(text)).split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

QString joinLines(const QStringList& lines)
{
    // A Unicode line separator breaks the line inside the same block, so all lines of one text
    // share one paragraph and its single top margin.
    return lines.join(QChar(QChar::LineSeparator));
}

// Image sizes in a text document are in screen pixels, which it scales to a device by the ratio of
// the device's resolution to the screen's (Qt's default resolution).
int documentPixelsPerInch()
{
    // An application forced to 96 dpi lays out at 96; without any screen the fallback is 100.
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return 96;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return qRound(screen->logicalDotsPerInchY());
    return 100;
}

// A4, or Letter where the locale measures in inches; 15 mm margins.
QPageLayout defaultPageLayout()
{
    const QPageSize size(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                    : QPageSize::A4);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

QFont bodyFont()
{
    QFont font = QGuiApplication::font();
    font.setPointSizeF(BodyPointSize);
    // Latin text is laid out without the shaper, which is most of the time a long report takes;
    // scripts that need shaping still get it.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QFont footerFont()
{
    QFont font = bodyFont();
    font.setPointSizeF(BodyPointSize * 0.8);
    return font;
}

// Room at the foot of each page for the page number.
qreal footerHeight(QPaintDevice& device)
{
    // Two footer lines tall: the footer text is drawn at the bottom of this strip, leaving a
    // line's gap above it.
    return QFontMetricsF(footerFont(), &device).height() * 2;
}

struct Picture {
    QImage pixels; // scaled down; null when the picture could not be read
    QSizeF shown;  // size on the page in the document's pixels
};

// Decodes the picture at `path` and scales it to fit `box` (document pixels), never up. Only this
// picture is held decoded, and only until it is scaled.
Picture readPicture(const QString& path, const QSizeF& box)
{
    Picture out;
    const QFileInfo info(path);
    // Only a regular file is read: a named pipe or a device would block or never end.
    if (!info.isFile())
        return out;
    // Returns the pixel size to store and sets out.shown: the size on the page, floored and at
    // least 1x1, times two, but never more than the source. Source 1600x1200 in a 400x400 box
    // shows 400x300 and stores 800x600; a 300x200 source shows 300x200 and stores 300x200, since
    // 600x400 is bounded by the source.
    const auto fit = [&](QSize source) {
        QSizeF shown = source;
        if (shown.width() > box.width() || shown.height() > box.height())
            shown = shown.scaled(box, Qt::KeepAspectRatio);
        out.shown = QSizeF(std::max<qreal>(1, std::floor(shown.width())),
                           std::max<qreal>(1, std::floor(shown.height())));
        return (out.shown * PicturePixelsPerUnit).toSize().boundedTo(source).expandedTo(QSize(1, 1));
    };

    // PNG files go through the program's own decoder; every other format through QImageReader.
    if (info.suffix().toUpper() == QLatin1String("PNG")) {
        brimlow::RgbImage bitmap;
        const QByteArray local = QFile::encodeName(path);
        // A failed decode or an empty bitmap leaves out with a null image, which the caller shows
        // as unreadable.
        if (!brimlow::LoadPng(std::string(local.constData(), static_cast<std::size_t>(local.size())), bitmap)
                 .ok ||
            bitmap.width <= 0 || bitmap.height <= 0)
            return out;
        // This QImage constructor uses the decoded buffer without copying it, with the bitmap's
        // own stride per row.
        const QImage full(bitmap.pixels.data(), bitmap.width, bitmap.height, bitmap.stride,
                          QImage::Format_RGB888);
        const QSize target = fit(full.size());
        // A copy either way: the decoded buffer goes when this function returns.
        out.pixels = target == full.size()
                         ? full.copy()
                         : full.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return out;
    }

    // When the header gives a size, the reader is told the target before reading, so formats that
    // can scale while decoding need not hold the full image.
    QImageReader reader(path);
    const QSize source = reader.size();
    if (source.isValid()) {
        const QSize target = fit(source);
        if (target != source)
            reader.setScaledSize(target);
    }
    QImage image = reader.read();
    // Returns an empty Picture, dropping any shown size fit set from the header.
    if (image.isNull())
        return {};
    // Without a size from the header, the full image is decoded first and scaled afterwards.
    if (!source.isValid()) {
        const QSize target = fit(image.size());
        if (target != image.size())
            image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    out.pixels = std::move(image);
    return out;
}

QByteArray encodePng(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString durationText(std::int64_t ms)
{
    // Whole seconds only: 3,725,000 ms gives 3725 s, shown as "1 h 2 min 5 s"; 125,000 ms gives "2
    // min 5 s".
    const std::int64_t seconds = ms / 1000;
    const auto h = static_cast<int>(seconds / 3600);
    const auto m = static_cast<int>(seconds / 60 % 60);
    const auto sec = static_cast<int>(seconds % 60);
    if (h > 0)
        return EvaluationReport::tr("%1 h %2 min %3 s").arg(h).arg(m).arg(sec);
    return EvaluationReport::tr("%1 min %2 s").arg(m).arg(sec);
}

QString onOff(bool on)
{
    return on ? EvaluationReport::tr("on") : EvaluationReport::tr("off");
}

// Writes the report into a text document through a cursor: one block per part of a question keeps
// the layout quick for 500 questions.
class ReportBuilder {
public:
    // The cursor starts at the beginning of the empty document; every format is set once here and
    // plain stays the default format.
    ReportBuilder(QTextDocument& document, const EvaluationSnapshot& snapshot, QSizeF pictureBox, bool forWeb)
        : doc(document), s(snapshot), box(pictureBox), web(forWeb), c(&document)
    {
        small.setForeground(QColor(0x5f, 0x63, 0x68));
        title.setFontWeight(QFont::Bold);
        title.setFontPointSize(BodyPointSize * 1.6);
        heading.setFontWeight(QFont::Bold);
        heading.setFontPointSize(BodyPointSize * 1.2);
        bold.setFontWeight(QFont::Bold);
        right.setFontWeight(QFont::Bold);
        right.setForeground(EvaluationReport::rightColor());
        flag.setFontWeight(QFont::Bold);
        flag.setForeground(QColor(0xb3, 0x5c, 0x00));
        italic.setFontItalic(true);
    }

    void build()
    {
        header();
        for (const QuestionOutcome& q : s.questions)
            question(q);
    }

private:
    // The first call formats the document's existing empty block instead of inserting one, so the
    // report does not open with an empty paragraph.
    void block(const QTextCharFormat& format = {}, qreal topMargin = 0)
    {
        QTextBlockFormat b;
        b.setTopMargin(topMargin);
        if (first) {
            c.setBlockFormat(b);
            c.setBlockCharFormat(format);
            first = false;
        } else {
            c.insertBlock(b, format);
        }
        c.setCharFormat(format);
    }
    // The ruler is its own block carrying a full-width rule; the next block() call goes after it,
    // so the ruler block holds no text.
    void ruler()
    {
        QTextBlockFormat b;
        b.setTopMargin(8);
        b.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                      QTextLength(QTextLength::PercentageLength, 100));
        c.insertBlock(b, plain);
    }
    void text(const QString& t, const QTextCharFormat& format) { c.insertText(t, format); }
    void text(const QString& t) { c.insertText(t, plain); }
    void newLine() { c.insertText(QString(QChar(QChar::LineSeparator)), plain); }
    // Facts of one group share a block, split by line separators; header resets firstFact before
    // the second group so it starts without a leading break.
    void fact(const QString& label, const QString& value)
    {
        if (!firstFact)
            newLine();
        firstFact = false;
        text(label + QLatin1Char(' '), bold);
        text(value);
    }

    void header()
    {
        block(small);
        text(EvaluationReport::programName(), small);
        const QString poolTitle = fromStd(s.poolTitle);
        block(title, 6);
        text(s.kind == brimlow::PoolKind::Retake ? EvaluationReport::tr("Retake of %1").arg(poolTitle)
                                                 : poolTitle,
             title);

        block({}, 6);
        const QLocale locale;
        fact(EvaluationReport::tr("Pool file:"), QFileInfo(fromStd(s.poolPath)).fileName());
        fact(EvaluationReport::tr("Pool:"), poolTitle);
        QString when = EvaluationReport::tr("not known");
        // A time of 0 or less means unknown.
        if (s.evaluatedAtMs > 0) {
            const QDateTime at = QDateTime::fromMSecsSinceEpoch(s.evaluatedAtMs);
            when = locale.toString(at.date(), QLocale::LongFormat) + QStringLiteral(", ") +
                   locale.toString(at.time(), QLocale::ShortFormat);
        }
        fact(EvaluationReport::tr("Evaluated:"), when);
        // The duration is shown only when both times are known and the evaluation does not come
        // before the start.
        fact(EvaluationReport::tr("Time taken:"), s.startedAtMs > 0 && s.evaluatedAtMs >= s.startedAtMs
                                                      ? durationText(s.evaluatedAtMs - s.startedAtMs)
                                                      : EvaluationReport::tr("not known"));
        fact(EvaluationReport::tr("Time limit:"), s.limitMinutes > 0
                                                      ? EvaluationReport::tr("%1 min").arg(s.limitMinutes)
                                                      : EvaluationReport::tr("none"));
        fact(EvaluationReport::tr("Testing mode:"), onOff(s.testingMode));
        fact(EvaluationReport::tr("Random order:"), onOff(s.randomOrder));
        fact(EvaluationReport::tr("Intermediate result:"), onOff(s.showInterim));

        block({}, 6);
        firstFact = true;
        // The result text becomes one line: its lines joined by spaces, then runs of white space
        // squeezed to one.
        fact(EvaluationReport::tr("Result:"), textLines(s.resultText).join(QLatin1Char(' ')).simplified());
        fact(EvaluationReport::tr("Right answers:"),
             EvaluationReport::tr("%1 of %2").arg(s.right).arg(s.questionCount));
        if (s.certaintyAsked)
            calibration();
    }

    // Ours: the certainty-based score and how well the certainty matched the answers.
    void calibration()
    {
        const brimlow::CertaintyScore score = CertaintyTexts::scoreOf(s);
        block({}, 6);
        text(CertaintyTexts::scoreLine(score), bold);
        block({}, 4);
        QTextTableFormat format;
        format.setCellPadding(3);
        format.setCellSpacing(0);
        format.setBorder(0.5);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setHeaderRowCount(1);
        // One header row and one row for each of the three certainty levels; as a header row, the
        // first row is repeated where the table runs onto a new page.
        QTextTable* table = c.insertTable(4, 4, format);
        const QStringList head = {EvaluationReport::tr("Certainty"), EvaluationReport::tr("Right"),
                                  EvaluationReport::tr("Pays best"), EvaluationReport::tr("Calibration")};
        for (int col = 0; col < head.size(); ++col)
            table->cellAt(0, col).firstCursorPosition().insertText(head[col], bold);
        int row = 1;
        for (const brimlow::Certainty level :
             {brimlow::Certainty::NotSure, brimlow::Certainty::FairlySure, brimlow::Certainty::Sure}) {
            const QStringList cells = {
                CertaintyTexts::levelName(level), CertaintyTexts::accuracyText(score.at(level)),
                CertaintyTexts::rangeText(level), CertaintyTexts::calibrationText(level, score.at(level))};
            for (int col = 0; col < cells.size(); ++col)
                table->cellAt(row, col).firstCursorPosition().insertText(cells[col], plain);
            ++row;
        }
        // Moves past the table to the document's end, so the next block() goes after the table
        // rather than into its last cell.
        c.movePosition(QTextCursor::End);
    }

    void question(const QuestionOutcome& q)
    {
        ruler();
        block(heading, 4);
        text(EvaluationReport::tr("Question %1 of %2").arg(q.number).arg(s.questionCount), heading);
        // In a retake the question's number in the whole pool is added only when it differs from
        // its number in this run.
        if (s.kind == brimlow::PoolKind::Retake && q.poolNumber != q.number)
            text(EvaluationReport::tr(" (question %1 of the whole pool)").arg(q.poolNumber), plain);
        if (q.flagged)
            text(QStringLiteral("   \u2691 ") + EvaluationReport::tr("Flagged"), flag);

        const brimlow::QuestionParts parts = brimlow::SplitQuestion(q.question);
        // f is null for a plain question; even when set, its text is used only where it reports
        // itself formatted.
        const brimlow::FormattedQuestion* f = q.question.Formatted.get();
        block({}, 4);
        if (f && f->text.formatted()) {
            FormattedDocument part(PictureSources::forPool(s.poolFolder));
            part.setFormattedText(f->text);
            insert(part);
        } else {
            QStringList lines;
            for (const std::string& l : parts.questionLines)
                lines << fromStd(l);
            text(joinLines(lines));
        }

        if (!parts.answerLines.empty()) {
            block({}, 4);
            for (std::size_t i = 0; i < parts.answerLines.size(); ++i) {
                // j is the answer's number from 1, as Chosen and Right are indexed; answers beyond
                // MaxAnswerMarks get no box and are never marked right.
                const int j = static_cast<int>(i) + 1;
                if (i > 0)
                    newLine();
                const bool markable = j <= brimlow::MaxAnswerMarks;
                const bool ticked = markable && q.answer.Chosen[j] != 0;
                // In testing mode no answer is marked right, so the report gives away no
                // solutions.
                const bool isRight = !s.testingMode && markable && q.question.Right[j] != 0;
                // Ballot boxes: ticked or not, as the learner left them.
                if (markable)
                    text(ticked ? QStringLiteral("\u2612 ") : QStringLiteral("\u2610 "));
                const QString content = fromStd(brimlow::AnswerContent(parts.answerLines[i]));
                if (f && i < f->answers.size() && f->answers[i].formatted()) {
                    // The letter as written, then the answer as formatted.
                    text(content.left(i < 26 ? 3 : 0), isRight ? right : plain);
                    FormattedDocument part(PictureSources::forPool(s.poolFolder));
                    part.setFormattedText(f->answers[i]);
                    insert(part);
                    if (isRight)
                        text(QStringLiteral("   \u2714 ") + EvaluationReport::rightAnswerText(), right);
                } else if (isRight) {
                    text(content, right);
                    text(QStringLiteral("   \u2714 ") + EvaluationReport::rightAnswerText(), right);
                } else {
                    text(content);
                }
            }
        }

        block({}, 4);
        text(EvaluationReport::tr("Verdict:") + QLatin1Char(' '), bold);
        QTextCharFormat verdict = bold;
        verdict.setForeground(EvaluationReport::verdictColor(q.verdict));
        text(EvaluationReport::verdictText(q.verdict), verdict);
        // The certainty and its mark follow the verdict on the same line only when certainty was
        // asked.
        if (s.certaintyAsked) {
            text(QStringLiteral("   ") + EvaluationReport::tr("Certainty:") + QLatin1Char(' '), bold);
            text(EvaluationReport::tr("%1, mark %2")
                     .arg(CertaintyTexts::levelName(q.certainty),
                          CertaintyTexts::markText(CertaintyTexts::markOf(q))));
        }

        // Remarks are left out in testing mode, like the right answers.
        if (!s.testingMode && !q.question.Remark.empty()) {
            block({}, 4);
            text(EvaluationReport::tr("Remark:") + QLatin1Char(' '), bold);
            // A question with formatting has its remark built by FormattedDocument from the whole
            // question; otherwise the plain remark lines are joined.
            if (f) {
                FormattedDocument part(PictureSources::forPool(s.poolFolder));
                part.setRemark(q.question);
                insert(part);
            } else {
                text(joinLines(textLines(q.question.Remark)));
            }
        }

        // A formatted text shows its pictures where it places them.
        if (!q.question.Picture.empty() && !(f && f->text.formatted()))
            picture(q);
    }

    // A formatted text at the cursor, its pictures carried into the report: in a web page inside
    // it, for print as resources of the report.
    void insert(FormattedDocument& part)
    {
        // The part takes the report's font, so its unstyled text matches the body around it.
        part.setDefaultFont(doc.defaultFont());
        // Called for each picture in the part, returning the name the image is then shown by: for
        // the web an inline data URL; for print a resource named formatted:N, counted over the
        // whole report so no two names collide.
        part.embedPictures([this](const QImage& shown) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            shown.save(&buffer, "PNG");
            if (web)
                return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
            const QString url = QStringLiteral("formatted:%1").arg(++formattedPictures);
            doc.addResource(QTextDocument::ImageResource, QUrl(url), shown);
            return url;
        });
        // The fragment copies the part's content, so the part can go when the caller's scope ends.
        c.insertFragment(QTextDocumentFragment(&part));
    }

    void picture(const QuestionOutcome& q)
    {
        block({}, 4);
        const QString name = fromStd(q.question.Picture);
        // readPicture fits the picture into a quarter of the page; a failed read gives a null
        // image and the note below.
        Picture pic = readPicture(reportPicturePath(s.poolFolder, q.question.Picture), box);
        if (pic.pixels.isNull()) {
            text(EvaluationReport::tr("picture could not be read"), italic);
            text(QStringLiteral(" (") + name + QLatin1Char(')'), small);
            return;
        }
        // Kept compressed until the page is painted.
        const QByteArray png = encodePng(pic.pixels);
        pic.pixels = QImage();
        QTextImageFormat image;
        if (web) {
            image.setName(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()));
        } else {
            // Named by the question's number, so each question's picture is a separate resource.
            const QString url = QStringLiteral("picture:%1").arg(q.number);
            doc.addResource(QTextDocument::ImageResource, QUrl(url), png);
            image.setName(url);
        }
        // Width and height in document pixels; when painted the layout scales them to the device.
        image.setWidth(pic.shown.width());
        image.setHeight(pic.shown.height());
        image.setToolTip(name);
        c.insertImage(image);
    }

    QTextDocument& doc;
    const EvaluationSnapshot& s;
    QSizeF box;
    bool web;
    QTextCursor c;
    bool first = true;
    bool firstFact = true;
    int formattedPictures = 0;
    QTextCharFormat plain, small, title, heading, bold, right, flag, italic;
};

QString reportTitle(const EvaluationSnapshot& s)
{
    return EvaluationReport::tr("Evaluation of %1").arg(fromStd(s.poolTitle));
}

// The document as a web page. Qt 6.4 writes the document's title into <title> as it is, so a pool
// title could end the element and add a script: the title goes in escaped by us instead. Every
// other text went in as text, which the document escapes itself.
QString webPage(QTextDocument& doc)
{
    // The title is blanked while toHtml runs, so it writes no <title> of its own, and is restored
    // afterwards for the caller.
    const QString title = doc.metaInformation(QTextDocument::DocumentTitle);
    doc.setMetaInformation(QTextDocument::DocumentTitle, QString());
    QString html = doc.toHtml();
    doc.setMetaInformation(QTextDocument::DocumentTitle, title);
    const QLatin1String head("<head>");
    const qsizetype at = html.indexOf(head);
    // A page with no <head> is returned without any title.
    if (at >= 0)
        html.insert(at + head.size(),
                    QStringLiteral("<title>") + title.toHtmlEscaped() + QStringLiteral("</title>"));
    return html;
}

} // namespace

// The pool's resolver is tried first; otherwise an absolute name, or any name when there is no
// pool folder, is returned as written, and a relative one is joined to the pool folder.
QString reportPicturePath(const std::string& poolFolder, const std::string& picture)
{
    // Names written on Windows are found as the picture window finds them.
    const std::filesystem::path found = brimlow::ResolvePicturePath(poolFolder, picture);
    if (!found.empty())
        return QFile::decodeName(found.string().c_str());
    const QString name = fromStd(picture);
    if (poolFolder.empty() || !QFileInfo(name).isRelative())
        return name;
    return QDir(fromStd(poolFolder)).filePath(name);
}

QStringList EvaluationReport::fileFilters()
{
    return {tr("PDF document (*.pdf)"), tr("Web page (*.html *.htm)")};
}

QString EvaluationReport::programName()
{
    return QStringLiteral("BRIMLOW Version ") + QStringLiteral(BRIMLOW_VERSION) + QStringLiteral(" beta");
}

// NotAnswered, and any value outside the three cases, give "Not answered"; verdictColor falls back
// the same way.
QString EvaluationReport::verdictText(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Right:
        return tr("Right");
    case Verdict::Wrong:
        return tr("Wrong");
    case Verdict::NotAnswered:
        break;
    }
    return tr("Not answered");
}

QColor EvaluationReport::verdictColor(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Right:
        return rightColor();
    case Verdict::Wrong:
        return {0xc6, 0x28, 0x28};
    case Verdict::NotAnswered:
        break;
    }
    return {0x5f, 0x63, 0x68};
}

QColor EvaluationReport::rightColor()
{
    return {0x1a, 0x7f, 0x37};
}

QString EvaluationReport::rightAnswerText()
{
    return tr("right answer");
}

// Builds the whole report into a new document; with a device it is paged for that device, without
// one it is laid out for a web page.
std::unique_ptr<QTextDocument> EvaluationReport::document(QPagedPaintDevice* device) const
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(bodyFont());
    doc->setMetaInformation(QTextDocument::DocumentTitle, reportTitle(s));
    // A quarter of the page at most: half its width and half its height.
    QSizeF page;
    QSizeF pictureBox;
    if (device != nullptr) {
        page = QSizeF(device->width(), device->height() - footerHeight(*device));
        // Half the printable page each way, turned from device pixels into document pixels; on a
        // 300 dpi writer with a 96 dpi screen the factor is 0.32.
        pictureBox = page / 2 * (qreal(documentPixelsPerInch()) / device->logicalDpiY());
    } else {
        // Without a device the box comes from the default page in points, times 96/72 for CSS
        // pixels, halved: on A4 a 180 by 267 mm area gives about 340 by 505 pixels.
        pictureBox = defaultPageLayout().paintRect(QPageLayout::Point).size() * (96.0 / 72.0) / 2;
    }
    // The web form is chosen exactly when there is no device, so pictures become data URLs.
    ReportBuilder(*doc, s, pictureBox, device == nullptr).build();
    // Laid out for the device only now: a layout in place while the text goes in would be redone
    // at every insertion.
    if (device != nullptr) {
        doc->documentLayout()->setPaintDevice(device);
        doc->setDocumentMargin(0); // the device keeps the page margins
        doc->setPageSize(page);
    }
    return doc;
}

// Paints pages firstPage to lastPage, counted from 1, and returns how many were painted, or 0 when
// the painter or a new page fails.
int EvaluationReport::paint(QPagedPaintDevice& device, int firstPage, int lastPage) const
{
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    const std::unique_ptr<QTextDocument> doc = document(&device);
    const QSizeF page = doc->pageSize();
    const int pages = doc->pageCount();
    // A first page beyond the end is clamped to the last; a last page below 1 means to the end.
    // With 5 pages, first 7 and last 0 give page 5 alone.
    firstPage = std::clamp(firstPage, 1, pages);
    lastPage = lastPage < 1 ? pages : std::clamp(lastPage, firstPage, pages);
    // The footer strip lies below the text area of each page, in the room footerHeight kept free.
    const QRectF foot(0, page.height(), page.width(), device.height() - page.height());
    QAbstractTextDocumentLayout::PaintContext context;
    // Printed on white whatever the desktop's colours are.
    context.palette.setColor(QPalette::Text, Qt::black);
    for (int i = firstPage - 1; i < lastPage; ++i) {
        // A new page is started before each page except the first one painted.
        if (i > firstPage - 1 && !device.newPage())
            return 0;
        painter.save();
        const QRectF view(0, i * page.height(), page.width(), page.height());
        // Shifts the document up, so the page being painted lands at the device's top.
        painter.translate(0, -view.top());
        // One device pixel short of the next page, so a picture that starts there does not show
        // its first row at the foot of this one.
        painter.setClipRect(view.adjusted(0, 0, 0, -1));
        // The context clip is in document coordinates, so the layout draws only what lies on this
        // page.
        context.clip = view;
        doc->documentLayout()->draw(&painter, context);
        painter.restore();

        painter.setFont(footerFont());
        painter.setPen(QColor(0x5f, 0x63, 0x68));
        painter.drawText(foot, Qt::AlignLeft | Qt::AlignBottom, fromStd(s.poolTitle));
        // Page numbers count the whole document, even when only a range is painted.
        painter.drawText(foot, Qt::AlignRight | Qt::AlignBottom, tr("Page %1 of %2").arg(i + 1).arg(pages));
    }
    return painter.end() ? lastPage - firstPage + 1 : 0;
}

bool EvaluationReport::write(const QString& path, ReportFormat format, QString* error, int* pages) const
{
    const auto fail = [&](const QString& reason) {
        if (error != nullptr)
            *error = reason;
        return false;
    };
    QByteArray bytes;
    // An HTML report counts as one page.
    int made = 1;
    if (format == ReportFormat::Html) {
        bytes = webPage(*document()).toUtf8();
    } else {
        // Room for a usual report at once, instead of growing it a few bytes at a time.
        bytes.reserve(64 * 1024 + 4096 * static_cast<qsizetype>(s.questions.size()));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The PDF is written into memory; the file on disk is touched only by the atomic save
        // below.
        QPdfWriter writer(&buffer);
        writer.setPageLayout(defaultPageLayout());
        writer.setResolution(PdfResolution);
        writer.setTitle(reportTitle(s));
        writer.setCreator(programName());
        made = paint(writer);
        if (made == 0)
            return fail(tr("The PDF could not be made."));
    }
    // The file at `path` is replaced only when every byte is on the disk.
    if (!brimlow::saveFileAtomically(path, bytes, error))
        return false;
    if (pages != nullptr)
        *pages = made;
    return true;
}

// Returns false when the user cancels the dialog or the report fails to save; a failure is also
// shown in an error box.
bool saveReport(QWidget* parent, Dialogs& dialogs, const EvaluationSnapshot& snapshot)
{
    const QStringList filters = EvaluationReport::fileFilters();
    QString filter = filters.constFirst();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The suggested file is the pool file's base name with .pdf, in the user's documents folder.
    const QString start = QDir(folder).filePath(QFileInfo(fromStd(snapshot.poolPath)).completeBaseName() +
                                                QStringLiteral(".pdf"));
    QString path = dialogs.saveFileName(parent, EvaluationReport::tr("Save report"), start, filters, &filter);
    if (path.isEmpty())
        return false;

    // The filter decides; a filter the dialog reports in its own words falls back on the suffix.
    const QString suffix = QFileInfo(path).suffix().toLower();
    ReportFormat format = ReportFormat::Pdf;
    // The second filter means HTML; a filter text not in the list falls back on an .html or .htm
    // suffix; anything else gives PDF.
    if (filter == filters.at(1) ||
        (!filters.contains(filter) && (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))))
        format = ReportFormat::Html;
    // A suffix is added only when none was typed, so a name such as report.txt is kept and written
    // in the chosen format.
    if (suffix.isEmpty())
        path += format == ReportFormat::Pdf ? QStringLiteral(".pdf") : QStringLiteral(".html");

    QString error;
    if (!EvaluationReport(snapshot).write(path, format, &error)) {
        dialogs.errorBox(parent, EvaluationReport::tr("The report could not be saved as %1:\n%2")
                                     .arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    return true;
}

brimlow::PrintJob reportPrintJob(const EvaluationSnapshot& snapshot)
{
    brimlow::PrintJob job;
    job.docName = reportTitle(snapshot);
    job.creator = EvaluationReport::programName();
    job.layout = defaultPageLayout();
    // The snapshot is captured by reference, so the job must not be painted after the snapshot is
    // gone.
    job.paint = [&snapshot](QPagedPaintDevice& device, int first, int last) {
        return EvaluationReport(snapshot).paint(device, first, last);
    };
    job.failure = [](const QString& printer) {
        return EvaluationReport::tr("The report could not be printed on %1.").arg(printer);
    };
    return job;
}

bool printReport(QWidget* parent, Dialogs& dialogs, const EvaluationSnapshot& snapshot)
{
    return brimlow::printDocument(parent, dialogs, reportPrintJob(snapshot));
}
