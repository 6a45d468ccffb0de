// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QFont>
#include <QMainWindow>
#include <QString>
#include <map>
#include <memory>

#include "checker/checker.h"
#include "editor/pooltext.h"

class Dialogs;
class PoolHighlighter;
class QAction;
class QCheckBox;
class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QThread;
class QTimer;
class QuestionPreview;
class PoolCheckWorker;

// The pool editor: a pool's text with its syntax coloured, the checker's findings as the text is
// typed, and the question under the cursor as the learner will see it. A save writes the text back
// in the file's own encoding and line ends, atomically.
class PoolEditor : public QMainWindow {
    Q_OBJECT
public:
    // The check runs on the GUI thread for texts up to this size, on a thread of its own above it.
    static constexpr qsizetype ThreadedCheckBytes = 32 * 1024;
    // The pause after the last key before the check starts.
    static constexpr int CheckDelayMs = 10;

    // `dialogs` answers every box; `textFont` is the main window's font of the question box.
    PoolEditor(Dialogs& dialogs, const QFont& textFont, QWidget* parent = nullptr);
    ~PoolEditor() override;

    // Opens `path`: a pool as it is; a GIFT, Aiken or Moodle XML file converted into a new .bml
    // beside it, which is opened instead. Asks first about unsaved changes. False when nothing was
    // opened (a box has said why).
    bool openFile(const QString& path);
    // A new pool from a short template, UTF-8 with CR LF, to be saved at `path` (empty: asked for).
    // Asks first about unsaved changes.
    bool newPool(const QString& path = {});
    // Save and "Save as...": false when the file was not written.
    bool save();
    bool saveAs();

    QString filePath() const { return path; }
    const brimlow::PoolFileForm& fileForm() const { return form; }
    bool isModified() const;
    void setTextFont(const QFont& font);

    // The debounce timer's handler: checks the text as it is now.
    void runCheck();
    // The findings and questions of the last check that was shown.
    const brimlow::PoolReport& lastReport() const { return report; }
    // The file watcher's handler: the file on disk was changed (or replaced) by someone else.
    void fileChangedOnDisk();
    // Puts the cursor at the start of `line` (from 1).
    void goToLine(int line);
    void goToLineClick();
    // Find and replace on the find bar's fields; false when the text was not found.
    bool findNext();
    void replaceOne();
    int replaceAll();
    // The question at the cursor, as the preview shows it (0: none).
    int previewedQuestion() const { return previewed; }

    QPlainTextEdit* editorText = nullptr;
    QListWidget* findingsList = nullptr;
    QuestionPreview* preview = nullptr;
    QWidget* findBar = nullptr;
    QLineEdit* findText = nullptr;
    QLineEdit* replaceText = nullptr;
    QCheckBox* matchCase = nullptr;
    QPushButton* findNextButton = nullptr;
    QPushButton* replaceButton = nullptr;
    QPushButton* replaceAllButton = nullptr;
    QLabel* findingsSummary = nullptr;
    QTimer* checkTimer = nullptr;
    PoolHighlighter* highlighter = nullptr;

signals:
    // The file `path` was written.
    void saved(const QString& path);
    // The findings of a check are on show.
    void checked();
    // The window was closed (its unsaved changes saved or dropped).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildFindBar();
    // Unsaved changes: true when the caller may go on (saved or discarded).
    bool maybeSave();
    void showText(const QString& filePath, const QByteArray& bytes);
    bool openConverted(const QString& source);
    bool writeFile(const QString& target);
    void watch(const QString& file);
    void textChanged();
    void startCheck(const QString& text);
    void showReport(brimlow::PoolReport r, quint64 generation);
    void updatePreview();
    void findingActivated(QListWidgetItem* item);
    void updateTitle();
    std::string checkPath() const;

    Dialogs& dlg;
    QString path;
    brimlow::PoolFileForm form;
    QByteArray loadedBytes; // the file as last read or written
    QString loadedText;     // its text, to tell whether anything changed
    brimlow::PoolFileForm loadedForm;
    QByteArray diskHash; // SHA-256 of what we know the file on disk to hold
    brimlow::PoolReport report;
    int previewed = 0;
    bool askingAboutDisk = false;
    bool recolouring = false;

    // The check off the GUI thread: one at a time, the newest text next.
    QThread* checkThread = nullptr;
    PoolCheckWorker* worker = nullptr;
    quint64 generation = 0; // of the newest text sent
    bool checkRunning = false;
    bool checkPending = false;

    QFileSystemWatcher* watcher = nullptr;
    QAction* undoAction = nullptr;
    QAction* redoAction = nullptr;
};
