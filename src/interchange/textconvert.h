// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <utility>

class QGuiApplication;

namespace brimlow {

// Qt's text document, which turns HTML and Markdown into plain text, needs a QGuiApplication (it
// looks up fonts while it reads a document and crashes without one). Programs that read those
// formats before or without a window (the converter, the fuzzers, the tests) keep one of these
// alive meanwhile: it creates a QGuiApplication on the "offscreen" platform when the process has
// no application object yet, and does nothing otherwise. Without either, HTML and Markdown text is
// taken as it is written.
class GuiForTextDocuments {
public:
    GuiForTextDocuments();
    ~GuiForTextDocuments();
    GuiForTextDocuments(const GuiForTextDocuments&) = delete;
    GuiForTextDocuments& operator=(const GuiForTextDocuments&) = delete;

private:
    std::unique_ptr<QGuiApplication> app_;
};

namespace interchange {

struct PlainText {
    std::string text;       // UTF-8, lines separated by '\n', no empty lines at either end
    QString firstImage;     // the source of the first image in it, empty when there is none
    QStringList images;     // the sources of all its images, each once, in order
    bool flattened = false; // HTML nested deeper than MaxHtmlNesting lost its deeper markup
};

// Qt's text document takes time that grows faster than quadratically with the nesting of HTML
// elements (16,000 nested tables: minutes). Markup nested deeper than this is left out before the
// document reads it; the text inside stays.
inline constexpr std::size_t MaxHtmlNesting = 32;

// The finding for a question whose HTML lost markup nested too deep.
std::string flattenedReason();

// Turns rich text into plain text through Qt's text document. One converter serves one file and
// remembers the texts it has seen, since answers such as "True" recur.
class RichTextConverter {
public:
    PlainText fromHtml(const QString& html);
    PlainText fromMarkdown(const QString& markdown);
    // Whether a text converted since the last call lost markup nested too deep; clears it.
    bool takeFlattened() { return std::exchange(flattened_, false); }

private:
    QHash<QString, PlainText> html_;
    bool flattened_ = false;
};

} // namespace interchange
} // namespace brimlow
