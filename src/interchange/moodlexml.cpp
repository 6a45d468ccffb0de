// SPDX-License-Identifier: MIT
#include "interchange/moodlexml.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "interchange/exporthelpers.h"
#include "interchange/importbuilder.h"
#include "interchange/picturestore.h"
#include "interchange/textconvert.h"
#include "interchange/texts.h"
#include "pool/picturepath.h"
#include "pool/textencoding.h"

namespace brimlow {
namespace {

using namespace interchange;

constexpr int MaxDepth = 32;
constexpr qsizetype MaxTextChars = qsizetype{4} << 20;      // one question text, answer or feedback
constexpr qsizetype MaxEmbeddedChars = qsizetype{64} << 20; // the base64 files of one question
constexpr qsizetype FeedBytes = qsizetype{64} << 10;        // handed to the XML reader at a time

enum class TextFormat { Plain, Html, Markdown };

TextFormat formatOf(QStringView attribute)
{
    if (attribute == u"html")
        return TextFormat::Html;
    if (attribute == u"markdown")
        return TextFormat::Markdown;
    return TextFormat::Plain; // plain_text, moodle_auto_format, none
}

struct RawText {
    QString text;
    TextFormat format = TextFormat::Plain;
};

struct RawAnswer {
    double fraction = 0;
    RawText text;
    RawText feedback;
};

struct EmbeddedFile {
    QString path; // "/" folder and name, as @@PLUGINFILE@@ names it
    QString base64;
};

struct RawQuestion {
    int line = 0;
    bool trueFalse = false;
    bool single = true;
    RawText text;
    std::vector<EmbeddedFile> files;
    qsizetype embeddedChars = 0;
    RawText generalFeedback;
    std::vector<RawAnswer> answers;
    std::size_t chars = 0; // of its texts so far
    bool tooLong = false;  // past MaxQuestionChars: its texts are no longer kept
};

using EmbeddedLookup = std::function<const QByteArray*(const QString& path)>;

struct XmlFailure {
    int line;
    std::string message;
};

class MoodleXmlReader {
public:
    MoodleXmlReader(std::string_view bytes, PoolBuilder& b, const ImportOptions& options)
        : bytes_(bytes), b_(b), options_(options)
    {
    }

    // Reads the quiz; nullopt when it went through, else where and why it stopped.
    std::optional<XmlFailure> read()
    {
        try {
            readQuiz();
        } catch (const XmlFailure& f) {
            return f;
        }
        return std::nullopt;
    }

private:
    [[noreturn]] void fail(const QString& message)
    {
        throw XmlFailure{static_cast<int>(x_.lineNumber()), u8(message)};
    }

    // The next token, handing over the bytes a piece at a time so that no text the reader keeps
    // grows past the limits before it is counted.
    QXmlStreamReader::TokenType next()
    {
        for (;;) {
            const QXmlStreamReader::TokenType t = x_.readNext();
            if (t == QXmlStreamReader::Invalid) {
                if (x_.error() == QXmlStreamReader::PrematureEndOfDocumentError && fed_ < bytes_.size()) {
                    feed();
                    continue;
                }
                if (!sawElement_ && x_.error() == QXmlStreamReader::PrematureEndOfDocumentError)
                    fail(noQuiz());
                fail(x_.errorString());
            }
            if (t == QXmlStreamReader::StartElement)
                sawElement_ = true;
            if (t == QXmlStreamReader::StartElement && ++depth_ > MaxDepth)
                fail(Interchange::tr("elements nested more than %1 deep").arg(MaxDepth));
            if (t == QXmlStreamReader::EndElement)
                --depth_;
            return t;
        }
    }

    static QString noQuiz() { return Interchange::tr("no Moodle XML quiz (it has no <quiz> element)"); }

    void feed()
    {
        const std::size_t n = std::min<std::size_t>(bytes_.size() - fed_, FeedBytes);
        x_.addData(QByteArray(bytes_.data() + fed_, static_cast<qsizetype>(n)));
        fed_ += n;
    }

    // Reads to the end of the element whose start was the last token.
    void skipElement()
    {
        const int depth = depth_;
        while (depth_ >= depth)
            if (next() == QXmlStreamReader::EndDocument)
                return;
    }

