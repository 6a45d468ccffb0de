// SPDX-License-Identifier: MIT
// GIFT, Aiken and Moodle XML files opened in the window: by Open and by name, the box that lists
// what was skipped, the error for a file without a usable question, embedded pictures in the
// cache, and --check over these formats.
#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <sstream>

#include "app/checkformats.h"
#include "mainwinfixture.h"
#include "testrun/windows/report.h"

namespace {

// A 6 × 4 picture, blue with one red pixel, as PNG bytes.
QByteArray pngBytes()
{
    // The picture is 6 × 4 with one red pixel at (5, 3), the bottom-right corner. This lets
    // embeddedPictureShows check both the size and the orientation of what the picture window
    // shows. RGB32 has no alpha channel, and PNG is lossless, so the colours come back exact.
    QImage img(6, 4, QImage::Format_RGB32);
    img.fill(qRgb(0, 0, 255));
    img.setPixel(5, 3, qRgb(255, 0, 0));
    QByteArray bytes;
    // The QBuffer writes the encoded PNG into `bytes`. Each call encodes anew, and
    // embeddedPictureShows compares the cached file against a second call, so the test relies on
    // the same image giving the same PNG bytes.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

// Builds one Moodle XML multichoice question. `html` sits inside CDATA, so its tags are not parsed
// as XML. `files` is inserted verbatim after the text element and is empty when there is no
// picture. `right` gets fraction 100 and `wrong` gets fraction 0.
QString xmlQuestion(const QString& html, const QString& files, const QString& right, const QString& wrong)
{
    return QStringLiteral("  <question type=\"multichoice\">\n"
                          "    <questiontext format=\"html\">\n"
                          "      <text><![CDATA[%1]]></text>\n%2"
                          "    </questiontext>\n"
                          "    <answer fraction=\"100\"><text>%3</text></answer>\n"
                          "    <answer fraction=\"0\"><text>%4</text></answer>\n"
                          "  </question>\n")
        .arg(html, files, right, wrong);
}

// Two questions, the first with an embedded picture (the file holds it in base64).
QString xmlWithPicture()
{
    // The file name holds a space, while the img src spells it "%20" after Moodle's @@PLUGINFILE@@
    // placeholder. The reader has to decode the src before it can match the embedded file.
    const QString file =
        QStringLiteral("      <file name=\"ringed planet.png\" path=\"/\" encoding=\"base64\">") +
        QString::fromLatin1(pngBytes().toBase64()) + QStringLiteral("</file>\n");
    // The first question's text has <p> and <b> markup. opensEachFormat expects the shown first
    // line to read "Which planet has the widest rings?", so the markup is dropped on show.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n") +
           xmlQuestion(QStringLiteral("<p>Which planet has the <b>widest</b> rings?</p>"
                                      "<p><img src=\"@@PLUGINFILE@@/ringed%20planet.png\"></p>"),
                       file, QStringLiteral("Saturn"), QStringLiteral("Mars")) +
           xmlQuestion(QStringLiteral("Which planet is the largest?"), {}, QStringLiteral("Jupiter"),
                       QStringLiteral("Venus")) +
           QStringLiteral("</quiz>\n");
}

const QString giftQuiz =
    QStringLiteral("// Planets\n"
                   "::Red:: Which planet is called the red planet? {=Mars ~Venus ~Jupiter}\n"
                   "\n"
                   "Which planet has the most moons? {~Earth =Saturn ~Mercury}\n");
// The first question uses "A." and the second "A)", so both letter separators are read. The file
// is saved as .txt, the same extension GIFT may use, so the content has to decide the format.
const QString aikenQuiz = QStringLiteral("Which planet is closest to the Sun?\n"
                                         "A. Mercury\n"
                                         "B. Venus\n"
                                         "ANSWER: A\n"
                                         "\n"
                                         "Which planet do we live on?\n"
                                         "A) Mars\n"
                                         "B) Earth\n"
                                         "C) Neptune\n"
                                         "ANSWER: B\n");

// Writes `text` as UTF-8 into the fixture's folder and returns the file's path.
QString writeFile(MainWindowFixture& fx, const QString& name, const QString& text)
{
    const QString path = fx.dir.filePath(name);
    QFile file(path);
    // A file that cannot be written ends the whole run through qFatal, not through a test failure.
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(text.toUtf8());
    return path;
}

// `count` essay questions, a blank line after each.
QString essays(int count)
{
    QString out;
    for (int i = 1; i <= count; ++i)
        out += QStringLiteral("Describe planet %1.{}\n\n").arg(i);
    return out;
}

QString pictureFolder()
{
    // On Linux, CacheLocation lies under XDG_CACHE_HOME with the application's name appended.
    // initTestCase checks this prefix.
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/pictures");
}

} // namespace

class TestImportOpen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void opensEachFormat_data();
    void opensEachFormat();
    void reportsSkippedQuestions_data();
    void reportsSkippedQuestions();
    void refusesFileWithoutQuestions_data();
    void refusesFileWithoutQuestions();
    void embeddedPictureShows();
    void checkReportsEachFormat_data();
    void checkReportsEachFormat();
    void checkRunsWithoutDisplay();
    void refusedFileFindingHasItsLine_data();
    void refusedFileFindingHasItsLine();
};

