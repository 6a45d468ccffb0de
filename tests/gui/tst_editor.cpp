// SPDX-License-Identifier: MIT
// The pool editor: its colours, the live check's findings, saving in the file's own encoding and
// line ends, the preview, a file changed on disk, the close prompt, the converted import, and the
// main window's offer to load a saved pool again.
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextLayout>

#include "app/commandline.h"
#include "app/translations.h"
#include "editor/pooleditor.h"
#include "editor/poolhighlighter.h"
#include "editor/questionpreview.h"
#include "mainwinfixture.h"
#include "testrun/windows/answercontrols.h"

namespace {

// Reads the whole file, or an empty array when it cannot be opened, so a missing file compares
// equal to an empty one.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Any open failure or short write ends the whole run through qFatal rather than failing one test,
// since every check after it would compare against a file that is not there.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// An editor whose boxes FakeDialogs answers, and a folder for its files.
struct EditorFixture {
    // Declaration order matters: the fake dialogs keep a pointer to this script and the editor
    // keeps the dialogs, so both must be built first. Members are destroyed in reverse, so the
    // editor goes before the dialogs and the script.
    FakeDialogs::Script script;
    FakeDialogs dialogs{&script};
    // QTemporaryDir removes its folder and everything in it when the fixture is destroyed.
    QTemporaryDir dir;
    // Every box the editor shows goes through the fake dialogs, whose answers the script sets and
    // whose shown texts it records.
    PoolEditor editor{dialogs, QFont()};

    // Returns the full path inside the temporary folder, so callers can hand it straight to
    // openFile.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        writeFile(path, bytes);
        return path;
    }
    // Types `text` at the end of line `line` (from 1), as a user would.
    void typeAtEndOf(int line, const QString& text)
    {
        QTextCursor c(editor.editorText->document()->findBlockByNumber(line - 1));
        c.movePosition(QTextCursor::EndOfBlock);
        // Inserting through the widget, not through a detached cursor, puts the change on the
        // document's undo stack the way a keystroke would, so undo can take it back.
        editor.editorText->setTextCursor(c);
        editor.editorText->insertPlainText(text);
    }
    // Lines count from 1 here too: cursorTo(7) lands in the first question of the preview test's
    // pool.
    void cursorTo(int line) { editor.goToLine(line); }
    // The findings list as "line: severity", in order.
    QStringList findings() const
    {
        // The finding's line comes from the item's UserRole data, not from its text.
        QStringList out;
        for (int i = 0; i < editor.findingsList->count(); ++i) {
            const QListWidgetItem* item = editor.findingsList->item(i);
            out << QStringLiteral("%1:%2")
                       .arg(item->data(Qt::UserRole).toInt())
                       .arg(item->text().contains(QLatin1String(": error:")) ? QStringLiteral("error")
                                                                             : QStringLiteral("warning"));
        }
        return out;
    }
    // The lines (from 1) that carry a wavy underline.
    QList<int> underlined() const
    {
        // Collects the lines in document order. The formats read are the layout's extra ranges,
        // where the highlighter puts its colours and underlines.
        QList<int> out;
        for (QTextBlock b = editor.editorText->document()->begin(); b.isValid(); b = b.next())
            for (const QTextLayout::FormatRange& r : b.layout()->formats())
                if (r.format.underlineStyle() == QTextCharFormat::WaveUnderline) {
                    // Block numbers are from 0, hence the +1. The break keeps a line with several
                    // wavy ranges from being listed twice.
                    out << b.blockNumber() + 1;
                    break;
                }
        return out;
    }
};