    // The text inside the current element (child elements read past), at most `limit` characters.
    QString readText(qsizetype limit)
    {
        QString text;
        const int depth = depth_;
        while (depth_ >= depth) {
            const QXmlStreamReader::TokenType t = next();
            if (t == QXmlStreamReader::Characters && depth_ == depth) {
                if (text.size() + x_.text().size() > limit)
                    fail(Interchange::tr("a text longer than %1 characters").arg(limit));
                text += x_.text();
            } else if (t == QXmlStreamReader::EndDocument) {
                break;
            }
        }
        return text;
    }

    // An element holding <text> (questiontext, feedback, generalfeedback, answer).
    template <typename OnChild> void readChildren(OnChild onChild)
    {
        const int depth = depth_;
        while (depth_ >= depth) {
            const QXmlStreamReader::TokenType t = next();
            if (t == QXmlStreamReader::EndDocument)
                return;
            if (t == QXmlStreamReader::StartElement && depth_ == depth + 1 && !onChild(x_.name()))
                skipElement();
        }
    }

    RawText readTextElement()
    {
        RawText raw;
        raw.format = formatOf(x_.attributes().value(QLatin1String("format")));
        readChildren([&](QStringView name) {
            if (name != u"text")
                return false;
            raw.text = readText(MaxTextChars);
            return true;
        });
        return raw;
    }

    void readQuiz()
    {
        x_.setNamespaceProcessing(false);
        // The encoding is what the file declares; bytes that claim UTF-8 (or nothing) but are no
        // valid UTF-8 are read as Windows-1252, as pools are.
        if (!startsWithUtf16Bom() && !IsValidUtf8(bytes_) && declaresUtf8()) {
            Windows1252ToUtf8(bytes_, converted_);
            bytes_ = converted_;
        }
        feed();
        QXmlStreamReader::TokenType t;
        do {
            t = next();
        } while (t != QXmlStreamReader::StartElement && t != QXmlStreamReader::EndDocument);
        if (t == QXmlStreamReader::EndDocument || x_.name() != u"quiz")
            fail(noQuiz());
        readChildren([&](QStringView name) {
            if (name != u"question")
                return false;
            readQuestion();
            return true;
        });
        // Whatever follows the quiz must still be well-formed.
        while (next() != QXmlStreamReader::EndDocument) {
        }
    }

    bool declaresUtf8() const
    {
        QXmlStreamReader declaration(
            QByteArray(bytes_.data(), static_cast<qsizetype>(std::min<std::size_t>(bytes_.size(), 4096))));
        if (declaration.readNext() != QXmlStreamReader::StartDocument)
            return true;
        const QStringView encoding = declaration.documentEncoding();
        return encoding.isEmpty() || encoding.compare(u"utf-8", Qt::CaseInsensitive) == 0;
    }

    bool startsWithUtf16Bom() const
    {
        return bytes_.starts_with("\xFF\xFE") || bytes_.starts_with("\xFE\xFF");
    }

    void readQuestion()
    {
        const int line = static_cast<int>(x_.lineNumber());
        const QString type = x_.attributes().value(QLatin1String("type")).toString();
        if (type == u"category") {
            QString name;
            readChildren([&](QStringView child) {
                if (child != u"category")
                    return false;
                name = readTextElement().text;
                return true;
            });
            b_.category(line, u8(name));
            return;
        }
        if (b_.full()) {
            skipElement();
            b_.countNotLoaded();
            return;
        }
        if (type != u"multichoice" && type != u"truefalse") {
            skipElement();
            b_.skip(line, skippedTypeReason(type));
            return;
        }
        RawQuestion q;
        q.line = line;
        q.trueFalse = type == u"truefalse";
        readChildren([&](QStringView name) {
            if (name == u"questiontext") {
                readQuestionText(q);
                count(q, q.text.text.size());
            } else if (name == u"generalfeedback") {
                q.generalFeedback = readTextElement();
                count(q, q.generalFeedback.text.size());
            } else if (name == u"single") {
                const QString v = readText(MaxTextChars).trimmed().toLower();
                q.single = !(v == u"false" || v == u"0");
            } else if (name == u"answer") {
                readAnswer(q);
                if (!q.answers.empty())
                    count(q, q.answers.back().text.text.size() + q.answers.back().feedback.text.size());
            } else {
                return false;
            }
            return true;
        });
        store(std::move(q));
    }

    // Counts `n` more characters of `q`'s texts: a question whose texts together pass the bound is
    // read to its end but not kept.
    static void count(RawQuestion& q, qsizetype n)
    {
        q.chars += static_cast<std::size_t>(n);
        if (q.chars > MaxQuestionChars)
            q.tooLong = true;
        if (q.tooLong) {
            q.text = {};
            q.generalFeedback = {};
            q.answers.clear();
            q.files.clear();
        }
    }

