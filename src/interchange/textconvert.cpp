// SPDX-License-Identifier: MIT
#include "interchange/textconvert.h"

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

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

PlainText fromDocument(const QTextDocument& doc)
{
    PlainText out;
    for (QTextBlock block = doc.begin(); block.isValid() && out.firstImage.isEmpty(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat()) {
                out.firstImage = format.toImageFormat().name();
                break;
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

PlainText RichTextConverter::fromHtml(const QString& html)
{
    if (plainLooking(html))
        return {collapsed(html).toStdString(), {}};
    if (auto it = html_.constFind(html); it != html_.constEnd())
        return *it;
    PlainText out;
    if (haveGuiApplication()) {
        QTextDocument doc;
        doc.setUndoRedoEnabled(false);
        doc.setHtml(html);
        out = fromDocument(doc);
    } else {
        out.text = html.toStdString();
    }
    // Short texts are the ones that recur; long ones would only hold memory.
    if (html.size() <= 256)
        html_.insert(html, out);
    return out;
}

PlainText RichTextConverter::fromMarkdown(const QString& markdown)
{
    if (!haveGuiApplication())
        return {markdown.toStdString(), {}};
    QTextDocument doc;
    doc.setUndoRedoEnabled(false);
    doc.setMarkdown(markdown);
    return fromDocument(doc);
}

} // namespace interchange
} // namespace brimlow
