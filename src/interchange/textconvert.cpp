// SPDX-License-Identifier: MIT
#include "interchange/textconvert.h"

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

#include <vector>

#include "interchange/texts.h"

namespace brimlow {
namespace {

bool haveGuiApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// The arguments outlive the application object, as Qt requires.
int fakeArgc = 3;
char arg0[] = "brimlow";
char arg1[] = "-platform";
char arg2[] = "offscreen";
char* fakeArgv[] = {arg0, arg1, arg2, nullptr};

} // namespace

GuiForTextDocuments::GuiForTextDocuments()
{
    if (QCoreApplication::instance() == nullptr)
        app_ = std::make_unique<QGuiApplication>(fakeArgc, fakeArgv);
}

GuiForTextDocuments::~GuiForTextDocuments() = default;

namespace interchange {
namespace {

// White space collapses in HTML: text without markup or entities needs no document.
bool plainLooking(const QString& html)
{
    for (QChar c : html)
        if (c == u'<' || c == u'&')
            return false;
    return true;
}

QString collapsed(const QString& html)
{
    return html.simplified();
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':';
}

// Elements that hold nothing and have no end tag.
bool isVoidElement(QStringView name)
{
    static const QStringList names{QStringLiteral("area"), QStringLiteral("base"),   QStringLiteral("br"),
                                   QStringLiteral("col"),  QStringLiteral("embed"),  QStringLiteral("hr"),
                                   QStringLiteral("img"),  QStringLiteral("input"),  QStringLiteral("link"),
                                   QStringLiteral("meta"), QStringLiteral("source"), QStringLiteral("track"),
                                   QStringLiteral("wbr"),  QStringLiteral("param")};
    return names.contains(name);
}

// Whether a start tag `name` ends the open element `open` whose end tag may be left out.
bool closesOpen(QStringView name, QStringView open)
{
    const auto cell = [](QStringView n) { return n == u"td" || n == u"th"; };
    if (name == open)
        return name == u"p" || name == u"li" || name == u"dt" || name == u"dd" || name == u"option" ||
               name == u"tr" || cell(name);
    return (cell(name) && cell(open)) || (name == u"tr" && cell(open)) || (name == u"dt" && open == u"dd") ||
           (name == u"dd" && open == u"dt");
}

// How many levels an element needs to hold text: a table its row and cell, a list its item.
std::size_t levelsForText(QStringView name)
{
    if (name == u"table" || name == u"tbody" || name == u"thead" || name == u"tfoot")
        return 3;
    if (name == u"tr" || name == u"ul" || name == u"ol" || name == u"dl")
        return 2;
    return 1;
}

// Where the tag that starts at `from` (a '<') ends: after its '>', quoted attribute values read past.
qsizetype tagEnd(const QString& html, qsizetype from)
{
    QChar quote;
    for (qsizetype i = from + 1; i < html.size(); ++i) {
        const QChar c = html[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i + 1;
        }
    }
    return html.size();
}

// HTML with elements nested at most MaxHtmlNesting deep: tags deeper than that become a space,
// their text stays. One pass, so that nothing after it takes time that grows faster than the text.
QString limitedNesting(const QString& html, bool& flattened)
{
    QString out;
    out.reserve(html.size());
    std::vector<QString> open; // at most MaxHtmlNesting names
    qsizetype deeper = 0;      // elements open below the last one kept
    qsizetype at = 0;
    while (at < html.size()) {
        const qsizetype lt = html.indexOf(u'<', at);
        if (lt < 0) {
            out += QStringView(html).mid(at);
            break;
        }
        out += QStringView(html).mid(at, lt - at);
        const QStringView rest = QStringView(html).mid(lt);
        if (rest.startsWith(u"<!--")) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), lt + 4);
            at = end < 0 ? html.size() : end + 3;
            out += QStringView(html).mid(lt, at - lt);
            continue;
        }
        const bool closing = rest.size() > 1 && rest[1] == u'/';
        const qsizetype nameStart = lt + (closing ? 2 : 1);
        qsizetype nameEnd = nameStart;
        while (nameEnd < html.size() && isNameChar(html[nameEnd]))
            ++nameEnd;
        if (nameEnd == nameStart || !html[nameStart].isLetter()) {
            // "<!DOCTYPE", "<?...", or a lone '<' in the text.
            at = rest.size() > 1 && (rest[1] == u'!' || rest[1] == u'?') ? tagEnd(html, lt) : lt + 1;
            out += QStringView(html).mid(lt, at - lt);
            continue;
        }
        at = tagEnd(html, lt);
        const QString name = html.mid(nameStart, nameEnd - nameStart).toLower();
        const QStringView tag = QStringView(html).mid(lt, at - lt);
        bool keep = true;
        if (closing) {
            if (deeper > 0) {
                --deeper;
                keep = false;
            } else {
                // A stray end tag stays as it is: the document ignores it.
                for (auto it = open.rbegin(); it != open.rend(); ++it) {
                    if (*it == name) {
                        open.erase(std::next(it).base(), open.end());
                        break;
                    }
                }
            }
        } else if (!isVoidElement(name) && !tag.endsWith(u"/>")) {
            if (deeper == 0 && !open.empty() && closesOpen(name, open.back()))
                open.pop_back();
            // A table kept without room for its cells would lose their text.
            if (deeper > 0 || open.size() + levelsForText(name) > MaxHtmlNesting) {
                ++deeper;
                keep = false;
            } else {
                open.push_back(name);
            }
        }
        if (keep) {
            out += tag;
        } else {
            if (!out.endsWith(u' '))
                out += u' ';
            flattened = true;
        }
    }
    return out;
}