// Before any case runs, this checks that pictures taken out of Moodle XML files land in the
// runner's cache folder and not a user's own.
void TestImportOpen::initTestCase()
{
    // The cache must be the test's own (the test runner sets XDG_CACHE_HOME).
    QVERIFY(qEnvironmentVariableIsSet("XDG_CACHE_HOME"));
    QVERIFY(pictureFolder().startsWith(qEnvironmentVariable("XDG_CACHE_HOME")));
}

// The "GIFT in .txt" and "Aiken" rows share the name quiz.txt, so the extension alone cannot pick
// the reader; the text does.
void TestImportOpen::opensEachFormat_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QString>("first"); // the first line of question 1 on show

    QTest::newRow("GIFT") << "quiz.gift" << giftQuiz << 2 << "Which planet is called the red planet?";
    QTest::newRow("GIFT in .txt") << "quiz.txt" << giftQuiz << 2 << "Which planet is called the red planet?";
    QTest::newRow("Aiken") << "quiz.txt" << aikenQuiz << 2 << "Which planet is closest to the Sun?";
    QTest::newRow("Moodle XML") << "quiz.xml" << xmlWithPicture() << 2
                                << "Which planet has the widest rings?";
}

// Open (through its dialog) and a file named on the command line load alike.
void TestImportOpen::opensEachFormat()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(int, questions);
    QFETCH(QString, first);
    // Each pass builds a fresh fixture, so the recent pools compared below hold only this pass's
    // path. The dialog pass also pins the exact filter list the Open dialog offers.
    for (bool byDialog : {true, false}) {
        MainWindowFixture fx;
        TForm1& f = fx.f();
        const QString path = writeFile(fx, file, text);
        if (byDialog) {
            fx.script.openAnswers << path;
            f.openClick();
            QCOMPARE(fx.script.lastOpenFilters,
                     QStringList({QStringLiteral("Brimlow Files (*.bml)"),
                                  QStringLiteral("Brimlow files cryted (*.bmx)"),
                                  QStringLiteral("GIFT files (*.gift *.txt)"),
                                  QStringLiteral("Aiken files (*.txt)"),
                                  QStringLiteral("Moodle XML files (*.xml)"),
                                  QStringLiteral("All question files (*.bml *.bmx *.gift *.txt *.xml)")}));
        } else {
            f.openPool(path);
        }
        // An empty shown list means no box at all. Nothing in these files is skipped or changed,
        // and a file without a #Pool header brings no information box.
        QCOMPARE(fx.script.shown, QStringList());
        QCOMPARE(fx.s().QuestionCount, questions);
        // The status panel reads "Question 0 of N" until the test starts. fx.start() plus one
        // nextClick then puts question 1 on show.
        QCOMPARE(f.panelText(StatusPanel::Question), QStringLiteral("Question 0 of %1").arg(questions));
        QCOMPARE(f.testRun().poolPath(), path);
        QCOMPARE(f.settings().recentPools(), QStringList(path));
        fx.start();
        f.nextClick();
        QCOMPARE(fx.shownQuestion(), first);
    }
}