// The kinds coloured on one line: "marker@0+2" and so on.
QStringList kindsOf(const QTextBlock& block)
{
    // Lists only the ranges that carry the highlighter's kind property, so plain formats such as
    // underlines without a kind are left out. Start and length are offsets within the block.
    QStringList out;
    for (const QTextLayout::FormatRange& r : block.layout()->formats()) {
        // On the right-answer line "XA: Mercury" this gives the mark at 0 with length 1 and the
        // answer letter at 1 with length 2, i.e. "rightMark@0+1" and "answerLetter@1+2".
        const QString kind = r.format.property(PoolHighlighter::KindProperty).toString();
        if (!kind.isEmpty())
            out << QStringLiteral("%1@%2+%3").arg(kind).arg(r.start).arg(r.length);
    }
    return out;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data supplies the rows its partner
// runs once each.
class TestEditor : public QObject {
    Q_OBJECT
private slots:
    // Test mode sends QStandardPaths to separate test locations, so the user's own settings and
    // data are not touched.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void highlighting_data();
    void highlighting();
    void findingsAtTheirLines();
    void saveKeepsTheForm_data();
    void saveKeepsTheForm();
    void unchangedSaveIsByteIdentical_data();
    void unchangedSaveIsByteIdentical();
    void windows1252CannotHoldTheText();
    void newPoolIsCleanUtf8CrLf();
    void previewShowsTheQuestionAtTheCursor();
    void findReplaceAndGoToLine();
    void fileChangedOnDisk();
    void closeAsksAboutUnsavedChanges();
    void otherFormatsOpenConverted();
    void mainWindowOffersReload();
    void openMenuAndCommandLine();
    void accessibleAndKeys_data();
    void accessibleAndKeys();
};

// Every row uses the same whole pool and checks one line of it. How a line is coloured depends on
// the lines before it, so a line cannot be highlighted on its own.
void TestEditor::highlighting_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("line");
    QTest::addColumn<QStringList>("kinds");
    const QStringList pool = {
        QStringLiteral("#Copyright"),  // 1
        QStringLiteral("Someone"),     // 2
        QStringLiteral("#Time"),       // 3
        QStringLiteral("#1"),          // 4: a header value, even when it looks like a marker
        QStringLiteral("#1 trailing"), // 5
        QStringLiteral("XA: question text, not an answer"),
        QStringLiteral("#2"),          // 7
        QStringLiteral("XA: Mercury"), // 8
        QStringLiteral(" B: Venus"),   // 9
        QStringLiteral("xC: Earth"),   // 10
        QStringLiteral("no letter"),   // 11
        QStringLiteral("#3"),          // 12
        QStringLiteral("XA: remark"),  // 13
        QStringLiteral("#4"),          // 14
        QStringLiteral("saturn.png"),  // 15
        QStringLiteral("#pool"),       // 16: no header key
        QStringLiteral("#1"),          // 17
        QStringLiteral("#2"),          // 18: the loader takes it as question text
        QStringLiteral(" A: text"),    // 19
    };
    // Adds one row: the shared pool, the line (from 1) and the kinds expected on it.
    auto row = [&](const char* name, int line, const QStringList& kinds) {
        QTest::newRow(name) << pool << line << kinds;
    };
    row("header key", 1, {QStringLiteral("headerKey@0+10")});
    row("header value", 2, {QStringLiteral("headerValue@0+7")});
    row("marker as a header value", 4, {QStringLiteral("headerValue@0+2")});
    row("question marker with text after it", 5, {QStringLiteral("marker@0+2")});
    row("question line", 6, {});
    row("answer marker", 7, {QStringLiteral("marker@0+2")});
    // The X at 0 is the right mark; the letter and colon at 1 and 2 are the answer letter.
    row("right answer", 8, {QStringLiteral("rightMark@0+1"), QStringLiteral("answerLetter@1+2")});
    // With a leading space there is no right mark, but the letter still starts at offset 1.
    row("wrong answer", 9, {QStringLiteral("answerLetter@1+2")});
    // A lower-case x still counts as the right mark.
    row("lower-case mark", 10, {QStringLiteral("rightMark@0+1"), QStringLiteral("answerLetter@1+2")});
    row("answer without letter", 11, {});
    row("remark line", 13, {});
    // The line after "#4" is the picture's file name, ten characters here.
    row("picture name", 15, {QStringLiteral("picture@0+10")});
    // "#pool" is not a known header key, so all five characters are coloured as a marker.
    row("look-alike key", 16, {QStringLiteral("marker@0+5")});
    row("#2 right after #1", 18, {QStringLiteral("marker@0+2")});
    row("answer read as question text", 19, {});
}

// Highlights a bare document with no editor around it. rehighlight makes sure every block has its
// formats before the layout of the asked line is read.
void TestEditor::highlighting()
{
    QFETCH(QStringList, lines);
    QFETCH(int, line);
    QFETCH(QStringList, kinds);
    QTextDocument doc;
    PoolHighlighter highlighter(&doc);
    doc.setPlainText(lines.join(u'\n'));
    highlighter.rehighlight();
    QCOMPARE(kindsOf(doc.findBlockByNumber(line - 1)), kinds);
}

// Findings are listed with their lines and underlined there; a fix typed in clears both, and
// activating a finding puts the cursor on its line.
void TestEditor::findingsAtTheirLines()
{
    EditorFixture fx;
    const QString path = fx.write(QStringLiteral("p.bml"), "#1\r\n"      // 1
                                                           "First\r\n"   // 2
                                                           "#2\r\n"      // 3
                                                           " A: one\r\n" // 4
                                                           " B: two\r\n" // 5
                                                           "#1\r\n"      // 6
                                                           "Second\r\n"  // 7
                                                           "#2\r\n"      // 8
                                                           "XA: one\r\n" // 9
                                                           "#Time \r\n"  // 10: no header key
                                                           "10 minutes\r\n"
                                                           "#\r\n");
    QVERIFY(fx.editor.openFile(path));
    QCOMPARE(fx.findings(), QStringList({QStringLiteral("1:error"), QStringLiteral("10:warning")}));
    QCOMPARE(fx.underlined(), QList<int>({1, 10}));
    // The very findings of --check.
    const brimlow::PoolReport check = brimlow::CheckPoolFile(QFile::encodeName(path).toStdString());
    QCOMPARE(fx.editor.lastReport().findings.size(), check.findings.size());
    for (std::size_t i = 0; i < check.findings.size(); ++i)
        QCOMPARE(fx.editor.lastReport().findings[i].message, check.findings[i].message);

    // Typing restarts the pause; the check runs when it ends (its handler, called here).
    QTextCursor c(fx.editor.editorText->document()->findBlockByNumber(3));
    c.deleteChar();
    c.insertText(QStringLiteral("X"));
    // The edit only starts the pause timer. The findings stay as they were until runCheck, the
    // timer's handler, is called by hand on the next line.
    QVERIFY(fx.editor.checkTimer->isActive());
    QCOMPARE(fx.findings().size(), 2); // nothing checked before the pause ends
    fx.editor.runCheck();
    QCOMPARE(fx.findings(), QStringList(QStringLiteral("10:warning")));
    QCOMPARE(fx.underlined(), QList<int>({10}));

    // After the fix the first item left is the line-10 warning. Activating it must move the cursor
    // to that line.
    emit fx.editor.findingsList->itemActivated(fx.editor.findingsList->item(0));
    QCOMPARE(fx.editor.editorText->textCursor().blockNumber() + 1, 10);
}

