// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QString>
#include <QTextDocument>
#include <QUrl>

#include <functional>

#include "pool/pool.h"

// Where the pictures of a formatted text may be read from: the pool's folder (relative names
// resolve here) and the program's picture cache, which holds the pictures taken out of files.
struct PictureSources {
    QString poolFolder;
    QString pictureCache;

    // The pool's folder as the test keeps it, and the cache the test writes pictures into.
    static PictureSources forPool(const std::string& poolFolder);
};

// A text of an imported question (HTML, Markdown or plain) as Qt's text engine shows it, made
// safe: it runs no script and keeps no event handler (the engine has neither), loads nothing
// from the network (a remote picture shows a placeholder with its address), reads no local file
// outside the pool's folder and the picture cache, and keeps only links to web and mail
// addresses, which open in the browser when clicked (openLink).
class FormattedDocument : public QTextDocument {
    Q_OBJECT
public:
    explicit FormattedDocument(PictureSources sources, QObject* parent = nullptr);

    // Replaces the content with `text`.
    void setFormattedText(const brimlow::FormattedText& text);
    // Adds `text` as a paragraph of its own at the end, behind `prefix` (plain text, e.g. "A: ").
    void appendFormattedText(const brimlow::FormattedText& text, const QString& prefix = {});
    // The question as the question box shows it: its text, an empty line, then each answer behind
    // its mark column and letter, as the plain question box does.
    void setQuestion(const brimlow::dbrec& q);
    // The remark: the general feedback, then each answer's feedback behind its letter.
    void setRemark(const brimlow::dbrec& q);

    // Makes the document's pictures travel with its text into another document: each picture's
    // name becomes what `rename` gives for the picture as shown (a data: URL, or a name the other
    // document holds as a resource).
    void embedPictures(const std::function<QString(const QImage& picture)>& rename);

    // The one place where formulas (TeX between \( \), \[ \] and $$ $$) can become pictures: it
    // is called with every document once its text is set and cleaned. Nothing is set by default;
    // returns the previous one.
    using FormulaTypesetter = std::function<void(QTextDocument& document)>;
    static FormulaTypesetter setFormulaTypesetter(FormulaTypesetter typesetter);

    // Opens a link that was clicked: web and mail addresses go to QDesktopServices (or the opener
    // set for tests); any other is refused. Returns whether it was handed over.
    using LinkOpener = std::function<void(const QUrl&)>;
    static LinkOpener setLinkOpener(LinkOpener opener);
    static bool openLink(const QUrl& target);
    static bool isAllowedLink(const QUrl& target);

    // The placeholder's text for a picture that is not loaded from `address`.
    static QString notLoadedText(const QString& address);

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    void insertFormatted(QTextCursor& cursor, const brimlow::FormattedText& text);
    void clean();
    void finish();
    QImage pictureFor(const QUrl& name) const;
    bool allowedFile(const QString& path) const;

    PictureSources sources_;
    QHash<QString, QString> stored_; // picture names as the texts write them -> stored file
};