    static std::string skippedTypeReason(const QString& type)
    {
        if (type == u"shortanswer")
            return u8(Interchange::tr("short answer question"));
        if (type == u"numerical")
            return u8(Interchange::tr("numerical question"));
        if (type == u"matching")
            return u8(Interchange::tr("matching question"));
        if (type == u"essay")
            return u8(Interchange::tr("essay question"));
        if (type == u"description")
            return u8(Interchange::tr("description (no answers)"));
        if (type == u"multianswer" || type == u"cloze")
            return u8(Interchange::tr("embedded answers (cloze) question"));
        return u8(Interchange::tr("question of type \"%1\"").arg(type.left(40)));
    }

    void readQuestionText(RawQuestion& q)
    {
        q.text.format = formatOf(x_.attributes().value(QLatin1String("format")));
        readChildren([&](QStringView name) {
            if (name == u"text") {
                q.text.text = readText(MaxTextChars);
                return true;
            }
            if (name != u"file")
                return false;
            readFile(q);
            return true;
        });
    }

    // A <file> element: a picture the texts name as "@@PLUGINFILE@@/path/name".
    void readFile(RawQuestion& q)
    {
        const QXmlStreamAttributes a = x_.attributes();
        QString path = a.value(QLatin1String("path")).toString();
        if (!path.endsWith(u'/'))
            path += u'/';
        if (!path.startsWith(u'/'))
            path.prepend(u'/');
        path += a.value(QLatin1String("name"));
        const bool base64 = a.value(QLatin1String("encoding")) == u"base64";
        QString data = readText(MaxEmbeddedChars - q.embeddedChars);
        q.embeddedChars += data.size();
        if (base64)
            q.files.push_back({path, std::move(data)});
    }

    void readAnswer(RawQuestion& q)
    {
        RawAnswer a;
        bool ok = false;
        a.fraction = x_.attributes().value(QLatin1String("fraction")).toDouble(&ok);
        if (!ok)
            a.fraction = 0;
        a.text.format = formatOf(x_.attributes().value(QLatin1String("format")));
        readChildren([&](QStringView name) {
            if (name == u"text") {
                a.text.text = readText(MaxTextChars);
                return true;
            }
            if (name == u"feedback") {
                a.feedback = readTextElement();
                return true;
            }
            // An answer that is a picture brings it along.
            if (name == u"file") {
                readFile(q);
                return true;
            }
            return false;
        });
        q.answers.push_back(std::move(a));
    }

    // The plain text of `raw`; `formatted` gets the text as written, with its kind, and where
    // the pictures it carries were stored.
    std::string plain(const RawText& raw, FormattedText& formatted, const EmbeddedLookup& embedded,
                      QString* image = nullptr)
    {
        if (raw.format == TextFormat::Plain) {
            formatted.source = trimmed(raw.text.toStdString());
            return formatted.source;
        }
        PlainText p =
            raw.format == TextFormat::Html ? rich_.fromHtml(raw.text) : rich_.fromMarkdown(raw.text);
        if (image)
            *image = p.firstImage;
        formatted.kind = raw.format == TextFormat::Html ? TextKind::Html : TextKind::Markdown;
        formatted.source = raw.text.toStdString();
        StoreTextPictures(formatted, p.images, embedded, options_.pictureFolder, options_.heldPictures);
        return std::move(p.text);
    }