// Each row gives the file's bytes before, the bytes expected after the two typed characters are
// saved, and the encoding and line-end text the form label must show on opening.
void TestEditor::saveKeepsTheForm_data()
{
    // The file as it is, and as it must be after "!" was typed at the end of line 2 and "ä" at the
    // end of line 3.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("form");
    // Each typed character must come out in the file's own encoding and with its own line ends.
    QTest::newRow("UTF-8, CR LF") << QByteArray("#1\r\nQ\r\n#2\r\nXA: x\r\n")
                                  << QByteArray("#1\r\nQ!\r\n#2\xC3\xA4\r\nXA: x\r\n")
                                  << QStringLiteral("UTF-8, CR LF");
    QTest::newRow("UTF-8, LF") << QByteArray("#1\nQ\n#2\nXA: x\n")
                               << QByteArray("#1\nQ!\n#2\xC3\xA4\nXA: x\n") << QStringLiteral("UTF-8, LF");
    QTest::newRow("UTF-8 with BOM, CR LF") << QByteArray("\xEF\xBB\xBF#1\r\nQ\r\n#2\r\nXA: x\r\n")
                                           << QByteArray("\xEF\xBB\xBF#1\r\nQ!\r\n#2\xC3\xA4\r\nXA: x\r\n")
                                           << QStringLiteral("UTF-8 with BOM, CR LF");
    // For Windows-1252 files the new text is written in that encoding, not as UTF-8, and the bytes
    // already there are kept.
    QTest::newRow("Windows-1252, CR LF")
        << QByteArray("#1\r\nQ \xFC\r\n#2\r\nXA: x\r\n") << QByteArray("#1\r\nQ \xFC!\r\n#2\xE4\r\nXA: x\r\n")
        << QStringLiteral("Windows-1252, CR LF");
    QTest::newRow("Windows-1252, LF, euro sign")
        << QByteArray("#1\nQ \x80\n#2\nXA: x\n") << QByteArray("#1\nQ \x80!\n#2\xE4\nXA: x\n")
        << QStringLiteral("Windows-1252, LF");
    // A file with bare CR line ends is reported as "UTF-8, CR" and keeps bare CRs on save.
    QTest::newRow("lone CR") << QByteArray("#1\rQ\r#2\rXA: x\r") << QByteArray("#1\rQ!\r#2\xC3\xA4\rXA: x\r")
                             << QStringLiteral("UTF-8, CR");
    // A last line without a line end stays without one after saving.
    QTest::newRow("no line end at the end")
        << QByteArray("#1\r\nQ\r\n#2\r\nXA: x") << QByteArray("#1\r\nQ!\r\n#2\xC3\xA4\r\nXA: x")
        << QStringLiteral("UTF-8, CR LF");
    // Ctrl-Z and the bytes after it, even ones that are not valid text, come back unchanged.
    QTest::newRow("Ctrl-Z and what follows it")
        << QByteArray("#1\r\nQ\r\n#2\r\nXA: x\r\n\x1A\xFF junk")
        << QByteArray("#1\r\nQ!\r\n#2\xC3\xA4\r\nXA: x\r\n\x1A\xFF junk") << QStringLiteral("UTF-8, CR LF");
    // Three CR LF line ends against one bare LF: the file is taken as CR LF, so the LF after "#2"
    // is saved as CR LF.
    QTest::newRow("mixed line ends take the most common")
        << QByteArray("#1\r\nQ\r\n#2\nXA: x\r\n") << QByteArray("#1\r\nQ!\r\n#2\xC3\xA4\r\nXA: x\r\n")
        << QStringLiteral("UTF-8, CR LF");
}

