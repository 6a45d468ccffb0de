// SPDX-License-Identifier: MIT
#include "editor/pooleditor.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <sstream>

#include "editor/poolhighlighter.h"
#include "editor/questionpreview.h"
#include "files/fileerrortext.h"
#include "files/savefile.h"
#include "interchange/convert.h"
#include "interchange/interchange.h"
#include "pool/filebytes.h"
#include "pool/loader.h"
#include "widgets/dialogs.h"

// Runs the checker on its own thread; the editor hands it one text at a time.
class PoolCheckWorker : public QObject {
public:
    using QObject::QObject;
};

namespace {

QByteArray sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// The document's text with '\n' between lines. Not toPlainText(), which turns no-break spaces
// into plain ones: a save must give back every character as it was.
QString documentText(const QTextDocument* document)
{
    // toRawText separates blocks with QChar::ParagraphSeparator, so each block boundary becomes
    // '\n' here. The file's own line ends are not in this text; they are kept in `form` and used
    // when the text is encoded.
    QString text = document->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

// The bytes the checker reads for `text`: the file's own encoding, or UTF-8 where that cannot
// hold the text (a save asks about that).
std::string checkBytes(const QString& text, const brimlow::PoolFileForm& form)
{
    // When the file's encoding cannot hold the text, the checker is given a UTF-8 copy. `form`
    // itself stays as it is, so the editor keeps the file's encoding until a save asks to change
    // it.
    brimlow::EncodedPool e = brimlow::EncodePoolText(text, form);
    if (e.needsUtf8) {
        brimlow::PoolFileForm utf8 = form;
        utf8.windows1252 = false;
        e = brimlow::EncodePoolText(text, utf8);
    }
    // CheckPoolBytes takes a std::string, so the encoded QByteArray is copied into one here.
    return e.bytes.toStdString();
}

std::string localPath(const QString& path)
{
    // encodeName gives the path in the local file system's 8-bit encoding. The std::string paths
    // passed to ReadWholeFile, RunConvert and the checker then name the same file Qt sees.
    return QFile::encodeName(path).toStdString();
}

QString lineEndName(const QString& lineEnd)
{
    // Any line end other than "\r\n" and "\n" is shown as CR; a lone "\r" is the case meant.
    return lineEnd == QLatin1String("\r\n") ? QStringLiteral("CR LF")
           : lineEnd == QLatin1String("\n") ? QStringLiteral("LF")
                                            : QStringLiteral("CR");
}

} // namespace

PoolEditor::PoolEditor(Dialogs& dialogs, const QFont& textFont, QWidget* parent)
    : QMainWindow(parent), dlg(dialogs)
{
    setObjectName(QStringLiteral("editor"));
    setWindowFlag(Qt::Window);
    resize(1040, 720);

    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(4, 4, 4, 4);
    // buildFindBar creates findBar, so it has to run before the bar is added to the layout.
    buildFindBar();
    outer->addWidget(findBar);

    auto* split = new QSplitter(Qt::Horizontal, central);
    split->setObjectName(QStringLiteral("editorSplitter"));
    outer->addWidget(split, 1);
    auto* left = new QSplitter(Qt::Vertical, split);

    editorText = new QPlainTextEdit(left);
    editorText->setObjectName(QStringLiteral("editorText"));
    editorText->setAccessibleName(tr("Pool text"));
    editorText->setLineWrapMode(QPlainTextEdit::NoWrap);
    editorText->setTabChangesFocus(true);
    // The highlighter colours this document. Its recolouring also changes the document's contents,
    // which textChanged must not take for an edit.
    highlighter = new PoolHighlighter(editorText->document());

    auto* findings = new QWidget(left);
    auto* findingsColumn = new QVBoxLayout(findings);
    findingsColumn->setContentsMargins(0, 0, 0, 0);
    findingsSummary = new QLabel(findings);
    findingsSummary->setObjectName(QStringLiteral("findingsSummary"));
    findingsColumn->addWidget(findingsSummary);
    findingsList = new QListWidget(findings);
    findingsList->setObjectName(QStringLiteral("findingsList"));
    findingsList->setAccessibleName(tr("Findings"));
    findingsList->setWordWrap(true);
    // The '&d' in the summary's text (see showReport) moves the focus to the findings list.
    findingsSummary->setBuddy(findingsList);
    findingsColumn->addWidget(findingsList, 1);
    left->addWidget(editorText);
    left->addWidget(findings);
    left->setStretchFactor(0, 3);
    left->setStretchFactor(1, 1);

    preview = new QuestionPreview(split);
    split->addWidget(left);
    split->addWidget(preview);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    setCentralWidget(central);
    // setTextFont sets the font of both editorText and preview, so it can only run once both
    // exist.
    setTextFont(textFont);

    auto* formLabel = new QLabel(this);
    formLabel->setObjectName(QStringLiteral("fileFormLabel"));
    statusBar()->addPermanentWidget(formLabel);

    // A single-shot timer that every content change starts again. The check therefore runs
    // CheckDelayMs after the last change, not once per key.
    checkTimer = new QTimer(this);
    checkTimer->setObjectName(QStringLiteral("checkTimer"));
    checkTimer->setSingleShot(true);
    checkTimer->setInterval(CheckDelayMs);
    connect(checkTimer, &QTimer::timeout, this, &PoolEditor::runCheck);
    connect(editorText->document(), &QTextDocument::contentsChanged, this, &PoolEditor::textChanged);
    // modificationChanged drives the '[*]' marker that updateTitle puts in the window title.
    connect(editorText->document(), &QTextDocument::modificationChanged, this,
            &PoolEditor::setWindowModified);
    connect(editorText, &QPlainTextEdit::cursorPositionChanged, this, &PoolEditor::updatePreview);
    connect(findingsList, &QListWidget::itemActivated, this, &PoolEditor::findingActivated);

    watcher = new QFileSystemWatcher(this);
    connect(watcher, &QFileSystemWatcher::fileChanged, this, [this] {
        // After the events that are already queued: an editor closed meanwhile asks nothing.
        QTimer::singleShot(0, this, &PoolEditor::fileChangedOnDisk);
    });

    checkThread = new QThread(this);
    checkThread->setObjectName(QStringLiteral("poolCheck"));
    // The worker has no parent, as moveToThread requires. It is deleted on its own thread through
    // deleteLater once the thread finishes.
    worker = new PoolCheckWorker;
    worker->moveToThread(checkThread);
    connect(checkThread, &QThread::finished, worker, &QObject::deleteLater);
    checkThread->start();

    buildMenus();
    // The label is rewritten after each check. A save may switch `form` from Windows-1252 to
    // UTF-8, and the next check follows that save.
    connect(this, &PoolEditor::checked, formLabel, [this, formLabel] {
        formLabel->setText((form.windows1252     ? QStringLiteral("Windows-1252")
                            : form.byteOrderMark ? tr("UTF-8 with BOM")
                                                 : QStringLiteral("UTF-8")) +
                           QStringLiteral(", ") + lineEndName(form.lineEnd));
    });
    updateTitle();
}

PoolEditor::~PoolEditor()
{
    // quit, then wait. wait blocks until the thread has ended, so a check running on it finishes
    // before the editor's members are destroyed.
    checkThread->quit();
    checkThread->wait();
}

void PoolEditor::buildMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    // The helper returns the action so that Undo and Redo can be kept and enabled later.
    auto add = [this](QMenu* menu, const QString& text, const QKeySequence& keys, auto handler) {
        QAction* a = menu->addAction(text);
        a->setShortcut(keys);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    add(file, tr("&New pool..."), QKeySequence::New, [this] { newPool(); });
    add(file, tr("&Open..."), QKeySequence::Open, [this] {
        // The dialog starts in the folder of the file being edited, or in the working folder for a
        // pool not yet saved.
        const QString dir = path.isEmpty() ? QDir::currentPath() : QFileInfo(path).absolutePath();
        const QString chosen = dlg.openFileName(this, dir,
                                                {tr("Brimlow Files (*.bml)"),
                                                 tr("GIFT, Aiken and Moodle XML files (*.gift *.txt *.xml)"),
                                                 tr("All question files (*.bml *.gift *.txt *.xml)")},
                                                QStringLiteral("bml"));
        if (!chosen.isEmpty())
            openFile(chosen);
    });
    add(file, tr("&Save"), QKeySequence::Save, [this] { save(); });
    add(file, tr("Save &as..."), QKeySequence::SaveAs, [this] { saveAs(); });
    file->addSeparator();
    add(file, tr("&Close"), QKeySequence::Close, [this] { close(); });

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    undoAction = add(edit, tr("&Undo"), QKeySequence::Undo, [this] { editorText->undo(); });
    redoAction = add(edit, tr("&Redo"), QKeySequence::Redo, [this] { editorText->redo(); });
    // Both stay disabled until the editor's undoAvailable and redoAvailable signals enable them.
    undoAction->setEnabled(false);
    redoAction->setEnabled(false);
    connect(editorText, &QPlainTextEdit::undoAvailable, undoAction, &QAction::setEnabled);
    connect(editorText, &QPlainTextEdit::redoAvailable, redoAction, &QAction::setEnabled);
    edit->addSeparator();
    add(edit, tr("Cu&t"), QKeySequence::Cut, [this] { editorText->cut(); });
    add(edit, tr("&Copy"), QKeySequence::Copy, [this] { editorText->copy(); });
    add(edit, tr("&Paste"), QKeySequence::Paste, [this] { editorText->paste(); });
    edit->addSeparator();
    add(edit, tr("&Find..."), QKeySequence::Find, [this] {
        findBar->show();
        findText->setFocus();
        findText->selectAll();
    });
    add(edit, tr("R&eplace..."), QKeySequence(Qt::CTRL | Qt::Key_H), [this] {
        findBar->show();
        (findText->text().isEmpty() ? findText : replaceText)->setFocus();
    });
    add(edit, tr("Find &next"), QKeySequence::FindNext, [this] { findNext(); });
    add(edit, tr("&Go to line..."), QKeySequence(Qt::CTRL | Qt::Key_G), [this] { goToLineClick(); });
}

void PoolEditor::buildFindBar()
{
    findBar = new QWidget(this);
    findBar->setObjectName(QStringLiteral("findBar"));
    auto* row = new QHBoxLayout(findBar);
    row->setContentsMargins(0, 0, 0, 0);
    auto* findLabel = new QLabel(tr("F&ind:"), findBar);
    findText = new QLineEdit(findBar);
    findText->setObjectName(QStringLiteral("findText"));
    findLabel->setBuddy(findText);
    auto* replaceLabel = new QLabel(tr("Replace &with:"), findBar);
    replaceText = new QLineEdit(findBar);
    replaceText->setObjectName(QStringLiteral("replaceText"));
    replaceLabel->setBuddy(replaceText);
    matchCase = new QCheckBox(tr("Match &case"), findBar);
    matchCase->setObjectName(QStringLiteral("matchCase"));
    findNextButton = new QPushButton(tr("Find &next"), findBar);
    findNextButton->setObjectName(QStringLiteral("findNextButton"));
    replaceButton = new QPushButton(tr("&Replace"), findBar);
    replaceButton->setObjectName(QStringLiteral("replaceButton"));
    replaceAllButton = new QPushButton(tr("Replace &all"), findBar);
    replaceAllButton->setObjectName(QStringLiteral("replaceAllButton"));
    auto* hide = new QPushButton(tr("Hide"), findBar);
    hide->setObjectName(QStringLiteral("hideFindBar"));
    // Only the two text fields get a stretch factor of 1, so they take the row's spare width.
    for (QWidget* w :
         std::initializer_list<QWidget*>{findLabel, findText, replaceLabel, replaceText, matchCase,
                                         findNextButton, replaceButton, replaceAllButton, hide})
        row->addWidget(w, w == findText || w == replaceText ? 1 : 0);
    connect(findText, &QLineEdit::returnPressed, this, &PoolEditor::findNext);
    connect(findNextButton, &QPushButton::clicked, this, &PoolEditor::findNext);
    connect(replaceButton, &QPushButton::clicked, this, &PoolEditor::replaceOne);
    connect(replaceAllButton, &QPushButton::clicked, this, &PoolEditor::replaceAll);
    connect(hide, &QPushButton::clicked, this, [this] {
        findBar->hide();
        editorText->setFocus();
    });
    // The bar stays hidden until Find or Replace shows it.
    findBar->hide();
}

void PoolEditor::setTextFont(const QFont& font)
{
    editorText->setFont(font);
    preview->setTextFont(font);
}

bool PoolEditor::isModified() const
{
    return editorText->document()->isModified();
}

void PoolEditor::updateTitle()
{
    const QString name = path.isEmpty() ? tr("New pool") : QDir::toNativeSeparators(path);
    // Qt shows the '[*]' placeholder as '*' only while windowModified is true.
    setWindowTitle(tr("%1[*] - Pool editor").arg(name));
    setWindowModified(isModified());
}

// --- opening

bool PoolEditor::maybeSave()
{
    // A save that fails or is cancelled returns false through save(). The caller then stops, and
    // the changes stay in the editor.
    if (!isModified())
        return true;
    const QString name = path.isEmpty() ? tr("The new pool") : QDir::toNativeSeparators(path);
    switch (dlg.askSaveChanges(this, tr("%1 has changes that are not saved.\nSave them?").arg(name))) {
    case Dialogs::SaveChoice::Save:
        return save();
    case Dialogs::SaveChoice::Discard:
        return true;
    case Dialogs::SaveChoice::Cancel:
        break;
    }
    return false;
}

bool PoolEditor::openFile(const QString& file)
{
    // The question about unsaved changes comes first, even when the file is then refused or fails
    // to read.
    if (!maybeSave())
        return false;
    // The comparison ignores case, so "POOL.BMX" is refused too.
    if (QFileInfo(file).suffix().compare(u"bmx", Qt::CaseInsensitive) == 0) {
        dlg.message(this, tr("Enciphered pools (.bmx) cannot be edited."));
        return false;
    }
    brimlow::FileBytes read = brimlow::ReadWholeFile(localPath(file));
    if (read.error) {
        dlg.errorBox(this, brimlow::FileErrorText(read.error));
        return false;
    }
    // Anything not detected as .bml goes through conversion. Detection looks at both the path and
    // the bytes.
    if (brimlow::DetectQuestionFileFormat(localPath(file), read.bytes) != brimlow::QuestionFileFormat::Bml)
        return openConverted(file);
    showText(file, QByteArray::fromStdString(read.bytes));
    return true;
}

bool PoolEditor::openConverted(const QString& source)
{
    // Next to the original, under a name no file has: the original is never written.
    const QFileInfo in(source);
    // completeBaseName drops only the last suffix: "unit.4.gift" gives "unit.4.bml".
    const QDir folder = in.absoluteDir();
    QString target = folder.filePath(in.completeBaseName() + QStringLiteral(".bml"));
    // Numbers from 2 upward until a free name is found. "quiz.gift" tries "quiz.bml", then "quiz
    // (2).bml", "quiz (3).bml" and so on.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = folder.filePath(QStringLiteral("%1 (%2).bml").arg(in.completeBaseName()).arg(n));
    std::ostringstream converted;
    std::ostringstream errors;
    // Code 2, or no target file afterwards, counts as failure. Any other outcome opens the target
    // and shows what the converter wrote to `converted` as issues.
    const int code = brimlow::RunConvert(localPath(source), localPath(target), false, converted, errors);
    if (code == 2 || !QFileInfo::exists(target)) {
        dlg.errorBox(
            this, tr("%1 cannot be converted into a pool:\n%2")
                      .arg(QDir::toNativeSeparators(source), QString::fromStdString(errors.str()).trimmed()));
        return false;
    }
    brimlow::FileBytes read = brimlow::ReadWholeFile(localPath(target));
    if (read.error) {
        dlg.errorBox(this, brimlow::FileErrorText(read.error));
        return false;
    }
    // showText makes the new .bml the editor's path, so later saves go to it and never to the
    // source.
    showText(target, QByteArray::fromStdString(read.bytes));
    QString text =
        tr("%1 was converted into the new pool %2, which is open now; the original is left as it was.")
            .arg(QDir::toNativeSeparators(source), QDir::toNativeSeparators(target));
    const QString issues = QString::fromStdString(converted.str()).trimmed();
    if (!issues.isEmpty())
        text += QStringLiteral("\n\n") + issues;
    dlg.informationBox(this, text);
    return true;
}

namespace {

QString poolTemplate()
{
    const QStringList lines = {
        QStringLiteral("#Copyright"),
        PoolEditor::tr("(c) the author of this pool"),
        QStringLiteral("#Pool"),
        PoolEditor::tr("Name of the pool"),
        QStringLiteral("#Time"),
        PoolEditor::tr("10 minutes"),
        QStringLiteral("#1"),
        PoolEditor::tr("The first question?"),
        QStringLiteral("#2"),
        PoolEditor::tr("XA: a right answer (X in the first column marks it)"),
        PoolEditor::tr(" B: a wrong answer"),
        PoolEditor::tr(" C: another wrong answer"),
        QStringLiteral("#3"),
        PoolEditor::tr("A remark shown with the solution."),
        QStringLiteral("#"),
    };
    // Lines are joined with '\n' and end with one. The line ends written on save come from
    // NewPoolForm.
    return lines.join(u'\n') + u'\n';
}

} // namespace

bool PoolEditor::newPool(const QString& file)
{
    if (!maybeSave())
        return false;
    const QString text = poolTemplate();
    // Empty bytes clear the editor's state, remove the watched path and run a check on an empty
    // text before the template goes in.
    showText({}, {});
    path = file;
    form = brimlow::NewPoolForm();
    loadedForm = form;
    // With no loaded bytes, writeFile always encodes the text and never writes stored bytes back.
    loadedBytes.clear();
    loadedText.clear();
    editorText->setPlainText(text);
    // A template nobody has saved yet is a change.
    editorText->document()->setModified(true);
    updateTitle();
    runCheck();
    return true;
}

void PoolEditor::showText(const QString& file, const QByteArray& bytes)
{
    // Decoding records the file's encoding, byte order mark and line end in the form. The same
    // form is used when the file is written back.
    const brimlow::PoolText decoded = brimlow::DecodePoolFile(bytes);
    path = file;
    form = decoded.form;
    loadedForm = decoded.form;
    loadedBytes = bytes;
    loadedText = decoded.text;
    // The hash of the bytes as read. writeFile and fileChangedOnDisk compare against it to tell
    // another program's change from none.
    diskHash = sha256(bytes);
    // Findings of the previous text are cleared so that no line is marked wrongly before the new
    // check is shown.
    report = {};
    highlighter->setFindings({});
    editorText->setPlainText(decoded.text);
    editorText->document()->setModified(false);
    watch(path);
    updateTitle();
    // setPlainText fired contentsChanged, which started the timer. The check runs at once instead,
    // and only once.
    checkTimer->stop();
    runCheck();
}

void PoolEditor::watch(const QString& file)
{
    // The watcher holds at most one path, the current file's.
    if (!watcher->files().isEmpty())
        watcher->removePaths(watcher->files());
    // A path that is not on disk yet, such as a new pool's, is watched only after a save has
    // written it.
    if (!file.isEmpty() && QFileInfo::exists(file))
        watcher->addPath(file);
}

// --- saving

bool PoolEditor::save()
{
    return path.isEmpty() ? saveAs() : writeFile(path);
}

bool PoolEditor::saveAs()
{
    const QString start = path.isEmpty() ? QDir::current().filePath(tr("new pool.bml")) : path;
    QString target = dlg.saveFileName(this, tr("Save pool"), start, {tr("Brimlow Files (*.bml)")});
    if (target.isEmpty())
        return false;
    // Only a name with no suffix gets ".bml": "pool" becomes "pool.bml", while "pool.txt" is kept.
    if (QFileInfo(target).suffix().isEmpty())
        target += QStringLiteral(".bml");
    return writeFile(target);
}

bool PoolEditor::writeFile(const QString& target)
{
    const QString text = documentText(editorText->document());
    QByteArray bytes;
    // Stored bytes are reused only when the file was read or written before, and neither the text
    // nor the form has changed since.
    if (!loadedBytes.isEmpty() && text == loadedText && form == loadedForm) {
        bytes = loadedBytes; // nothing changed: the very bytes, whatever their line ends were
    } else {
        brimlow::EncodedPool encoded = brimlow::EncodePoolText(text, form);
        if (encoded.needsUtf8) {
            // An empty firstUnencodable means every character fits Windows-1252, but the bytes
            // would later be taken for UTF-8.
            const QString why =
                encoded.firstUnencodable.isEmpty()
                    ? tr("Written in Windows-1252, this text would be read as UTF-8 the next time.")
                    : tr("Windows-1252 cannot hold the character \"%1\".").arg(encoded.firstUnencodable);
            // Answering No writes nothing, and the form stays Windows-1252.
            if (!dlg.askYesNo(this, why + QLatin1Char('\n') + tr("Save the pool as UTF-8 instead?")))
                return false;
            // The switch to UTF-8 stays in `form` for later saves. The status label follows at the
            // next check.
            form.windows1252 = false;
            encoded = brimlow::EncodePoolText(text, form);
        }
        bytes = encoded.bytes;
    }

    // Someone else's change since we read the file is not overwritten unasked.
    if (target == path && QFileInfo::exists(target)) {
        const brimlow::FileBytes onDisk = brimlow::ReadWholeFile(localPath(target));
        if (!onDisk.error && sha256(QByteArray::fromStdString(onDisk.bytes)) != diskHash &&
            !dlg.askYesNo(this, tr("%1 was changed by another program since it was opened here.\nReplace it "
                                   "with the text of the editor?")
                                    .arg(QDir::toNativeSeparators(target))))
            return false;
    }

    QString error;
    if (!brimlow::saveFileAtomically(target, bytes, &error)) {
        dlg.errorBox(this, tr("%1 cannot be saved: %2").arg(QDir::toNativeSeparators(target), error));
        return false;
    }
    // The state now matches the bytes on disk. Because diskHash equals their hash, the watcher's
    // event for this save asks nothing.
    path = target;
    loadedBytes = bytes;
    loadedText = text;
    loadedForm = form;
    diskHash = sha256(bytes);
    editorText->document()->setModified(false);
    watch(path);
    updateTitle();
    statusBar()->showMessage(tr("Saved %1").arg(QDir::toNativeSeparators(path)), 5000);
    emit saved(path);
    // Pictures are looked for beside the file now.
    runCheck();
    return true;
}

void PoolEditor::fileChangedOnDisk()
{
    // While the reload box is open, other change events are dropped, so the user is never asked
    // twice at once.
    if (askingAboutDisk || path.isEmpty())
        return;
    if (!QFileInfo::exists(path)) {
        // Marking the text modified makes closing ask about saving, and a save writes the file
        // again.
        editorText->document()->setModified(true);
        statusBar()->showMessage(
            tr("%1 was removed; a save writes it again.").arg(QDir::toNativeSeparators(path)));
        return;
    }
    // Watching the path again follows a file that was replaced by a new one under the same name.
    watch(path); // a file replaced by a new one is watched no more
    const brimlow::FileBytes read = brimlow::ReadWholeFile(localPath(path));
    if (read.error)
        return;
    const QByteArray bytes = QByteArray::fromStdString(read.bytes);
    const QByteArray hash = sha256(bytes);
    if (hash == diskHash)
        return; // our own save, or nothing that changed the bytes
    askingAboutDisk = true;
    const bool reload = dlg.askYesNo(
        this, tr("%1 was changed by another program.\nLoad it again? No keeps the text of the editor; a save "
                 "then writes it over the file.")
                  .arg(QDir::toNativeSeparators(path)));
    askingAboutDisk = false;
    if (reload) {
        showText(path, bytes);
    } else {
        // Adopting the new hash means this change is not asked about again, neither here nor by
        // writeFile's own check. The editor's text then replaces the file at the next save.
        diskHash = hash;
        editorText->document()->setModified(true);
    }
}

void PoolEditor::closeEvent(QCloseEvent* event)
{
    // Closing is refused when the user cancels or the save fails.
    if (maybeSave()) {
        event->accept();
        // The next pool starts afresh; the window may be shown again.
        checkTimer->stop();
        emit closed();
    } else {
        event->ignore();
    }
}

// --- the live check

void PoolEditor::textChanged()
{
    // The recolouring in showReport also changes the document's contents. Without this guard each
    // check would start another check, over and over.
    if (!recolouring)
        checkTimer->start();
}

std::string PoolEditor::checkPath() const
{
    // A new pool's pictures are looked for in the working folder, where Save as starts.
    return localPath(path.isEmpty() ? QDir::current().filePath(QStringLiteral("new.bml")) : path);
}

void PoolEditor::runCheck()
{
    checkTimer->stop();
    const QString text = documentText(editorText->document());
    // size() counts QChar units, not encoded bytes. A text of 20000 characters, for example, is
    // checked on the GUI thread.
    if (text.size() <= ThreadedCheckBytes) {
        // A check on the GUI thread moves `generation` on, so any older result still queued is
        // dropped by showReport.
        ++generation;
        if (!checkRunning) {
            showReport(brimlow::CheckPoolBytes(checkPath(), checkBytes(text, form)), generation);
            return;
        }
    }
    // Reached for large texts, and for small ones while a threaded check runs; startCheck then
    // queues the text.
    startCheck(text);
}

void PoolEditor::startCheck(const QString& text)
{
    if (checkRunning) {
        checkPending = true; // the newest text goes when the running check ends
        return;
    }
    checkRunning = true;
    checkPending = false;
    // The number of this text. showReport compares it with `generation` to drop a result that is
    // out of date.
    const quint64 gen = ++generation;
    // The text, the form and the path are captured by value when the check is sent, so the worker
    // reads none of them while the user keeps typing.
    QMetaObject::invokeMethod(worker, [this, text, gen, form = form, file = checkPath()] {
        auto result =
            std::make_shared<brimlow::PoolReport>(brimlow::CheckPoolBytes(file, checkBytes(text, form)));
        // Queued back to the editor's thread. checkRunning and checkPending are read and written
        // only on the GUI thread.
        QMetaObject::invokeMethod(
            this,
            [this, result, gen] {
                checkRunning = false;
                if (checkPending) {
                    runCheck(); // findings of a text that is gone would point at the wrong lines
                    return;
                }
                showReport(std::move(*result), gen);
            },
            Qt::QueuedConnection);
    });
}

void PoolEditor::showReport(brimlow::PoolReport r, quint64 gen)
{
    // Only the result for the newest text is shown; an older one is dropped here.
    if (gen != generation)
        return;
    report = std::move(r);
    std::map<int, brimlow::Severity> lines;
    int errors = 0;
    findingsList->clear();
    for (const brimlow::Finding& f : report.findings) {
        const bool error = f.severity == brimlow::Severity::Error;
        errors += error ? 1 : 0;
        if (f.line > 0) {
            auto [it, added] = lines.emplace(f.line, f.severity);
            if (!added && error)
                it->second = brimlow::Severity::Error;
        }
        const QString kind = error ? tr("error") : tr("warning");
        const QString where = f.line > 0 ? tr("Line %1").arg(f.line) : tr("File");
        auto* item = new QListWidgetItem(
            QStringLiteral("%1: %2: %3").arg(where, kind, QString::fromStdString(f.message)), findingsList);
        // findingActivated reads the line back from here.
        item->setData(Qt::UserRole, f.line);
        item->setForeground(error ? QColor(Qt::darkRed) : QColor(0x80, 0x50, 0x00));
        item->setToolTip(tr("Activate to go to the line"));
    }
    // Every finding that is not an error counts as a warning.
    const int warnings = static_cast<int>(report.findings.size()) - errors;
    // Two errors and one warning give "Findings: 2 errors, 1 warning". The '&d' is the mnemonic of
    // the list's buddy label.
    findingsSummary->setText(
        report.findings.empty()
            ? tr("Fin&dings: none")
            : tr("Fin&dings: %1, %2")
                  .arg(errors == 1 ? tr("1 error") : tr("%1 errors").arg(errors),
                       warnings == 1 ? tr("1 warning") : tr("%1 warnings").arg(warnings)));
    recolouring = true; // colours are no edit
    highlighter->setFindings(lines);
    recolouring = false;
    // The question summaries have changed, so the preview is refreshed.
    updatePreview();
    emit checked();
}

void PoolEditor::findingActivated(QListWidgetItem* item)
{
    const int line = item->data(Qt::UserRole).toInt();
    if (line > 0) {
        goToLine(line);
        editorText->setFocus();
    }
}

// --- the preview

void PoolEditor::updatePreview()
{
    // blockNumber counts from 0, and question lines count from 1.
    const int line = editorText->textCursor().blockNumber() + 1;
    const brimlow::QuestionSummary* at = nullptr;
    for (const brimlow::QuestionSummary& q : report.questions) {
        if (q.line > 0 && q.line <= line)
            at = &q;
        else if (q.line > line)
            break;
    }
    const int number = at ? at->number : 0;
    // The preview is redrawn only when the question or its text has changed. With no question (0)
    // it is always shown again.
    if (number == previewed && number != 0 && preview->question().Text == at->text)
        return;
    previewed = number;
    preview->showQuestion(at, static_cast<int>(report.questions.size()), brimlow::PoolFolderOf(checkPath()));
}

// --- moving and finding

void PoolEditor::goToLine(int line)
{
    // A line below 1 counts as 1. A line past the end finds no valid block, and the cursor stays
    // where it is.
    const QTextBlock block = editorText->document()->findBlockByNumber(std::max(line, 1) - 1);
    if (!block.isValid())
        return;
    QTextCursor c(block);
    editorText->setTextCursor(c);
    editorText->centerCursor();
}

void PoolEditor::goToLineClick()
{
    // Offered from 1 to the block count, starting at the cursor's line. Cancelling returns no
    // number, so the cursor does not move.
    const int lines = editorText->document()->blockCount();
    const int current = editorText->textCursor().blockNumber() + 1;
    if (const auto line =
            dlg.askNumber(this, tr("Go to line"), tr("Line (1 to %1):").arg(lines), current, 1, lines))
        goToLine(*line);
}

bool PoolEditor::findNext()
{
    const QString needle = findText->text();
    if (needle.isEmpty())
        return false;
    const QTextDocument::FindFlags flags =
        matchCase->isChecked() ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags();
    // The search starts at the cursor, and after its selection when there is one, so repeating it
    // steps from match to match.
    QTextCursor found = editorText->document()->find(needle, editorText->textCursor(), flags);
    if (found.isNull()) // from the top again
        found = editorText->document()->find(needle, 0, flags);
    if (found.isNull()) {
        statusBar()->showMessage(tr("\"%1\" is not found.").arg(needle), 5000);
        return false;
    }
    editorText->setTextCursor(found);
    return true;
}

void PoolEditor::replaceOne()
{
    const QString needle = findText->text();
    const QTextCursor c = editorText->textCursor();
    const Qt::CaseSensitivity cs = matchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The text is replaced only when the selection is the needle itself, using the case rule of
    // the checkbox. Otherwise this acts as a plain Find next.
    if (c.hasSelection() && c.selectedText().compare(needle, cs) == 0) {
        QTextCursor edit = c;
        edit.insertText(replaceText->text());
    }
    findNext();
}

int PoolEditor::replaceAll()
{
    const QString needle = findText->text();
    if (needle.isEmpty())
        return 0;
    const QTextDocument::FindFlags flags =
        matchCase->isChecked() ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags();
    QTextDocument* doc = editorText->document();
    QTextCursor edit(doc);
    edit.beginEditBlock(); // one step to undo
    int count = 0;
    // After insertText, each search goes on from the end of the inserted text. A replacement that
    // contains the needle, "a" to "aa" for example, is therefore not searched again and the loop
    // ends.
    for (QTextCursor found = doc->find(needle, 0, flags); !found.isNull();
         found = doc->find(needle, found, flags)) {
        found.insertText(replaceText->text());
        ++count;
    }
    edit.endEditBlock();
    // '%n' takes the plural form that suits `count`.
    statusBar()->showMessage(tr("%n replaced.", nullptr, count), 5000);
    return count;
}