void TestImportOpen::reportsSkippedQuestions_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QString>("box");

    QString many = QStringLiteral("23 questions were skipped:");
    for (int line = 1; line <= 39; line += 2)
        many += QStringLiteral("\nLine %1: essay question").arg(line);
    many += QStringLiteral("\nand 3 more");

    QTest::newRow("one skipped") << "quiz.gift" << giftQuiz + QStringLiteral("\nDescribe Mars.{}\n") << 2
                                 << "1 question was skipped:\nLine 6: essay question";
    QTest::newRow("more than twenty skipped")
        << "quiz.gift" << essays(23) + QStringLiteral("Which planet is red?{=Mars ~Venus}\n") << 1 << many;
    QTest::newRow("skipped and changed")
        << "quiz.txt"
        << QStringLiteral("Which planet is red?\nA. Mars\nB. Venus\nC. Jupiter\nANSWER: D\n\n"
                          "Which is the largest?\nA. Earth\nB. Mars\nC. Venus\nD. Mercury\nE. Pluto\n"
                          "F. Ceres\nG. Moon\nH. Sun\nI. Jupiter\nANSWER: I\n")
        << 1
        << "1 question was skipped:\nLine 1: the ANSWER line names no answer of the question\n"
           "1 question was loaded with a change:\n"
           "Line 7: 9 answers: a right answer after the eighth is shown, but not marked";
}

// One plain box after the load lists the questions that were not taken over.
void TestImportOpen::reportsSkippedQuestions()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(int, questions);
    QFETCH(QString, box);
    MainWindowFixture fx;
    fx.f().openPool(writeFile(fx, file, text));
    // Skipped and changed questions arrive together in a single "message:" box recorded by the
    // fake dialogs.
    QCOMPARE(fx.script.shown, QStringList(QStringLiteral("message: ") + box));
    QCOMPARE(fx.s().QuestionCount, questions);
    QCOMPARE(fx.f().panelText(StatusPanel::Question), QStringLiteral("Question 0 of %1").arg(questions));
}

void TestImportOpen::refusesFileWithoutQuestions_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("box"); // "@" stands for the file's path

    // The reason after "from @:" differs per row. Only skipped essays give the line of the first
    // skip, while an empty file says it holds no questions.
    QTest::newRow("only skipped questions")
        << "essays.gift" << essays(2) << "error: No question could be read from @: line 1: essay question";
    QTest::newRow("empty") << "empty.gift"
                           << ""
                           << "error: No question could be read from @: it holds no questions";
    QTest::newRow("broken XML")
        << "broken.xml"
        << "<quiz>\n<question type=\"multichoice\">\n</quiz>\n"
        << "error: Cannot read @: Moodle XML error in line 3: Opening and ending tag mismatch.";
    // The null text of the "missing" row means nothing is written. In contrast, "" in the "empty"
    // row is a non-null empty QString and is written as a zero-byte file.
    QTest::newRow("missing") << "gone.gift" << QString() << "error: Database @ can't be open";
}

// A file that gives no question is refused like a pool that cannot be read: the pool on show
// before is emptied, and the last folder stays that of the last good load.
void TestImportOpen::refusesFileWithoutQuestions()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(QString, box);
    MainWindowFixture fx;
    TForm1& f = fx.f();
    // A good pool is loaded first, so the test can see the refused file empty it (count 0) while
    // leaving lastPoolFolder at the good pool's folder.
    fx.load({QStringLiteral("A")});
    const QString folder = f.lastPoolFolder();
    const QString path = text.isNull() ? fx.dir.filePath(file) : writeFile(fx, file, text);
    // This drops whatever the first load showed, so only the refusal's box is compared.
    fx.clearShown();
    fx.script.openAnswers << path;
    f.openClick();
    // replace edits the fetched copy of `box` in place, putting the path where "@" stood.
    QCOMPARE(fx.script.shown, QStringList(box.replace(QLatin1Char('@'), path)));
    QCOMPARE(fx.s().QuestionCount, 0);
    QCOMPARE(f.lastPoolFolder(), folder);
}