// The form label is checked right after opening, before any edit can change it.
void TestEditor::saveKeepsTheForm()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QString, form);
    EditorFixture fx;
    const QString path = fx.write(QStringLiteral("p.bml"), before);
    QVERIFY(fx.editor.openFile(path));
    QCOMPARE(fx.editor.findChild<QLabel*>(QStringLiteral("fileFormLabel"))->text(), form);
    fx.typeAtEndOf(2, QStringLiteral("!"));
    fx.typeAtEndOf(3, QString(QChar(0xE4)));
    QVERIFY(fx.editor.isModified());
    // The saved signal must fire exactly once per successful save, and no box may be shown for a
    // plain save.
    QSignalSpy saved(&fx.editor, &PoolEditor::saved);
    QVERIFY(fx.editor.save());
    QCOMPARE(readFile(path), after);
    QCOMPARE(saved.size(), 1);
    QVERIFY(!fx.editor.isModified());
    QVERIFY(fx.script.shown.isEmpty());
}

// Byte sequences a decode and re-encode could alter: mixed line ends, a no-break space, high
// Windows-1252 bytes, a BOM in front of them, and an empty file.
void TestEditor::unchangedSaveIsByteIdentical_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("mixed line ends") << QByteArray("#1\r\nQ\n#2\rXA: x\r\n \n");
    QTest::newRow("no-break space") << QByteArray("#1\r\nQ\xC2\xA0?\r\n#2\r\nXA: x\r\n");
    QTest::newRow("Windows-1252 high bytes")
        << QByteArray("#1\r\n\x80\x81\x8D\x9F\xA0\xFF\r\n#2\r\nXA: x\r\n");
    QTest::newRow("BOM before Windows-1252")
        << QByteArray("\xEF\xBB\xBF#1\r\nGr\xF6\xDF\x65\r\n#2\r\nXA: x\r\n");
    QTest::newRow("empty file") << QByteArray();
}

// A pool saved without a change, or with a change undone, keeps every byte.
void TestEditor::unchangedSaveIsByteIdentical()
{
    // The first save is made with no change at all. The second comes after a typed character was
    // undone, so the text matches but the document has been edited.
    QFETCH(QByteArray, bytes);
    EditorFixture fx;
    const QString path = fx.write(QStringLiteral("p.bml"), bytes);
    QVERIFY(fx.editor.openFile(path));
    QVERIFY(fx.editor.save());
    QCOMPARE(readFile(path), bytes);
    fx.typeAtEndOf(1, QStringLiteral("x"));
    fx.editor.editorText->undo();
    QVERIFY(fx.editor.save());
    QCOMPARE(readFile(path), bytes);
    // Through the encoder too: a change elsewhere keeps the rest of the line's bytes.
    if (!bytes.contains('\n') || bytes.contains("\r\nQ\n"))
        return;
    fx.typeAtEndOf(1, QStringLiteral("x"));
    QVERIFY(fx.editor.save());
    QByteArray expected = bytes;
    // The x goes right after "#1" on the first line. In the BOM row "#1" starts after the three
    // BOM bytes, at 3, so the x lands at 5.
    expected.insert(expected.indexOf("#1") + 2, 'x');
    QCOMPARE(readFile(path), expected);
}

// A character Windows-1252 has no byte for: asked, the file becomes UTF-8, or is left alone.
void TestEditor::windows1252CannotHoldTheText()
{
    EditorFixture fx;
    const QByteArray bytes("#1\r\nGr\xF6\xDF\x65\r\n#2\r\nXA: x\r\n");
    const QString path = fx.write(QStringLiteral("p.bml"), bytes);
    QVERIFY(fx.editor.openFile(path));
    fx.typeAtEndOf(2, QString(QChar(0x03A9)));
    // Refusing the offer to change to UTF-8 makes the save fail and leaves every byte on disk as
    // it was. The question shown names the character.
    fx.script.yesAnswer = false;
    QVERIFY(!fx.editor.save());
    QCOMPARE(readFile(path), bytes);
    QVERIFY(fx.script.shown.last().contains(QString(QChar(0x03A9))));
    fx.script.yesAnswer = true;
    QVERIFY(fx.editor.save());
    QCOMPARE(readFile(path), QByteArray("#1\r\nGr\xC3\xB6\xC3\x9F\x65\xCE\xA9\r\n#2\r\nXA: x\r\n"));
    QVERIFY(!fx.editor.fileForm().windows1252);
}

// A new pool is UTF-8 with CR LF, and its template passes the check.
void TestEditor::newPoolIsCleanUtf8CrLf()
{
    // A new pool counts as modified until saved, and its template already parses to one question
    // with no findings.
    EditorFixture fx;
    const QString path = fx.dir.filePath(QStringLiteral("new.bml"));
    QVERIFY(fx.editor.newPool(path));
    QVERIFY(fx.editor.isModified());
    QVERIFY(fx.editor.lastReport().findings.empty());
    QCOMPARE(fx.editor.lastReport().questions.size(), std::size_t(1));
    QVERIFY(fx.editor.save());
    const QByteArray bytes = readFile(path);
    QVERIFY(bytes.startsWith("#Copyright\r\n"));
    // Equal counts of LF and CR LF mean no bare LF, and no double line break means the template
    // has no empty line.
    QVERIFY(!bytes.contains("\n\n") && bytes.count('\n') == bytes.count("\r\n"));
    QVERIFY(!bytes.contains("\xEF\xBB\xBF"));
    QVERIFY(brimlow::CheckPoolFile(QFile::encodeName(path).toStdString()).findings.empty());
}