    void store(RawQuestion&& raw)
    {
        rich_.takeFlattened();
        if (raw.tooLong) {
            b_.skip(raw.line, tooLongReason());
            return;
        }
        ImportedQuestion q;
        q.line = raw.line;
        QByteArray decoded;
        const EmbeddedLookup embedded = [&](const QString& path) -> const QByteArray* {
            for (const EmbeddedFile& f : raw.files) {
                if (f.path == path) {
                    decoded = QByteArray::fromBase64(f.base64.toLatin1());
                    return &decoded;
                }
            }
            return nullptr;
        };
        QString image;
        q.text = plain(raw.text, q.formattedText, embedded, &image);
        q.generalFeedback = plain(raw.generalFeedback, q.formattedGeneralFeedback, embedded);
        if (!image.isEmpty()) {
            std::string error;
            q.picture =
                PictureFromImageSource(image, embedded, options_.pictureFolder, error, options_.heldPictures);
            if (!error.empty())
                b_.note(raw.line, u8(Interchange::tr("picture not written: %1").arg(qs(error))));
        }

        // One choice marks its best answers right (others only earn part of the mark); several
        // choices mark every answer that earns something.
        double best = 0;
        for (const RawAnswer& a : raw.answers)
            best = std::max(best, a.fraction);
        for (const RawAnswer& a : raw.answers) {
            ImportedAnswer answer;
            answer.text = plain(a.text, answer.formattedText, embedded);
            answer.right =
                raw.single && !raw.trueFalse ? a.fraction > 0 && a.fraction >= best : a.fraction > 0;
            answer.feedback = plain(a.feedback, answer.formattedFeedback, embedded);
            q.answers.push_back(std::move(answer));
        }
        q.single = raw.single && !raw.trueFalse;
        if (raw.trueFalse)
            orderTrueFalse(q.answers);
        if (rich_.takeFlattened())
            b_.note(raw.line, flattenedReason());
        b_.add(std::move(q));
    }

    // True and False, in that order, as the other readers give them.
    static void orderTrueFalse(std::vector<ImportedAnswer>& answers)
    {
        for (ImportedAnswer& a : answers) {
            const QString t = qs(a.text).trimmed().toLower();
            if (t == u"true")
                a.text = "True";
            else if (t == u"false")
                a.text = "False";
        }
        if (answers.size() == 2 && answers[0].text == "False" && answers[1].text == "True")
            std::swap(answers[0], answers[1]);
    }

    std::string_view bytes_;
    std::string converted_;
    std::size_t fed_ = 0;
    PoolBuilder& b_;
    const ImportOptions& options_;
    QXmlStreamReader x_;
    RichTextConverter rich_;
    int depth_ = 0;
    bool sawElement_ = false;
};

// Characters XML 1.0 cannot hold become U+FFFD, or `instead` (formatted text shows them as
// spaces, and so reads back the same with a space).
QString xmlSafe(std::string_view utf8, QChar instead = QChar::ReplacementCharacter)
{
    QString s = qs(utf8);
    for (QChar& c : s) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF)
            c = instead;
    }
    return s;
}

// Starts `element` and writes its text, as plain text where that reads back the same, else as HTML.
// The caller ends the element.
void startTextElement(QXmlStreamWriter& w, const char* element, std::string_view text,
                      const QString& fraction = {}, std::string_view picture = {})
{
    const bool html = !picture.empty() || !keepsAsPlainText(text);
    w.writeStartElement(QLatin1String(element));
    if (!fraction.isEmpty())
        w.writeAttribute(QStringLiteral("fraction"), fraction);
    w.writeAttribute(QStringLiteral("format"), html ? QStringLiteral("html") : QStringLiteral("plain_text"));
    w.writeStartElement(QStringLiteral("text"));
    // HTML reads best in CDATA; the escaped HTML the writers make never holds "]]>".
    if (html)
        w.writeCDATA(xmlSafe(preservingHtml(text, picture)));
    else
        w.writeCharacters(xmlSafe(text));
    w.writeEndElement();
}

// The bytes of a picture a formatted text names: held by the converter, or the stored file.
QByteArray pictureBytes(const std::string& stored, const std::map<std::string, std::string>* pictures)
{
    if (pictures) {
        const auto held = pictures->find(stored);
        return held == pictures->end()
                   ? QByteArray()
                   : QByteArray(held->second.data(), static_cast<qsizetype>(held->second.size()));
    }
    QFile file(QFile::decodeName(stored.c_str()));
    const QFileInfo info(file.fileName());
    if (!info.isFile() || info.size() > MaxEmbeddedChars / 4 * 3 || !file.open(QIODevice::ReadOnly))
        return {};
    return file.read(MaxEmbeddedChars / 4 * 3);
}

// Whether a formatted text goes out as written: it names no files, holds only characters XML can
// hold, and every "@@PLUGINFILE@@" picture it shows can be carried along. Otherwise its plain text
// goes out, which keeps the question's picture by name and reads back the same.
bool carriedAsWritten(const FormattedText& text, const std::map<std::string, std::string>* pictures)
{
    if (!text.formatted() || text.namesFiles)
        return false;
    if (xmlSafe(text.source) != qs(text.source))
        return false;
    for (const auto& [source, stored] : text.pictures)
        if (qs(source).startsWith(QLatin1String("@@PLUGINFILE@@")) &&
            pictureBytes(stored, pictures).isEmpty())
            return false;
    return true;
}

