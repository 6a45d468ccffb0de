// SPDX-License-Identifier: MIT
#include "widgets/formatteddocument.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <QTextImageFormat>

#include <vector>

#include "pool/questiontext.h"

namespace {

// Function-local static holding the one formula typesetter shared by every FormattedDocument. It
// stays an empty function until setFormulaTypesetter stores one, and finish tests it for emptiness
// before calling it.
FormattedDocument::FormulaTypesetter& typesetter()
{
    static FormattedDocument::FormulaTypesetter t;
    return t;
}

// Shared link opener, which hands the URL to QDesktopServices by default. setLinkOpener can
// replace it, and if it is replaced by an empty function, openLink refuses every link.
FormattedDocument::LinkOpener& opener()
{
    static FormattedDocument::LinkOpener o = [](const QUrl& target) { QDesktopServices::openUrl(target); };
    return o;
}

// Returns the folder's canonical path with a trailing slash, so that allowedFile's prefix test for
// "/pool/" does not also accept "/pool2/x.png". An empty or nonexistent folder gives an empty
// string, which allowedFile skips.
QString canonicalFolder(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QString() : canonical + u'/';
}

// A picture the text shows instead of one it may not load: a frame with the address in it.
QImage placeholder(const QString& text)
{
    const QFont font;
    const QFontMetrics metrics(font);
    // The address is elided in the middle to at most 480 pixels. The image is 16 pixels wider and
    // 12 taller than the text, which leaves an 8 and a 6 pixel margin on each side.
    const QString shown = metrics.elidedText(text, Qt::ElideMiddle, 480);
    QImage image(metrics.horizontalAdvance(shown) + 16, metrics.height() + 12, QImage::Format_ARGB32);
    image.fill(QColor(240, 240, 240));
    QPainter p(&image);
    p.setPen(QColor(128, 128, 128));
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
    p.setPen(Qt::black);
    p.setFont(font);
    p.drawText(image.rect(), Qt::AlignCenter, shown);
    return image;
}

} // namespace