// The question at the cursor as the learner sees it: its text, its controls with the right answers
// ticked, its remark and its picture.
void TestEditor::previewShowsTheQuestionAtTheCursor()
{
    EditorFixture fx;
    // The picture is written beside the pool, since the pool names it only as "blue.bmp".
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(fx.dir.filePath(QStringLiteral("blue.bmp"))));
    const QString path =
        fx.write(QStringLiteral("p.bml"),
                 "#Pool\r\nP\r\n"
                 "#1\r\nOne right\r\n#2\r\n A: a\r\nXB: b\r\n#3\r\nBecause.\r\n"
                 "#1\r\nTwo right\r\n#2\r\nXA: a\r\n B: b\r\nXC: c\r\n#4\r\nblue.bmp\r\n#\r\n");
    // Lines of this pool: 1 to 2 are the header, 3 to 9 the first question (its answers on 6 and
    // 7, its remark on 9), 10 to 18 the second, with its answers on 13 to 15 and its picture name
    // on 17.
    QVERIFY(fx.editor.openFile(path));
    QuestionPreview* p = fx.editor.preview;
    // On a header line no question is previewed, shown as 0, and both answer boxes are hidden.
    fx.cursorTo(1);
    QCOMPARE(fx.editor.previewedQuestion(), 0);
    QVERIFY(p->answers->radioGroupBox()->isHidden() && p->answers->checkGroupBox()->isHidden());

    fx.cursorTo(7);
    QCOMPARE(fx.editor.previewedQuestion(), 1);
    QCOMPARE(p->previewHeading->text(), QStringLiteral("Question 1 of 2"));
    // The preview text shows the answers without their X marks, so the learner's view does not
    // give away the right one.
    QCOMPARE(p->previewText->toPlainText(), QStringLiteral("\nOne right\n\n A: a\n B: b"));
    QVERIFY(!p->answers->radioGroupBox()->isHidden());
    // The first question has one marked answer and is shown with radio buttons. Only the second is
    // ticked, and only two of them are visible because it has two answers.
    QVERIFY(!p->answers->radio(1)->isChecked() && p->answers->radio(2)->isChecked());
    QVERIFY(p->answers->radio(2)->isVisibleTo(p) && !p->answers->radio(3)->isVisibleTo(p));
    QCOMPARE(p->previewRemark->text(), QStringLiteral("Remark: Because."));
    QVERIFY(p->previewPicture->pixmap().isNull());

    // The second question has two marked answers and is shown with check boxes, 1 and 3 ticked.
    // The box's accessible description is the answer's text.
    fx.cursorTo(13);
    QCOMPARE(fx.editor.previewedQuestion(), 2);
    QVERIFY(p->answers->radioGroupBox()->isHidden() && !p->answers->checkGroupBox()->isHidden());
    QVERIFY(p->answers->check(1)->isChecked() && !p->answers->check(2)->isChecked() &&
            p->answers->check(3)->isChecked());
    QCOMPARE(p->answers->check(2)->accessibleDescription(), QStringLiteral("b"));
    QCOMPARE(p->previewPicture->pixmap().size(), QSize(40, 30));

    // Typed changes reach the preview with the next check.
    fx.typeAtEndOf(11, QStringLiteral(" now"));
    fx.editor.runCheck();
    QVERIFY(p->previewText->toPlainText().startsWith(QStringLiteral("\nTwo right now\n")));
}

void TestEditor::findReplaceAndGoToLine()
{
    EditorFixture fx;
    // Document positions count the line breaks: "#1\n" is 3 characters and "red or " 7 more, so
    // the case-sensitive match "Red" starts at 10.
    const QString path = fx.write(QStringLiteral("p.bml"), "#1\r\nred or Red\r\n#2\r\nXA: red\r\n");
    QVERIFY(fx.editor.openFile(path));
    fx.editor.findText->setText(QStringLiteral("Red"));
    fx.editor.matchCase->setChecked(true);
    QVERIFY(fx.editor.findNext());
    QCOMPARE(fx.editor.editorText->textCursor().blockNumber(), 1);
    QCOMPARE(fx.editor.editorText->textCursor().selectionStart(), 10);
    fx.editor.matchCase->setChecked(false);
    fx.editor.replaceText->setText(QStringLiteral("blue"));
    QCOMPARE(fx.editor.replaceAll(), 3);
    QCOMPARE(fx.editor.editorText->toPlainText(), QStringLiteral("#1\nblue or blue\n#2\nXA: blue\n"));
    // A single undo takes back every replacement, so replaceAll makes them as one edit.
    fx.editor.editorText->undo(); // one step
    QCOMPARE(fx.editor.editorText->toPlainText(), QStringLiteral("#1\nred or Red\n#2\nXA: red\n"));
    fx.editor.findText->setText(QStringLiteral("green"));
    QVERIFY(!fx.editor.findNext());

    fx.script.numberAnswer = 4;
    fx.editor.goToLineClick();
    QCOMPARE(fx.script.shown.last(), QStringLiteral("number: Line (1 to 5):"));
    QCOMPARE(fx.editor.editorText->textCursor().blockNumber() + 1, 4);
}