// The picture comes out of the file into the cache and shows as a picture beside the pool would,
// in the picture window and in the report.
void TestImportOpen::embeddedPictureShows()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    f.openPool(writeFile(fx, QStringLiteral("quiz.xml"), xmlWithPicture()));
    QCOMPARE(fx.s().QuestionCount, 2);
    // Questions are indexed from 1. Questions[1] holds the path of the picture written to the
    // cache, and Questions[2] has none.
    const QString picture = QString::fromStdString(fx.s().Questions[1].Picture);
    QCOMPARE(QFileInfo(picture).absolutePath(), QDir(pictureFolder()).absolutePath());
    QFile stored(picture);
    QVERIFY(stored.open(QIODevice::ReadOnly));
    // The stored file is byte for byte the encoded PNG, so the base64 in the file is decoded and
    // stored unchanged.
    QCOMPARE(stored.readAll(), pngBytes());
    QCOMPARE(fx.s().Questions[2].Picture, std::string());
    // reportPicturePath must return the cached path unchanged, not join it to the pool folder, so
    // the report finds the same file as the picture window.
    QCOMPARE(reportPicturePath(fx.s().PoolFolder, fx.s().Questions[1].Picture), picture);

    fx.start();
    f.nextClick();
    QVERIFY(ctl<QToolButton>(f, "bild")->isVisibleTo(&f));
    QImage shown;
    // onExec stands in for the picture dialog's exec. It reads the pixmap of the "Image1" label
    // and accepts, so the test sees what the dialog would have shown.
    fx.script.onExec = [&shown](QDialog& d) {
        if (auto* label = d.findChild<QLabel*>(QStringLiteral("Image1")))
            shown = label->pixmap().toImage();
        return int(QDialog::Accepted);
    };
    f.bildClick();
    QCOMPARE(fx.script.shown, QStringList());
    // The 6 × 4 size and the red pixel at (5, 3) show that the picture is neither scaled nor
    // flipped.
    QCOMPARE(shown.size(), QSize(6, 4));
    QCOMPARE(QColor(shown.pixel(5, 3)), QColor(255, 0, 0));
}

void TestImportOpen::checkReportsEachFormat_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("findings"); // lines after the header; "@" stands for the file's path
    QTest::addColumn<int>("exitCode");

    QTest::newRow("GIFT, one skipped")
        << "quiz.gift" << QStringLiteral("Which planet is red?{=Mars ~Venus}\n\nDescribe Saturn.{}\n")
        << "@:3: error: question skipped: essay question\n@: 1 error, 0 warnings\n"
        << 1;
    QTest::newRow("Aiken, one changed")
        << "quiz.txt"
        << QStringLiteral(
               "Which is red?\nA. Earth\nB. Mars\nANSWER: B\n\nWhich is the largest?\nA. Earth\nB. Mars\n"
               "C. Venus\nD. Mercury\nE. Pluto\nF. Ceres\nG. Moon\nH. Sun\nI. Jupiter\nANSWER: B\n")
        << "@:6: question 2: warning: question changed: 9 answers: only the first eight can be chosen\n"
           "@: 0 errors, 1 warning\n"
        << 0;
    QTest::newRow("Moodle XML, picture missing")
        << "quiz.xml"
        << QStringLiteral("<quiz>\n") +
               xmlQuestion(QStringLiteral("<img src=\"gone.png\">Which?"), {}, QStringLiteral("a"),
                           QStringLiteral("b")) +
               QStringLiteral("</quiz>\n")
        << "@:2: question 1: error: picture \"gone.png\" does not exist (looked for \"%/gone.png\")\n"
           "@: 1 error, 0 warnings\n"
        << 1;
    QTest::newRow("GIFT, categories are notes")
        << "quiz.gift"
        << QStringLiteral("$CATEGORY: $course$/top/Planets\n\nWhich planet is red?{=Mars ~Venus}\n")
        << "@:1: note: category $course$/top/Planets\n@: 0 errors, 0 warnings, 1 note\n"
        << 0;
    QTest::newRow("nothing readable")
        << "quiz.gift" << essays(1)
        << "@: error: no question can be read, so the program does not open the file\n"
           "@:1: error: question skipped: essay question\n@: 2 errors, 0 warnings\n"
        << 1;
    QTest::newRow("pool") << "pool.bml" << QStringLiteral("#1\nQ\n#2\nXA\n#\n") << "@: no findings\n" << 0;
}