// Starts `element` with a formatted text as the question's file wrote it, and the files its
// "@@PLUGINFILE@@" pictures need. The caller ends the element.
void startFormattedElement(QXmlStreamWriter& w, const char* element, const FormattedText& text,
                           const std::map<std::string, std::string>* pictures, const QString& fraction = {})
{
    w.writeStartElement(QLatin1String(element));
    if (!fraction.isEmpty())
        w.writeAttribute(QStringLiteral("fraction"), fraction);
    w.writeAttribute(QStringLiteral("format"), text.kind == TextKind::Markdown ? QStringLiteral("markdown")
                                               : text.kind == TextKind::Html   ? QStringLiteral("html")
                                                                             : QStringLiteral("plain_text"));
    w.writeStartElement(QStringLiteral("text"));
    if (text.formatted())
        w.writeCDATA(xmlSafe(text.source, u' '));
    else
        w.writeCharacters(xmlSafe(text.source));
    w.writeEndElement();
    static const QString pluginFile = QStringLiteral("@@PLUGINFILE@@");
    for (const auto& [source, stored] : text.pictures) {
        const QString written = qs(source);
        if (!written.startsWith(pluginFile))
            continue;
        const QByteArray bytes = pictureBytes(stored, pictures);
        if (bytes.isEmpty())
            continue;
        QString path = QUrl::fromPercentEncoding(written.mid(pluginFile.size()).toUtf8());
        if (!path.startsWith(u'/'))
            path.prepend(u'/');
        const qsizetype slash = path.lastIndexOf(u'/');
        w.writeStartElement(QStringLiteral("file"));
        w.writeAttribute(QStringLiteral("name"), path.mid(slash + 1));
        w.writeAttribute(QStringLiteral("path"), path.left(slash + 1));
        w.writeAttribute(QStringLiteral("encoding"), QStringLiteral("base64"));
        w.writeCharacters(QString::fromLatin1(bytes.toBase64()));
        w.writeEndElement();
    }
}

// The question text in plain text, with the question's picture inside the file; one that cannot
// be read goes out by name only.
void writePlainQuestionText(QXmlStreamWriter& w, const ExportedQuestion& q, int i,
                            const std::string& pictureFolder,
                            const std::map<std::string, std::string>* pictures, ExportResult& out)
{
    std::string source;
    QByteArray picture;
    QString pictureName;
    const auto held =
        pictures ? pictures->find(q.picture) : std::map<std::string, std::string>::const_iterator();
    if (pictures && held != pictures->end()) {
        picture = QByteArray(held->second.data(), static_cast<qsizetype>(held->second.size()));
        pictureName = QFileInfo(qs(q.picture)).fileName();
        source = "@@PLUGINFILE@@/" + QUrl::toPercentEncoding(pictureName).toStdString();
    } else if (!q.picture.empty()) {
        if (!pictures) {
            const std::filesystem::path found = ResolvePicturePath(pictureFolder, q.picture);
            QFile file(QFile::decodeName(found.c_str()));
            // Only a regular file: a device or a pipe would never end or block for ever.
            const QFileInfo info(file.fileName());
            if (!found.empty() && info.isFile() && info.size() <= MaxEmbeddedChars / 4 * 3 &&
                file.open(QIODevice::ReadOnly))
                picture = file.read(MaxEmbeddedChars / 4 * 3);
            pictureName = QFileInfo(file.fileName()).fileName();
        }
        if (!picture.isEmpty()) {
            source = "@@PLUGINFILE@@/" + QUrl::toPercentEncoding(pictureName).toStdString();
        } else {
            source = ImageSourceFor(q.picture);
            out.issues.push_back(
                {i, u8(Interchange::tr("picture %1 not found; only its name is written").arg(qs(q.picture))),
                 false});
        }
    }
    startTextElement(w, "questiontext", q.text, {}, source);
    if (!picture.isEmpty()) {
        w.writeStartElement(QStringLiteral("file"));
        w.writeAttribute(QStringLiteral("name"), pictureName);
        w.writeAttribute(QStringLiteral("path"), QStringLiteral("/"));
        w.writeAttribute(QStringLiteral("encoding"), QStringLiteral("base64"));
        w.writeCharacters(QString::fromLatin1(picture.toBase64()));
        w.writeEndElement();
    }
    w.writeEndElement(); // questiontext
}

} // namespace