// Another program's change is noticed: loaded again, or ours kept (and then asked once only).
void TestEditor::fileChangedOnDisk()
{
    EditorFixture fx;
    const QString path = fx.write(QStringLiteral("p.bml"), "#1\r\nQ\r\n#2\r\nXA: x\r\n");
    QVERIFY(fx.editor.openFile(path));
    // Called directly, as the file watcher would. With the content on disk unchanged, no question
    // is asked.
    fx.editor.fileChangedOnDisk(); // nothing changed: nothing asked
    QVERIFY(fx.script.shown.isEmpty());

    writeFile(path, "#1\r\nTheirs\r\n#2\r\nXA: x\r\n");
    fx.script.yesAnswer = true;
    // Yes loads their version and leaves the document unmodified.
    fx.editor.fileChangedOnDisk();
    QCOMPARE(fx.script.shown.size(), 1);
    QVERIFY(fx.script.shown.last().startsWith(QStringLiteral("question: ")));
    QCOMPARE(fx.editor.editorText->toPlainText(), QStringLiteral("#1\nTheirs\n#2\nXA: x\n"));
    QVERIFY(!fx.editor.isModified());

    writeFile(path, "#1\r\nTheirs again\r\n#2\r\nXA: x\r\n");
    fx.script.yesAnswer = false;
    // No keeps our text but marks it modified, so that a later save writes it back.
    fx.editor.fileChangedOnDisk();
    QCOMPARE(fx.editor.editorText->toPlainText(), QStringLiteral("#1\nTheirs\n#2\nXA: x\n"));
    QVERIFY(fx.editor.isModified());
    // The same disk content a second time is not asked about again; the count of boxes stays at 2.
    fx.editor.fileChangedOnDisk();
    QCOMPARE(fx.script.shown.size(), 2);
    // Keeping ours means our save writes over theirs without asking again.
    QVERIFY(fx.editor.save());
    QCOMPARE(readFile(path), QByteArray("#1\r\nTheirs\r\n#2\r\nXA: x\r\n"));
    QCOMPARE(fx.script.shown.size(), 2);

    // A change nobody was asked about is not overwritten unasked.
    writeFile(path, "#1\r\nSneaky\r\n#2\r\nXA: x\r\n");
    // This disk change was never reported to the editor. Saving now asks first, and the No answer
    // leaves their bytes on disk.
    fx.typeAtEndOf(2, QStringLiteral("!"));
    fx.script.yesAnswer = false;
    QVERIFY(!fx.editor.save());
    QCOMPARE(readFile(path), QByteArray("#1\r\nSneaky\r\n#2\r\nXA: x\r\n"));
}

void TestEditor::closeAsksAboutUnsavedChanges()
{
    EditorFixture fx;
    const QString path = fx.write(QStringLiteral("p.bml"), "#1\r\nQ\r\n#2\r\nXA: x\r\n");
    QVERIFY(fx.editor.openFile(path));
    fx.editor.show();
    // close() returns whether the window closed; with nothing changed it closes without asking.
    QVERIFY(fx.editor.close()); // nothing changed: nothing asked
    QVERIFY(fx.script.shown.isEmpty());

    fx.editor.show();
    fx.typeAtEndOf(2, QStringLiteral("!"));
    // Cancel keeps the window open with its change unsaved, after one "unsaved" box.
    fx.script.saveChoice = Dialogs::SaveChoice::Cancel;
    QVERIFY(!fx.editor.close());
    QVERIFY(fx.editor.isVisible());
    QCOMPARE(fx.script.shown.size(), 1);
    QVERIFY(fx.script.shown.last().startsWith(QStringLiteral("unsaved: ")));

    // Save writes the change, then lets the window close.
    fx.script.saveChoice = Dialogs::SaveChoice::Save;
    QVERIFY(fx.editor.close());
    QCOMPARE(readFile(path), QByteArray("#1\r\nQ!\r\n#2\r\nXA: x\r\n"));

    // Opening another file asks the same way; Discard drops the change.
    fx.editor.show();
    fx.typeAtEndOf(2, QStringLiteral("?"));
    // With Discard the other file opens and p.bml keeps what the earlier save wrote, without the
    // "?".
    fx.script.saveChoice = Dialogs::SaveChoice::Discard;
    const QString other = fx.write(QStringLiteral("o.bml"), "#1\r\nO\r\n#2\r\nXA: x\r\n");
    QVERIFY(fx.editor.openFile(other));
    QCOMPARE(readFile(path), QByteArray("#1\r\nQ!\r\n#2\r\nXA: x\r\n"));
    QCOMPARE(fx.editor.filePath(), other);
}

