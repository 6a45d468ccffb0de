// SPDX-License-Identifier: MIT
#include "history/classreport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>

#include "files/savefile.h"

namespace brimlow {

using namespace classstats;

namespace {

// Gives these free functions a tr() under the context "TClassReport", so their texts are
// translated alongside the window's own and the reader's reasons marked below with
// QT_TRANSLATE_NOOP.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(TClassReport)
};

// Result files are small; anything much larger is no result file, and is not read whole.
constexpr qint64 LargestResultFile = 256 * 1024 * 1024;

// The reader's reasons, which are English in the core.
const char* const ReaderReasons[] = {
    QT_TRANSLATE_NOOP("TClassReport", "not valid JSON"),
    QT_TRANSLATE_NOOP("TClassReport", "not a list of attempts"),
    QT_TRANSLATE_NOOP("TClassReport", "an attempt lacks its time of evaluation"),
    QT_TRANSLATE_NOOP("TClassReport", "an attempt's answers are not a list"),
    QT_TRANSLATE_NOOP("TClassReport", "an answer lacks its question's identity"),
    QT_TRANSLATE_NOOP("TClassReport", "an answer has no verdict"),
    QT_TRANSLATE_NOOP("TClassReport", "an answer's letters are not A to Z"),
};

// Reads the bytes of the std::string as UTF-8.
QString fromStd(const std::string& s)
{
    return QString::fromStdString(s);
}

// Formats in the user's locale with a fixed count of decimals, so 0.4567 shows as "0.46" in
// English and "0,46" in German.
QString number(double v, int decimals = 2)
{
    return QLocale().toString(v, 'f', decimals);
}

// One decimal, then a no-break space before the sign so that a line break never parts number and
// "%": 72.26 gives "72.3 %".
QString percent(double v)
{
    return QStringLiteral("%1\u00a0%").arg(number(v, 1));
}

// Every text placed into the page goes through this, so a question or title holding "<" or "&"
// shows as written instead of becoming markup.
QString esc(const QString& s)
{
    return s.toHtmlEscaped();
}

// The question's first line that is not blank, trimmed: "\n  What is 2+2?\nA) 3" gives "What is
// 2+2?". Text made only of blank lines gives an empty string.
QString firstLine(const std::string& text)
{
    const QString t = fromStd(text);
    for (const QString& line : t.split(u'\n')) {
        if (!line.trimmed().isEmpty())
            return line.trimmed();
    }
    return {};
}

// The title of the version marked main. Without one it falls back to the first version's title,
// and to an empty string when there are no versions.
QString poolTitle(const ClassFigures& f)
{
    for (const PoolVersion& v : f.versions) {
        if (v.main)
            return fromStd(v.title);
    }
    return f.versions.empty() ? QString() : fromStd(f.versions.front().title);
}

// The switch names every enumerator; the trailing return only covers a value outside the enum.
QString pickText(Pick pick)
{
    switch (pick) {
    case Pick::First:
        return Texts::tr("the first test of each learner");
    case Pick::Best:
        return Texts::tr("the best test of each learner");
    case Pick::Last:
        return Texts::tr("the last test of each learner");
    }
    return {};
}

// Band i covers 10·i to 10·i+9, so i = 3 gives "30–39". The last band reaches 100 so that a full
// score has a band.
QString bandLabel(std::size_t i)
{
    return i == 9 ? QStringLiteral("90–100") : QStringLiteral("%1–%2").arg(10 * i).arg(10 * i + 9);
}

} // namespace