PictureSources PictureSources::forPool(const std::string& poolFolder)
{
    // The cache path is the platform's cache location followed by "/pictures".
    return {QString::fromStdString(poolFolder),
            QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/pictures")};
}

FormattedDocument::FormattedDocument(PictureSources sources, QObject* parent)
    : QTextDocument(parent), sources_(std::move(sources))
{
    // No undo history is kept, so repeated set and append calls do not pile up undo steps.
    setUndoRedoEnabled(false);
}

FormattedDocument::FormulaTypesetter FormattedDocument::setFormulaTypesetter(FormulaTypesetter t)
{
    // std::exchange stores the new typesetter and returns the old one, so a caller such as a test
    // can restore it afterwards.
    return std::exchange(typesetter(), std::move(t));
}

FormattedDocument::LinkOpener FormattedDocument::setLinkOpener(LinkOpener o)
{
    return std::exchange(opener(), std::move(o));
}

bool FormattedDocument::isAllowedLink(const QUrl& target)
{
    // The scheme is lowercased, so "HTTPS" passes. Relative links have an empty scheme and are
    // refused, as are invalid URLs.
    const QString scheme = target.scheme().toLower();
    return target.isValid() && (scheme == u"http" || scheme == u"https" || scheme == u"mailto");
}

bool FormattedDocument::openLink(const QUrl& target)
{
    // A link is refused when its scheme is not allowed and also when no opener is set; true means
    // only that the URL was handed to the opener.
    if (!isAllowedLink(target) || !opener())
        return false;
    opener()(target);
    return true;
}

QString FormattedDocument::notLoadedText(const QString& address)
{
    return QCoreApplication::translate("FormattedDocument", "Picture not loaded: %1").arg(address);
}

void FormattedDocument::insertFormatted(QTextCursor& cursor, const brimlow::FormattedText& text)
{
    // The picture names are recorded before the text is inserted, so pictureFor can map them
    // whenever the engine asks for a picture. QHash::insert overwrites, so a later text wins for
    // the same written name.
    for (const auto& [written, stored] : text.pictures)
        stored_.insert(QString::fromStdString(written), QString::fromStdString(stored));
    const QString source = QString::fromStdString(text.source);
    switch (text.kind) {
    case brimlow::TextKind::Html:
        cursor.insertHtml(source);
        break;
    case brimlow::TextKind::Markdown:
        cursor.insertMarkdown(source);
        break;
    case brimlow::TextKind::Plain:
        cursor.insertText(source);
        break;
    }
}

void FormattedDocument::setFormattedText(const brimlow::FormattedText& text)
{
    // stored_ is cleared together with the content because appendFormattedText only ever adds to
    // it.
    clear();
    stored_.clear();
    QTextCursor cursor(this);
    insertFormatted(cursor, text);
    finish();
}

void FormattedDocument::appendFormattedText(const brimlow::FormattedText& text, const QString& prefix)
{
    QTextCursor cursor(this);
    cursor.movePosition(QTextCursor::End);
    // A new paragraph is started only if something is already there, so the first text does not
    // follow an empty line. The empty char format keeps the prefix and text from inheriting the
    // previous text's formatting.
    if (!isEmpty())
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    if (!prefix.isEmpty())
        cursor.insertText(prefix, QTextCharFormat());
    insertFormatted(cursor, text);
    finish();
}

void FormattedDocument::setQuestion(const brimlow::dbrec& q)
{
    clear();
    stored_.clear();
    const brimlow::QuestionParts parts = brimlow::SplitQuestion(q);
    const brimlow::FormattedQuestion* f = q.Formatted.get();
    QTextCursor cursor(this);
    if (f) {
        insertFormatted(cursor, f->text);
    } else {
        QStringList lines;
        for (const std::string& line : parts.questionLines)
            lines << QString::fromStdString(line);
        cursor.insertText(lines.join(u'\n'));
    }
    // The cursor moves to the end and opens a paragraph; each answer then opens another, which
    // leaves one empty paragraph between question and answers.
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    for (std::size_t j = 0; j < parts.answerLines.size(); ++j) {
        const QString line = QString::fromStdString(parts.answerLines[j]);
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        // The mark column and the letter stay as the plain box shows them; the answer follows.
        const bool lettered = j < 26;
        // The plain line is used when there is no formatted question, when the formatted answers
        // are fewer than j + 1, or when this answer is not formatted. For the first 26 answers the
        // line's first four characters are kept, beyond that only its first character.
        if (f && j < f->answers.size() && f->answers[j].formatted()) {
            cursor.insertText(line.left(lettered ? 4 : 1), QTextCharFormat());
            insertFormatted(cursor, f->answers[j]);
        } else {
            cursor.insertText(line, QTextCharFormat());
        }
    }
    finish();
}

void FormattedDocument::setRemark(const brimlow::dbrec& q)
{
    clear();
    stored_.clear();
    const brimlow::FormattedQuestion* f = q.Formatted.get();
    if (!f) {
        // Without formatted data the plain remark is shown with carriage returns removed and outer
        // whitespace trimmed.
        setPlainText(QString::fromStdString(q.Remark).remove(u'\r').trimmed());
        return finish();
    }
    if (!f->generalFeedback.source.empty())
        appendFormattedText(f->generalFeedback);
    for (std::size_t j = 0; j < f->feedback.size(); ++j) {
        if (f->feedback[j].source.empty())
            continue;
        // For example, j = 0 gives "A: ", j = 25 gives "Z: ", and j = 26 gives "27: ".
        const QString letter =
            j < 26 ? QString(QChar(u'A' + static_cast<char16_t>(j))) : QString::number(j + 1);
        appendFormattedText(f->feedback[j], letter + QStringLiteral(": "));
    }
}

// Links that may not be opened lose their link; text and pictures stay.
void FormattedDocument::clean()
{
    for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            // A fragment counts as a link if it has either the anchor flag or an href. A fragment
            // with only an href and no flag is still checked.
            if (!format.isAnchor() && format.anchorHref().isEmpty())
                continue;
            if (isAllowedLink(QUrl(format.anchorHref())))
                continue;
            // Only the anchor is removed; the rest of the fragment's character format, including
            // font and colour, is written back unchanged over exactly its range.
            format.setAnchor(false);
            format.setAnchorHref(QString());
            QTextCursor cursor(this);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
}

void FormattedDocument::finish()
{
    // Links are cleaned before the typesetter runs, so the typesetter only ever sees the cleaned
    // document.
    clean();
    if (typesetter())
        typesetter()(*this);
}

void FormattedDocument::embedPictures(const std::function<QString(const QImage& picture)>& rename)
{
    struct Change {
        int from;
        int length;
        QTextImageFormat format;
    };
    std::vector<Change> changes;
    for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            // resource() returns a picture the document already holds or otherwise calls
            // loadResource. The picture passed to rename is therefore the one displayed, and a
            // placeholder is passed when the picture was not loaded.
            const QImage picture =
                resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
            format.setName(rename(picture));
            changes.push_back({fragment.position(), fragment.length(), format});
        }
    }
    // The changes are applied only after the walk, because setting char formats while iterating
    // would alter the fragments being iterated.
    for (const Change& change : changes) {
        QTextCursor cursor(this);
        cursor.setPosition(change.from);
        cursor.setPosition(change.from + change.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(change.format);
    }
}