// GIFT opens as a new .bml beside it under a free name; the original and an existing .bml stay.
void TestEditor::otherFormatsOpenConverted()
{
    EditorFixture fx;
    // A one-question GIFT file. The existing planets.bml beside it makes the converted pool take
    // the next free name, "planets (2).bml".
    const QByteArray gift("::Red:: Which planet is called the red planet? {=Mars ~Venus ~Jupiter}\n");
    const QString source = fx.write(QStringLiteral("planets.gift"), gift);
    const QByteArray existing("#1\r\nMine\r\n#2\r\nXA: x\r\n");
    fx.write(QStringLiteral("planets.bml"), existing);
    QVERIFY(fx.editor.openFile(source));
    const QString target = fx.dir.filePath(QStringLiteral("planets (2).bml"));
    QCOMPARE(fx.editor.filePath(), target);
    QCOMPARE(readFile(source), gift);
    QCOMPARE(readFile(fx.dir.filePath(QStringLiteral("planets.bml"))), existing);
    QVERIFY(fx.editor.editorText->toPlainText().contains(
        QStringLiteral("Which planet is called the red planet?")));
    // The converted text opens unmodified and without findings. One information box tells where it
    // was written, using native separators.
    QVERIFY(!fx.editor.isModified());
    QVERIFY(fx.editor.lastReport().findings.empty());
    QCOMPARE(fx.script.shown.size(), 1);
    QVERIFY(fx.script.shown.last().startsWith(QStringLiteral("information: ")));
    QVERIFY(fx.script.shown.last().contains(QDir::toNativeSeparators(target)));

    // Saving writes the new pool only.
    fx.typeAtEndOf(1, QStringLiteral(" "));
    QVERIFY(fx.editor.save());
    QCOMPARE(readFile(source), gift);
}

// Saving the pool on show offers to load it again; while a test runs, only once it is evaluated.
void TestEditor::mainWindowOffersReload()
{
    // The main window's pool is loaded with one question, "A". Each addQuestion below appends one
    // more question at the end of the editor's text.
    MainWindowFixture fx;
    fx.load({QStringLiteral("A")});
    const QString path = fx.f().testRun().poolPath();
    QVERIFY(fx.f().editPool(path));
    PoolEditor* e = fx.f().poolEditor();
    QVERIFY(e->isVisible());
    auto addQuestion = [&] {
        QTextCursor c(e->editorText->document());
        c.movePosition(QTextCursor::End);
        c.insertText(QStringLiteral("#1\nAnother\n#2\nXA: yes\n B: no\n#\n"));
    };

    // No test runs: asked at once; Yes loads the saved pool.
    addQuestion();
    fx.script.shown.clear();
    fx.script.yesAnswer = true;
    QVERIFY(e->save());
    // No test is running, so the offer comes at the save itself; Yes reloads, and the pool shown
    // grows to 2 questions.
    QCOMPARE(fx.script.shown.size(), 1);
    QVERIFY(fx.script.shown.last().contains(QStringLiteral("was saved in the editor")));
    QCOMPARE(fx.s().QuestionCount, 2);

    // A test runs: nothing until it is evaluated.
    fx.start();
    addQuestion();
    fx.script.shown.clear();
    // While a test runs the offer is only held as pending, and no box appears.
    QVERIFY(e->save());
    QVERIFY(fx.script.shown.isEmpty());
    QVERIFY(fx.f().reloadOfferPending());
    fx.f().auswertungClick();
    // The offer is still pending right after the evaluation and is only shown once the event loop
    // runs, so it follows the evaluation's own boxes. Accepting it loads 3 questions.
    QVERIFY(fx.f().reloadOfferPending()); // after the evaluation's own boxes
    QCoreApplication::processEvents();
    QVERIFY(fx.script.shown.last().contains(QStringLiteral("was saved in the editor")));
    QVERIFY(!fx.f().reloadOfferPending());
    QCOMPARE(fx.s().QuestionCount, 3);

    // Another pool opened meanwhile: the offer is dropped.
    fx.start();
    addQuestion();
    QVERIFY(e->save());
    QVERIFY(fx.f().reloadOfferPending());
    // Opening another pool while the offer is pending drops the offer.
    fx.f().openPool(
        fx.writePool(QStringLiteral("other.bml"), MainWindowFixture::poolLines({QStringLiteral("A")})));
    QVERIFY(!fx.f().reloadOfferPending());

    // A pool that is not on show offers nothing.
    fx.script.shown.clear();
    // The editor still holds the first pool, which is no longer the one on show, so saving it
    // offers nothing.
    addQuestion();
    QVERIFY(e->save());
    QVERIFY(fx.script.shown.isEmpty());

    // Closing the program asks about the editor's unsaved changes, and Cancel keeps both open.
    fx.f().show();
    addQuestion();
    // Cancel in the editor's "unsaved" box stops the main window closing too, and both stay
    // visible.
    fx.script.saveChoice = Dialogs::SaveChoice::Cancel;
    QVERIFY(!fx.f().close());
    QVERIFY(fx.f().isVisible() && e->isVisible());
    QVERIFY(fx.script.shown.last().startsWith(QStringLiteral("unsaved: ")));
    fx.script.saveChoice = Dialogs::SaveChoice::Discard;
    QVERIFY(fx.f().close());
}