// Each path ends up either in `files` or in `skipped`, in the order given. Nothing stops at a bad
// file.
ReadResults readResultFiles(const QStringList& paths)
{
    ReadResults out;
    for (const QString& path : paths) {
        // Only the file name, without its folder, is used in reasons and handed to the parser.
        const std::string name = QFileInfo(path).fileName().toStdString();
        QFile file(path);
        QString why;
        QByteArray bytes;
        // The checks run in this order and the first that fails gives the reason. The size is
        // checked before reading, so an oversized file is never loaded into memory; bytes stay
        // empty unless every check passed.
        if (!QFileInfo(path).isFile())
            why = Texts::tr("no such file");
        else if (QFileInfo(path).size() > LargestResultFile)
            why = Texts::tr("too large for a result file");
        else if (!file.open(QIODevice::ReadOnly))
            why = file.errorString();
        else
            bytes = file.readAll();
        // The parser runs only when reading gave no reason.
        if (why.isEmpty()) {
            ParsedFile parsed =
                parseResultFile(std::string_view(bytes.constData(), std::size_t(bytes.size())), name);
            if (parsed.file) {
                out.files.push_back(std::move(*parsed.file));
                // A parsed file skips the entry in `skipped` below.
                continue;
            }
            // The parser's English reason is looked up in the translations. A reason without a
            // translation comes back from tr() unchanged.
            why = Texts::tr(parsed.error.c_str());
        }
        // Every failure, whether from reading or from parsing, is recorded as Damaged, with its
        // reason in the user's language.
        out.skipped.push_back({name, SkippedFile::Why::Damaged, why.toStdString()});
    }
    return out;
}

// The files skipped while reading are moved into the figures, so the report can list them among
// its notes.
ClassFigures classFigures(const QStringList& paths, Pick pick)
{
    ReadResults read = readResultFiles(paths);
    return computeClassFigures(read.files, pick, std::move(read.skipped));
}

// One sentence per reason. `detail` carries the reader's reason for Damaged and the tests'
// description for OtherPool. The trailing return covers only a value outside the enum.
QString skippedText(const SkippedFile& s)
{
    const QString file = fromStd(s.file);
    switch (s.why) {
    case SkippedFile::Why::Damaged:
        return Texts::tr("%1 is damaged and was skipped: %2.").arg(file, fromStd(s.detail));
    case SkippedFile::Why::NoAnswers:
        return Texts::tr("%1 was skipped: its tests carry no answers per question (it was written by an "
                         "older version).")
            .arg(file);
    case SkippedFile::Why::NoTest:
        return Texts::tr("%1 was skipped: it holds no test of the whole pool.").arg(file);
    case SkippedFile::Why::OtherPool:
        return Texts::tr("%1 was skipped: its tests (%2) share no question with this pool.")
            .arg(file, fromStd(s.detail));
    }
    return file;
}

// None gives an empty string, because an alpha that exists needs no explanation.
QString alphaMissingText(AlphaMissing missing)
{
    switch (missing) {
    case AlphaMissing::None:
        return {};
    case AlphaMissing::FewLearners:
        return Texts::tr("not defined: it needs at least two learners");
    case AlphaMissing::FewQuestions:
        return Texts::tr("not defined: it needs at least two questions that every learner was asked");
    case AlphaMissing::NoVariance:
        return Texts::tr("not defined: every learner has the same score");
    }
    return {};
}

// Full sentences for the list of questions to check. The thresholds are printed from the same
// constants that set the flags, so a fraction such as 0.25 shows as "25". Each wrong answer whose
// key is in doubt gets its own entry.
QStringList flagTexts(const QuestionFigures& q)
{
    QStringList out;
    if (q.tooHard)
        out << Texts::tr("too hard: facility below %1 %").arg(int(HardFacility * 100));
    if (q.tooEasy)
        out << Texts::tr("too easy: facility above %1 %").arg(int(EasyFacility * 100));
    if (q.lowDiscrimination)
        out << Texts::tr("discriminates poorly: below %1").arg(number(LowDiscrimination));
    for (const ChoiceCount& c : q.choices) {
        if (c.checkKey)
            out << Texts::tr("check the key: the wrong answer %1 was chosen more often by the upper group "
                             "than by the lower one")
                       .arg(QChar::fromLatin1(c.letter));
    }
    return out;
}