PlainText fromDocument(const QTextDocument& doc)
{
    PlainText out;
    // Images in tables and lists sit in frames of their own: every block of the document is seen.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat()) {
                const QString name = format.toImageFormat().name();
                if (out.firstImage.isEmpty())
                    out.firstImage = name;
                if (!out.images.contains(name))
                    out.images << name;
            }
        }
    }
    // Raw text keeps a no-break space as it is (plain text would make it a space); block, line and
    // frame breaks become line ends here.
    QString text = doc.toRawText();
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u == QChar::ParagraphSeparator || u == QChar::LineSeparator || u == 0xFDD0 || u == 0xFDD1)
            c = u'\n';
    }
    // An image leaves a placeholder, and the space before it would end its line.
    for (qsizetype at = text.indexOf(QChar::ObjectReplacementCharacter); at >= 0;
         at = text.indexOf(QChar::ObjectReplacementCharacter, at)) {
        qsizetype from = at;
        while (from > 0 && (text[from - 1] == u' ' || text[from - 1] == u'\t'))
            --from;
        text.remove(from, at + 1 - from);
        at = from;
    }
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u'\n')
        ++first;
    while (last > first && text[last - 1] == u'\n')
        --last;
    out.text = text.mid(first, last - first).toStdString();
    return out;
}

} // namespace

std::string flattenedReason()
{
    return u8(Interchange::tr("HTML nested more than %1 deep: the deeper markup was left out, its text kept")
                  .arg(MaxHtmlNesting));
}

PlainText RichTextConverter::fromHtml(const QString& html)
{
    if (plainLooking(html))
        return {collapsed(html).toStdString(), {}, {}};
    if (auto it = html_.constFind(html); it != html_.constEnd()) {
        flattened_ |= it->flattened;
        return *it;
    }
    PlainText out;
    if (haveGuiApplication()) {
        bool flattened = false;
        const QString limited = limitedNesting(html, flattened);
        QTextDocument doc;
        doc.setUndoRedoEnabled(false);
        doc.setHtml(limited);
        out = fromDocument(doc);
        out.flattened = flattened;
    } else {
        out.text = html.toStdString();
    }
    // Short texts are the ones that recur; long ones would only hold memory.
    if (html.size() <= 256)
        html_.insert(html, out);
    flattened_ |= out.flattened;
    return out;
}

PlainText RichTextConverter::fromMarkdown(const QString& markdown)
{
    if (!haveGuiApplication())
        return {markdown.toStdString(), {}, {}};
    QTextDocument doc;
    doc.setUndoRedoEnabled(false);
    doc.setMarkdown(markdown);
    return fromDocument(doc);
}

} // namespace interchange
} // namespace brimlow