void TestEditor::openMenuAndCommandLine()
{
    MainWindowFixture fx;
    // Both actions are found by object name in the recent-files menu.
    QAction* edit = fx.f().recentMenu()->findChild<QAction*>(QStringLiteral("editPoolAction"));
    QAction* create = fx.f().recentMenu()->findChild<QAction*>(QStringLiteral("newPoolAction"));
    QVERIFY(edit && create);
    QCOMPARE(edit->text(), QStringLiteral("Edit pool..."));
    QCOMPARE(create->text(), QStringLiteral("New pool..."));
    create->trigger();
    QVERIFY(fx.f().poolEditor() && fx.f().poolEditor()->isVisible());
    QVERIFY(fx.f().poolEditor()->editorText->toPlainText().startsWith(QStringLiteral("#Copyright\n")));
    // The new pool's template is shown in the main window's question font.
    QCOMPARE(fx.f().poolEditor()->editorText->font(), fx.f().questionFont());

    const QString pool =
        fx.writePool(QStringLiteral("e.bml"), MainWindowFixture::poolLines({QStringLiteral("A")}));
    // The fake dialogs hand over the queued path as the chosen file. Discard answers the
    // unsaved-changes box for the new pool that is still open.
    fx.script.openAnswers << pool;
    fx.script.saveChoice = Dialogs::SaveChoice::Discard;
    edit->trigger();
    QCOMPARE(fx.f().poolEditor()->filePath(), pool);

    // argv is built from QByteArray buffers so the pointers are writable and stay valid for the
    // call.
    QByteArray program("brimlow"), flag("--edit"), file("x.bml");
    char* argv[] = {program.data(), flag.data(), file.data()};
    // "--edit x.bml" opens the window with the file in the editor. No pool is given to load.
    const CommandLine cl = ParseCommandLine(3, argv);
    QVERIFY(cl.runWindow);
    QCOMPARE(cl.editFile, std::string("x.bml"));
    QVERIFY(cl.poolFile.empty());
}

void TestEditor::accessibleAndKeys_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("English") << QStringLiteral("en_US");
    QTest::newRow("German") << QStringLiteral("de_DE");
}

// Every field has a name or a label tied to it, and no two labels or menus share an Alt key.
void TestEditor::accessibleAndKeys()
{
    QFETCH(QString, locale);
    // Kept for the whole test, so the editor built after it is checked in that language. The
    // German row also checks the translated finding text.
    const brimlow::Translations translations{QLocale(locale)};
    EditorFixture fx;
    const QString path = fx.write(QStringLiteral("p.bml"), "#1\r\nQ\r\n#2\r\n A: x\r\n");
    QVERIFY(fx.editor.openFile(path));
    QVERIFY(!fx.editor.editorText->accessibleName().isEmpty());
    QVERIFY(!fx.editor.findingsList->accessibleName().isEmpty());
    QVERIFY(!fx.editor.preview->previewText->accessibleName().isEmpty());
    QCOMPARE(fx.editor.findingsSummary->buddy(), fx.editor.findingsList);
    // The find and replace fields have no accessible name of their own to check; each must be the
    // buddy of some label.
    for (QLineEdit* field : {fx.editor.findText, fx.editor.replaceText}) {
        bool labelled = false;
        for (QLabel* l : fx.editor.findChildren<QLabel*>())
            labelled = labelled || l->buddy() == field;
        QVERIFY2(labelled, qPrintable(field->objectName()));
    }
    // The first two colon-separated parts of the first finding are its line and its severity.
    if (locale.startsWith(QLatin1String("de")))
        QCOMPARE(fx.editor.findingsList->item(0)->text().section(u':', 0, 1),
                 QStringLiteral("Zeile 1: Fehler"));

    QStringList keys;
    // The Alt key is the character after the first '&', lower-cased. A '&' at the very end adds no
    // key.
    auto keyOf = [&](const QString& text) {
        const qsizetype amp = text.indexOf(u'&');
        if (amp >= 0 && amp + 1 < text.size())
            keys << text.mid(amp + 1, 1).toLower();
    };
    for (QAction* menu : fx.editor.menuBar()->actions())
        keyOf(menu->text());
    for (QLabel* l : fx.editor.findChildren<QLabel*>())
        keyOf(l->text());
    for (QAbstractButton* b : fx.editor.findBar->findChildren<QAbstractButton*>())
        keyOf(b->text());
    // Menu titles, every label and the find bar's buttons share one set of Alt keys, so none may
    // repeat across them.
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    // Inside each menu its items must have distinct keys too, but they may repeat keys used
    // elsewhere.
    for (QAction* menu : fx.editor.menuBar()->actions()) {
        keys.clear();
        for (QAction* item : menu->menu()->actions())
            keyOf(item->text());
        QVERIFY2(QSet<QString>(keys.begin(), keys.end()).size() == keys.size(), qPrintable(keys.join(u' ')));
    }
}

// Creates the application object that widgets need and runs every test slot in turn.
QTEST_MAIN(TestEditor)
#include "tst_editor.moc"