// --check takes every format the window opens; a reader's skipped questions are errors at their lines.
void TestImportOpen::checkReportsEachFormat()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(QString, findings);
    QFETCH(int, exitCode);
    MainWindowFixture fx;
    const QString path = writeFile(fx, file, text);
    std::ostringstream out, err;
    // RunCheckCommand writes its report to `out` and returns the exit code. Every row expects
    // `err` to stay empty.
    QCOMPARE(brimlow::RunCheckCommand({path.toStdString()}, out, err), exitCode);
    QCOMPARE(QString::fromStdString(err.str()), QString());
    const QStringList lines = QString::fromStdString(out.str()).split(QLatin1Char('\n'));
    // The first five lines are a header that is not compared here. The text ends in "\n", so split
    // leaves a trailing empty item, and the joined tail ends in "\n" like each expected findings
    // string.
    QVERIFY(lines.size() > 5);
    QCOMPARE(lines.mid(5).join(QLatin1Char('\n')),
             findings.replace(QLatin1Char('@'), path).replace(QLatin1Char('%'), fx.dir.path()));
}

void TestImportOpen::refusedFileFindingHasItsLine_data()
{
    QTest::addColumn<QString>("file"); // under tests/data/interchange/banks
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("messagePart");

    QTest::newRow("malformed XML") << "broken-line3.xml" << 3 << "Moodle XML error in line 3";
    QTest::newRow("no question at all") << "comments-only.gift" << 0 << "it holds no questions";
}

// The JSON finding of a file that cannot be read has the line its message names.
void TestImportOpen::refusedFileFindingHasItsLine()
{
    QFETCH(QString, file);
    QFETCH(int, line);
    QFETCH(QString, messagePart);
    // BRIMLOW_TEST_DATA and "/interchange/banks/" are adjacent literals joined at compile time;
    // std::string's operator+ then appends the file name.
    const std::string path = BRIMLOW_TEST_DATA "/interchange/banks/" + file.toStdString();
    std::ostringstream out, err;
    QCOMPARE(brimlow::RunCheckCommand({"--json", path}, out, err), 1);
    const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(out.str()));
    // Each checked file is one entry of "files". A refused file has exactly one finding, and its
    // "line" must match the line its message names.
    const QJsonArray findings = json[u"files"][0][u"findings"].toArray();
    QCOMPARE(findings.size(), 1);
    QCOMPARE(findings[0][u"line"].toInt(), line);
    QVERIFY2(findings[0][u"message"].toString().contains(messagePart),
             qPrintable(findings[0][u"message"].toString()));
}

// The program itself, with no display at all, checks a file whose text is HTML.
void TestImportOpen::checkRunsWithoutDisplay()
{
    MainWindowFixture fx;
    const QString path = writeFile(fx, QStringLiteral("quiz.xml"), xmlWithPicture());
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM, no display is reachable, so --check has
    // to read HTML question text without a GUI platform.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(BRIMLOW_PROGRAM), {QStringLiteral("--check"), path});
    // Waits up to 60 s. A false result means the program hung or did not start.
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(p.readAllStandardError()), QString());
    QCOMPARE(p.exitCode(), 0);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // "  Questions: 2" comes from the header and is followed by the file's line. The picture is
    // embedded, so unlike the missing-picture row there is nothing to report.
    QVERIFY2(out.contains(QStringLiteral("  Questions: 2\n") + path + QStringLiteral(": no findings\n")),
             qPrintable(out));
}

QTEST_MAIN(TestImportOpen)
#include "tst_importopen.moc"