ImportResult ReadMoodleXml(PoolState& s, std::string_view bytes, const ImportOptions& options)
{
    ImportResult result;
    result.format = QuestionFileFormat::MoodleXml;
    PoolBuilder builder(s, result);
    const std::optional<XmlFailure> failure = MoodleXmlReader(bytes, builder, options).read();
    if (failure) {
        ResetPool(s);
        s.QuestionCount = 0;
        result = {};
        result.format = QuestionFileFormat::MoodleXml;
        result.error = {FileError::Kind::MalformedXml, {}, failure->line, 0, failure->message};
        result.status = StatusOf(result.error);
        return result;
    }
    builder.finish();
    return result;
}

ExportResult WriteMoodleXml(const PoolState& s, const std::string& pictureFolder,
                            const std::map<std::string, std::string>* pictures)
{
    ExportResult out;
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("quiz"));
    for (auto [key, value] : {std::pair{"Pool", &s.PoolName}, std::pair{"Copyright", &s.PoolCopyright},
                              std::pair{"Time", &s.PoolTime}}) {
        // "--" may not stand in an XML comment.
        if (!value->empty())
            w.writeComment(QStringLiteral(" %1: %2 ")
                               .arg(QLatin1String(key),
                                    xmlSafe(*value).replace(QStringLiteral("--"), QStringLiteral("- -"))));
    }

    for (int i = 1; i <= s.QuestionCount && i <= MaxQuestions; ++i) {
        const ExportedQuestion q = exportedQuestion(s.Questions[i]);
        if (std::string why = unwritableReason(q); !why.empty()) {
            out.issues.push_back({i, why, true});
            continue;
        }
        w.writeStartElement(QStringLiteral("question"));
        w.writeAttribute(QStringLiteral("type"), QStringLiteral("multichoice"));
        w.writeStartElement(QStringLiteral("name"));
        const std::string_view firstLine = trimmed(std::string_view(q.text).substr(0, q.text.find('\n')));
        w.writeTextElement(QStringLiteral("text"), xmlSafe(firstCharacters(firstLine, 80)));
        w.writeEndElement();

        const FormattedQuestion* f = q.formatted;
        if (f && carriedAsWritten(f->text, pictures)) {
            // The formatted text carries its pictures itself.
            startFormattedElement(w, "questiontext", f->text, pictures);
            w.writeEndElement();
            startFormattedElement(w, "generalfeedback", f->generalFeedback, pictures);
            w.writeEndElement();
        } else {
            writePlainQuestionText(w, q, i, pictureFolder, pictures, out);
            if (f) {
                startFormattedElement(w, "generalfeedback", f->generalFeedback, pictures);
            } else {
                startTextElement(w, "generalfeedback", q.remark);
            }
            w.writeEndElement();
        }
        w.writeTextElement(QStringLiteral("defaultgrade"), QStringLiteral("1"));
        w.writeTextElement(QStringLiteral("single"),
                           q.rightCount == 1 ? QStringLiteral("true") : QStringLiteral("false"));
        // The answers keep their order: texts and remarks name them by letter.
        w.writeTextElement(QStringLiteral("shuffleanswers"), QStringLiteral("false"));
        w.writeTextElement(QStringLiteral("answernumbering"), QStringLiteral("ABCD"));
        const QString rightWeight = qs(weightText(q.rightCount));
        const QString wrongWeight = q.rightCount > 1 ? QStringLiteral("-100") : QStringLiteral("0");
        for (std::size_t j = 0; j < q.answers.size(); ++j) {
            const ExportedQuestion::Answer& a = q.answers[j];
            const QString weight = a.right ? rightWeight : wrongWeight;
            if (f && carriedAsWritten(f->answers[j], pictures))
                startFormattedElement(w, "answer", f->answers[j], pictures, weight);
            else
                startTextElement(w, "answer", a.text, weight);
            if (f && !f->feedback[j].source.empty()) {
                startFormattedElement(w, "feedback", f->feedback[j], pictures);
                w.writeEndElement();
            }
            w.writeEndElement();
        }
        w.writeEndElement(); // question
        ++out.questionsWritten;
    }
    w.writeEndElement();
    w.writeEndDocument();
    out.bytes.assign(xml.constData(), static_cast<std::size_t>(xml.size()));
    return out;
}

} // namespace brimlow