// The terse form for the table's Flags column. All the letters whose key is in doubt are gathered
// into one entry, such as "check the key (BD)".
static QStringList shortFlagTexts(const QuestionFigures& q)
{
    QStringList out;
    if (q.tooHard)
        out << Texts::tr("too hard");
    if (q.tooEasy)
        out << Texts::tr("too easy");
    if (q.lowDiscrimination)
        out << Texts::tr("low discrimination");
    QString keys;
    for (const ChoiceCount& c : q.choices) {
        if (c.checkKey)
            keys += QChar::fromLatin1(c.letter);
    }
    if (!keys.isEmpty())
        out << Texts::tr("check the key (%1)").arg(keys);
    return out;
}

// For the default width of 900 the picture is 360 high, with 18-pixel text and margins of 75 left,
// 22 right, 36 top and 60 bottom, which leaves a plot 803 wide.
QImage classHistogramImage(const ClassFigures& f, int width)
{
    const int height = width * 2 / 5;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = p.font();
    font.setPixelSize(std::max(10, width / 50));
    p.setFont(font);
    // The tallest band sets the scale. It is at least 1, so the divisions below stay defined when
    // every band is empty.
    const int most = std::max(1, *std::max_element(f.histogram.begin(), f.histogram.end()));
    const int left = width / 12, right = width / 40, top = height / 10, bottom = height / 6;
    const QRect plot(left, top, width - left - right, height - top - bottom);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    // At most five steps, and never more than the tallest count, so small counts get whole-number
    // ticks. With most = 12 the ticks are 0, 2, 4, 7, 9 and 12, since the integer division
    // truncates.
    const int ticks = std::min(most, 5);
    for (int t = 0; t <= ticks; ++t) {
        const int value = most * t / ticks;
        const int y = plot.bottom() - plot.height() * value / most;
        p.setPen(QColor(0xdd, 0xdd, 0xdd));
        p.drawLine(plot.left(), y, plot.right(), y);
        p.setPen(Qt::black);
        // The tick's number is right-aligned in the left margin, in a box 40 pixels high centred
        // on its grid line.
        p.drawText(QRect(0, y - 20, left - 8, 40), Qt::AlignRight | Qt::AlignVCenter, QString::number(value));
    }
    // Ten equal slots. Each bar fills the middle 84 % of its slot, leaving 8 % free on either
    // side, so neighbouring bars never touch.
    const double slot = double(plot.width()) / 10;
    for (std::size_t i = 0; i < 10; ++i) {
        const int h = plot.height() * f.histogram[i] / most;
        const QRectF bar(plot.left() + slot * double(i) + slot * 0.08, plot.bottom() - h, slot * 0.84, h);
        p.fillRect(bar, QColor(0x1f, 0x5f, 0xbf));
        p.setPen(Qt::black);
        // Each band's label goes under its slot, in the bottom margin.
        p.drawText(QRectF(plot.left() + slot * double(i), plot.bottom() + 4, slot, bottom - 8),
                   Qt::AlignHCenter | Qt::AlignTop, bandLabel(i));
    }
    return image;
}