bool FormattedDocument::allowedFile(const QString& path) const
{
    // Canonicalising resolves symbolic links and "..", so "pool/../../x.png" is tested at its real
    // location. A file that does not exist gives an empty path and is refused.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return false;
    for (const QString& folder : {sources_.poolFolder, sources_.pictureCache}) {
        const QString allowed = canonicalFolder(folder);
        if (!allowed.isEmpty() && canonical.startsWith(allowed))
            return true;
    }
    return false;
}

QImage FormattedDocument::pictureFor(const QUrl& name) const
{
    const QString written = name.toString();
    QString path;
    // Names recorded by insertFormatted take precedence over the URL's own form, and relative
    // stored paths resolve against the pool folder.
    if (const auto it = stored_.constFind(written); it != stored_.constEnd()) {
        path = QDir::isAbsolutePath(*it) ? *it : QDir(sources_.poolFolder).filePath(*it);
    } else if (name.scheme() == u"data") {
        // Only base64 data URLs are decoded, for example "data:image/png;base64,…", and they never
        // touch the file system. Percent-escapes that FullyEncoded adds are undone before the
        // base64 decoding.
        const QString data = name.toString(QUrl::FullyEncoded);
        const qsizetype comma = data.indexOf(u',');
        QImage image;
        if (comma > 0 && data.left(comma).endsWith(QLatin1String(";base64"), Qt::CaseInsensitive))
            image.loadFromData(
                QByteArray::fromBase64(QByteArray::fromPercentEncoding(data.mid(comma + 1).toLatin1())));
        // A data URL that fails to decode shows only its first 40 characters in the placeholder.
        return image.isNull() ? placeholder(notLoadedText(written.left(40))) : image;
    } else if (name.scheme() == u"file") {
        path = name.toLocalFile();
    } else if (name.scheme().isEmpty()) {
        // A schemeless name is percent-decoded, so "my%20pic.png" becomes "my pic.png", and a
        // relative name resolves against the pool folder.
        const QString local = QUrl::fromPercentEncoding(name.path(QUrl::FullyEncoded).toUtf8());
        path = QDir::isAbsolutePath(local) ? local : QDir(sources_.poolFolder).filePath(local);
    } else {
        // http, https, ftp and the rest: nothing is fetched.
        return placeholder(notLoadedText(written));
    }
    // Every path reached here, from stored_, from a file: URL or from a bare name, must lie in the
    // pool folder or the picture cache.
    if (!allowedFile(path))
        return placeholder(notLoadedText(written));
    QImage image(path);
    return image.isNull() ? placeholder(notLoadedText(written)) : image;
}

QVariant FormattedDocument::loadResource(int type, const QUrl& name)
{
    // Style sheets and anything else a text might name are never loaded.
    if (type != QTextDocument::ImageResource)
        return {};
    return pictureFor(name);
}