// One page serves three uses. The window shows it with no picture, the PDF points it at a resource
// of the document, and the saved web page gives it a data URL. With no figures the page carries
// only the title, a line saying so and the notes.
QString classReportHtml(const ClassFigures& f, const QString& histogramUrl)
{
    const QString title = poolTitle(f);
    QString h;
    // A rough size guess to spare repeated growth, larger for more questions.
    h.reserve(4096 + 1024 * qsizetype(f.questions.size()));
    // The window title is always "Class report"; the heading below adds the pool's title when
    // there is one.
    h += QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>"
                        "<style>body{font-family:sans-serif} table{border-collapse:collapse} "
                        "td,th{border:1px solid #999;vertical-align:top} "
                        ".flag{color:#a00000} .num{text-align:right}</style></head><body>\n")
             .arg(esc(Texts::tr("Class report")));
    h +=
        QStringLiteral("<h1>%1</h1>\n")
            .arg(esc(title.isEmpty() ? Texts::tr("Class report") : Texts::tr("Class report: %1").arg(title)));
    if (f.empty()) {
        h += QStringLiteral("<p>%1</p>\n")
                 .arg(esc(Texts::tr("No result file holds a test of the whole pool.")));
    } else {
        // Both the label and the value are escaped, so callers pass plain text.
        const auto row = [&h](const QString& label, const QString& value) {
            h += QStringLiteral("<tr><th align=\"left\">%1</th><td>%2</td></tr>\n")
                     .arg(esc(label), esc(value));
        };
        h += QStringLiteral("<table cellpadding=\"3\" cellspacing=\"0\">\n");
        row(Texts::tr("Learners"), QString::number(f.learners.size()));
        row(Texts::tr("Tests counted"),
            Texts::tr("%1 (%2 tests of the whole pool read)").arg(pickText(f.pick)).arg(f.attempts));
        row(Texts::tr("Mean"), percent(f.mean));
        row(Texts::tr("Median"), percent(f.median));
        // A missing deviation is explained only as needing two learners.
        row(Texts::tr("Standard deviation"),
            f.standardDeviation ? Texts::tr("%1 percentage points").arg(number(*f.standardDeviation, 1))
                                : Texts::tr("not defined: it needs at least two learners"));
        row(Texts::tr("Reliability (Cronbach's alpha, KR-20)"),
            f.alpha ? Texts::tr("%1 over %2 questions").arg(number(*f.alpha)).arg(f.alphaQuestions)
                    : alphaMissingText(f.alphaMissing));
        // The upper and lower groups are 27 % of the learners each. The text is singular for one
        // learner and says "none" when the group size is zero.
        row(Texts::tr("Upper and lower groups"), f.groupSize == 0 ? Texts::tr("none: one learner")
                                                 : f.groupSize == 1
                                                     ? Texts::tr("1 learner each (27 %)")
                                                     : Texts::tr("%1 learners each (27 %)").arg(f.groupSize));
        h += QStringLiteral("</table>\n");
    }

    // Whatever was not counted as it is, said plainly.
    QStringList notes;
    // Notes are gathered even when the figures are empty, so the reader still learns why files
    // were left out.
    for (const SkippedFile& s : f.skipped)
        notes << skippedText(s);
    if (f.versions.size() > 1) {
        QStringList versions;
        for (const PoolVersion& v : f.versions)
            versions << (v.learners == 1
                             ? Texts::tr("\"%1\" (1 learner)").arg(fromStd(v.title))
                             : Texts::tr("\"%1\" (%2 learners)").arg(fromStd(v.title)).arg(v.learners));
        notes << Texts::tr("The tests were taken of %1 versions of the pool: %2. Questions are matched by "
                           "their text and right answers; each question's figures count only the learners "
                           "who were asked it.")
                     .arg(f.versions.size())
                     .arg(versions.join(QStringLiteral("; ")));
    }
    // Counts the questions that were not asked of every counted learner.
    const auto partial = std::count_if(f.questions.begin(), f.questions.end(),
                                       [](const QuestionFigures& q) { return !q.everyone; });
    if (partial > 0)
        notes << Texts::tr("Questions not asked of every learner: %1. They are marked with the number of "
                           "learners who were asked them, and the reliability leaves them out.")
                     .arg(partial);
    if (f.otherAttempts > 0)
        notes << Texts::tr("Retakes, practice and tests of other pools in the files, not counted: %1.")
                     .arg(f.otherAttempts);
    if (!notes.isEmpty()) {
        h += QStringLiteral("<h2>%1</h2>\n<ul>\n").arg(esc(Texts::tr("Notes")));
        for (const QString& n : notes)
            h += QStringLiteral("<li>%1</li>\n").arg(esc(n));
        h += QStringLiteral("</ul>\n");
    }
    // With no figures the page ends after the notes, with no histogram and no question tables.
    if (f.empty()) {
        h += QStringLiteral("</body></html>\n");
        return h;
    }

    h += QStringLiteral("<h2>%1</h2>\n").arg(esc(Texts::tr("Scores")));
    // The picture appears only when a URL is given; the window passes none and shows its own chart
    // instead.
    if (!histogramUrl.isEmpty())
        h += QStringLiteral("<p><img src=\"%1\" width=\"520\" alt=\"%2\"></p>\n")
                 .arg(histogramUrl.toHtmlEscaped(), esc(Texts::tr("Histogram of the scores")));
    h += QStringLiteral("<table width=\"100%\" cellpadding=\"3\" cellspacing=\"0\"><tr><th>%1</th>")
             .arg(esc(Texts::tr("%")));
    for (std::size_t i = 0; i < 10; ++i)
        h += QStringLiteral("<th>%1</th>").arg(bandLabel(i));
    h += QStringLiteral("</tr><tr><th>%1</th>").arg(esc(Texts::tr("Learners")));
    for (int c : f.histogram)
        h += QStringLiteral("<td class=\"num\">%1</td>").arg(c);
    h += QStringLiteral("</tr></table>\n");

    // The questions to look at first.
    std::vector<const QuestionFigures*> flagged;
    for (const QuestionFigures& q : f.questions) {
        if (q.flagged())
            flagged.push_back(&q);
    }
    h += QStringLiteral("<h2>%1</h2>\n").arg(esc(Texts::tr("Questions to check")));
    if (flagged.empty()) {
        h += QStringLiteral("<p>%1</p>\n").arg(esc(Texts::tr("No question is flagged.")));
    } else {
        h += QStringLiteral("<ul>\n");
        for (const QuestionFigures* q : flagged)
            h += QStringLiteral("<li><b>%1</b> %2: <span class=\"flag\">%3</span></li>\n")
                     .arg(esc(Texts::tr("Question %1").arg(q->poolNumber)), esc(firstLine(q->question)),
                          esc(flagTexts(*q).join(QStringLiteral("; "))));
        h += QStringLiteral("</ul>\n");
    }

    h += QStringLiteral("<h2>%1</h2>\n").arg(esc(Texts::tr("Every question")));
    h += QStringLiteral("<p>%1</p>\n")
             .arg(esc(
                 Texts::tr("Asked: the learners who were asked the question. Facility: the share of them who "
                           "answered right. Discr.: the discrimination, the correlation of the question "
                           "with the rest of the test. U-L: the facility in the upper group minus that in "
                           "the lower one. Answers: how many chose each (upper group / lower group); right "
                           "answers are marked with *.")));
    h += QStringLiteral(
             "<table width=\"100%\" cellpadding=\"3\" cellspacing=\"0\">\n<tr><td "
             "width=\"6%\"><b>%1</b></td><td width=\"23%\"><b>%2</b></td>"
             "<td width=\"9%\"><b>%3</b></td><td width=\"11%\"><b>%4</b></td><td width=\"9%\"><b>%5</b></td>"
             "<td width=\"8%\"><b>%6</b></td><td width=\"16%\"><b>%7</b></td><td "
             "width=\"18%\"><b>%8</b></td></tr>\n")
             .arg(esc(Texts::tr("No.")), esc(Texts::tr("Question")), esc(Texts::tr("Asked")),
                  esc(Texts::tr("Facility %")), esc(Texts::tr("Discr.")), esc(Texts::tr("U-L")),
                  esc(Texts::tr("Answers")), esc(Texts::tr("Flags")));
    const QString none = QStringLiteral("–");
    for (const QuestionFigures& q : f.questions) {
        // Each entry reads like "B*: 12 (5/2)": the letter, a star when it is a right answer, then
        // the total, the upper group's count and the lower group's count.
        QStringList answers;
        for (const ChoiceCount& c : q.choices)
            answers << QStringLiteral("%1%2: %3 (%4/%5)")
                           .arg(QChar::fromLatin1(c.letter))
                           .arg(c.right ? QStringLiteral("*") : QString())
                           .arg(c.total)
                           .arg(c.upper)
                           .arg(c.lower);
        // Only the translated template is escaped here, because the cell's entries are joined with
        // <br> below and not escaped again, so the line breaks stay markup.
        if (q.unanswered > 0)
            answers << esc(Texts::tr("none: %1 (%2/%3)"))
                           .arg(q.unanswered)
                           .arg(q.unansweredUpper)
                           .arg(q.unansweredLower);
        QString learners = QString::number(q.learners);
        // A partial question shows as "18 of 24", against the count of learners.
        if (!q.everyone)
            learners = Texts::tr("%1 of %2").arg(q.learners).arg(f.learners.size());
        // This local `number` hides the helper of the same name, hence the `brimlow::number` calls
        // below.
        QString number = QString::number(q.poolNumber);
        if (!q.inMain)
            number = Texts::tr("%1 (other version)").arg(q.poolNumber);
        // Facility is a fraction shown as a percentage with one decimal, so 0.625 gives "62.5".
        // Discrimination and U-L get two decimals, or a dash when they are absent.
        h +=
            QStringLiteral("<tr><td class=\"num\">%1</td><td>%2</td><td class=\"num\">%3</td>"
                           "<td class=\"num\">%4</td><td class=\"num\">%5</td><td class=\"num\">%6</td>"
                           "<td>%7</td><td class=\"flag\">%8</td></tr>\n")
                .arg(esc(number), esc(firstLine(q.question)), esc(learners),
                     brimlow::number(100 * q.facility, 1),
                     q.discrimination ? brimlow::number(*q.discrimination) : none,
                     q.upperLower ? brimlow::number(*q.upperLower) : none,
                     answers.join(QStringLiteral("<br>")), esc(shortFlagTexts(q).join(QStringLiteral(", "))));
    }
    h += QStringLiteral("</table>\n</body></html>\n");
    return h;
}

// The PDF is written into a byte array in memory. The page is Letter where the locale measures in
// US units and A4 elsewhere, with 15 mm margins and 9-point text.
QByteArray classReportPdf(const ClassFigures& f)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    const QPageSize size(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                    : QPageSize::A4);
    writer.setPageLayout(
        QPageLayout(size, QPageLayout::Portrait, QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    writer.setTitle(Texts::tr("Class report"));
    writer.setCreator(QStringLiteral("BRIMLOW"));
    QTextDocument doc;
    QFont font = doc.defaultFont();
    font.setPointSizeF(9);
    doc.setDefaultFont(font);
    // The name only identifies a resource inside the document; no file is written. The image is
    // registered before setHtml so that the img tag finds it.
    const QUrl histogram(QStringLiteral("histogram.png"));
    if (!f.empty())
        doc.addResource(QTextDocument::ImageResource, histogram, classHistogramImage(f));
    doc.setHtml(classReportHtml(f, f.empty() ? QString() : histogram.toString()));
    doc.print(&writer);
    buffer.close();
    return bytes;
}

// The suffix is compared without regard to case, so "report.PDF" gives Pdf, while "report" or
// "report.txt" gives false and leaves *format unchanged.
bool classReportFormat(const QString& path, ClassReportFormat* format)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QStringLiteral("pdf"))
        *format = ClassReportFormat::Pdf;
    else if (suffix == QStringLiteral("html") || suffix == QStringLiteral("htm"))
        *format = ClassReportFormat::Html;
    else if (suffix == QStringLiteral("json"))
        *format = ClassReportFormat::Json;
    else
        return false;
    return true;
}

// The whole report is made in memory first, and only then handed to be written.
bool saveClassReport(const ClassFigures& f, const QString& path, ClassReportFormat format, QString* error)
{
    QByteArray bytes;
    switch (format) {
    case ClassReportFormat::Pdf:
        bytes = classReportPdf(f);
        break;
    case ClassReportFormat::Html: {
        // One file to send on: the histogram goes inside it.
        QString url;
        if (!f.empty()) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            classHistogramImage(f).save(&buffer, "PNG");
            url = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
        }
        bytes = classReportHtml(f, url).toUtf8();
        break;
    }
    case ClassReportFormat::Json:
        bytes = QByteArray::fromStdString(figuresAsJson(f));
        break;
    }
    // Empty bytes mean the report could not be made, and then nothing is written.
    if (bytes.isEmpty()) {
        if (error)
            *error = Texts::tr("The report could not be made.");
        return false;
    }
    // The writing and any error text are left to saveFileAtomically.
    return saveFileAtomically(path, bytes, error);
}

} // namespace brimlow
