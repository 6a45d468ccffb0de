// SPDX-License-Identifier: MIT
// Resuming a test through the main window: what is saved while a test runs and when the file
// goes, the window after a resume, the boxes for files that cannot be resumed, a data folder that
// cannot be written, and a window killed at random moments.
#include <QApplication>
#include <QCryptographicHash>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStatusBar>
#include <cstdio>
#include <signal.h>

#include "mainwinfixture.h"
#include "pool/filebytes.h"
#include "pool/questiontext.h"
#include "testrun/resumefile.h"

using namespace brimlow;
using namespace Qt::StringLiterals;

namespace {

// The right letters of six questions in order, both single letters and several, so the killed
// child, which picks radio or check buttons by RightMarks, meets both kinds.
QStringList sixQuestions()
{
    return {u"A"_s, u"AC"_s, u"B"_s, u"BD"_s, u"D"_s, u"ABC"_s};
}

// The options of the option dialog a test is started with.
struct Options {
    // Typed into SpinEdit1 as the time limit; 0 gives no countdown, as the last countdownSaves row
    // shows.
    int limit = 0;
    bool testing = false;
    bool random = false;
    bool interim = false;
};

void startWith(MainWindowFixture& fx, const Options& o)
{
    // o is captured by value, and the callback copies each option into its control of the option
    // dialog that fx.start hands it.
    fx.start([o](Toption& d) {
        d.SpinEdit1->setText(QString::number(o.limit));
        d.testingmode->setChecked(o.testing);
        d.chance->setChecked(o.random);
        d.zwischen->setChecked(o.interim);
    });
}

// Runs commands as a user gives them: "next", "prev", "tick:AC" (ticks in the group on show),
// "flag", "solution", "jump:4" (typed into the spin field), "time:37" (countdown ticks).
void act(MainWindowFixture& fx, const QString& commands)
{
    TForm1& f = fx.f();
    // Commands are split on spaces with empty parts skipped, so an empty string runs nothing, as
    // in the "only started" row.
    for (const QString& c : commands.split(u' ', Qt::SkipEmptyParts)) {
        // Everything after the first colon, so "tick:AC" gives "AC"; commands without a colon get
        // an empty arg.
        const QString arg = c.section(u':', 1);
        // Any command not in this chain aborts the whole run with qFatal, so a mistyped data row
        // cannot pass unnoticed.
        if (c == u"next"_s)
            ctl<QToolButton>(f, "next")->click();
        else if (c == u"prev"_s)
            ctl<QToolButton>(f, "preview")->click();
        else if (c.startsWith(u"tick:"_s))
            fx.tick(arg);
        else if (c == u"flag"_s)
            ctl<QToolButton>(f, "flag")->click();
        else if (c == u"solution"_s)
            ctl<QToolButton>(f, "loesung")->click();
        else if (c.startsWith(u"jump:"_s))
            ctl<TSpinEdit>(f, "SpinEdit1")->setText(arg);
        else if (c.startsWith(u"time:"_s))
            for (int i = 0; i < arg.toInt(); ++i)
                f.Timer2Timer();
        else
            qFatal("unknown command %s", qPrintable(c));
    }
}

// Everything of the test the window shows (the clock and the date aside).
QStringList look(MainWindowFixture& fx)
{
    TForm1& f = fx.f();
    QStringList out;
    for (StatusPanel p : {StatusPanel::TimeLeft, StatusPanel::Question, StatusPanel::StartTime, StatusPanel::Result})
        out << f.panelText(p);
    for (const char* label : {"Label1", "falsche_antwort", "Label2"})
        out << QLatin1String(label) + u": "_s + ctl<QLabel>(f, label)->text();
    out << ctl<QPlainTextEdit>(f, "Memo1")->toPlainText();
    out << u"ticks: "_s + fx.ticks();
    out << u"spin: "_s + ctl<TSpinEdit>(f, "SpinEdit1")->text();
    // isVisibleTo(&f) tells whether the widget would show once the form is shown, so this works on
    // a window that was never put on screen.
    for (const char* name : {"bild", "loesung", "remark", "zwischen", "flagMark", "antworten", "antworten1"})
        out << QLatin1String(name) + (f.findChild<QWidget*>(QLatin1String(name))->isVisibleTo(&f) ? u" shown"_s : u" hidden"_s);
    out << u"flag: "_s + (ctl<QToolButton>(f, "flag")->isChecked() ? u"on"_s : u"off"_s);
    // Read from the form itself, so a resume that lost the random option shows up as a difference
    // here.
    out << u"random: "_s + (f.RandomOrder() ? u"on"_s : u"off"_s);
    out << f.windowTitle();
    return out;
}

// The state as a file would hold it, the moment of saving left out.
QByteArray withoutSaveTime(ResumeState r)
{
    // savedAt is set to one fixed moment, so two states compare equal when only their save times
    // differ; r is a by-value copy, so the caller's state is not touched.
    r.savedAt = QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    return resumeToJson(r);
}

QString ownFileName()
{
    // Named after the process id, so every window in this test process uses the same name; files
    // handed to another window are therefore copied under other names.
    return u"running-test-%1.json"_s.arg(QCoreApplication::applicationPid());
}

QStringList runningFiles(const QString& dir)
{
    // Sorted by name, so an expected list must be sorted too, as offered does with left.
    return QDir(dir).entryList({u"running-test*.json"_s}, QDir::Files, QDir::Name);
}

void copyFile(const QString& from, const QString& to)
{
    // QFile::copy does not overwrite an existing file, so an old target is removed first.
    QFile::remove(to);
    QVERIFY2(QFile::copy(from, to), qPrintable(from));
}

QByteArray sha256Hex(const QByteArray& bytes)
{
    // Hex text of the SHA-256, the form in which the child reports saves and the parent compares
    // the file it finds.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// --- the child that is killed: a real window runs a test with random commands

int runKilledChild(const QString& base, const QString& pool, quint32 seed)
{
    // The resume files go to base/data, the folder the parent searches after the kill.
    const QString data = base + u"/data"_s;
    FakeDialogs::Script script;
    TForm1 form(std::make_unique<FakeDialogs>(&script), nullptr,
                std::make_unique<brimlow::Settings>(base + u"/settings.ini"_s));
    form.enableResume(data);
    form.openPool(pool);
    // The scripted exec sets the limit to 30 and rejects the dialog; onExec is cleared right after
    // Start so no later dialog gets this answer.
    script.onExec = [](QDialog& d) {
        static_cast<Toption&>(d).SpinEdit1->setText(u"30"_s);
        d.reject();
        return 0;
    };
    form.StartClick();
    script.onExec = nullptr;

    // Seeded with the number the parent passes, so each round runs its own sequence of commands.
    QRandomGenerator random(seed);
    const QString own = QDir(data).filePath(ownFileName());
    // The bytes last reported, so a save is printed once even when later commands leave the file
    // unchanged.
    QByteArray last;
    // The loop has no exit: the child ends only when the parent kills it.
    for (;;) {
        // Said before each command, so the parent knows a save may be under way.
        std::printf("act\n");
        std::fflush(stdout);
        // dice 0..99 picks the command: 25 next, 10 previous, 25 a tick, 10 a jump, 10 a flag, 15
        // countdown ticks, 5 the solution. On question 0 a dice of 35 to 59 fails the tick test
        // and falls through to the jump branch.
        const int dice = random.bounded(100);
        const int question = form.state().CurQuestion;
        if (dice < 25) {
            form.nextClick();
        } else if (dice < 35) {
            form.previewClick();
        } else if (dice < 60 && question != 0) {
            // j is 0 to 3; a question with one right mark is answered with radio buttons, any
            // other with check boxes.
            const auto j = random.bounded(4);
            if (form.state().RightMarks == 1)
                rbAt(form, j)->click();
            else
                cbAt(form, j)->click();
        } else if (dice < 70) {
            // bounded(1, 7) yields 1 to 6, a question number within the six.
            ctl<TSpinEdit>(form, "SpinEdit1")->setText(QString::number(random.bounded(1, 7)));
        } else if (dice < 80) {
            ctl<QToolButton>(form, "flag")->click();
        } else if (dice < 95) {
            for (int i = random.bounded(1, 7); i > 0; --i)
                form.Timer2Timer();
        } else {
            form.loesungClick();
        }
        // The boxes the command brought up are dropped each round, so the script's list does not
        // grow over the child's life.
        script.shown.clear();
        QFile f(own);
        // A file that cannot be opened is skipped without a report.
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = f.readAll();
            if (bytes != last) {
                last = bytes;
                // Printed after the act line, so the parent knows this command's save has
                // finished.
                std::printf("saved %s\n", sha256Hex(bytes).constData());
                std::fflush(stdout);
            }
        }
    }
}

} // namespace

class TestResume : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void countdownSaves_data();
    void countdownSaves();
    void fileGoes_data();
    void fileGoes();
    void offered_data();
    void offered();
    void offeredAfterFirstPaint();
    void dataFolderCannotBeWritten();
    void poolChangedDuringItsLoad();
    void killedWindow();
};

void TestResume::initTestCase()
{
    // Test mode keeps QStandardPaths away from the user's real folders.
    QStandardPaths::setTestModeEnabled(true);
    // The C locale gives numbers and dates the same text in every run, so the texts look()
    // collects and the messages compare alike.
    QLocale::setDefault(QLocale::c());
}

void TestResume::roundTrip_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("testing");
    QTest::addColumn<bool>("random");
    QTest::addColumn<bool>("interim");
    QTest::addColumn<QString>("commands");
    QTest::newRow("in order, no limit") << 0 << false << false << false
                                        << u"next tick:A next tick:AC next flag solution prev"_s;
    QTest::newRow("in order, testing mode, 3 minutes")
        << 3 << true << false << false << u"next tick:B next next tick:BD jump:2 flag time:70 next"_s;
    QTest::newRow("random order, interim, 2 minutes")
        << 2 << false << true << true << u"next tick:A next next flag prev time:35 solution next tick:D"_s;
    // No commands: the state right after Start, including a random order that must come back the
    // same.
    QTest::newRow("random order, only started") << 2 << false << true << false << u""_s;
    QTest::newRow("last half minute") << 1 << false << false << false << u"next time:40 tick:C"_s;
    QTest::newRow("a minute just rolled over") << 2 << false << false << true << u"next time:60 flag"_s;
    QTest::newRow("ticks not stored yet") << 5 << false << false << false << u"next next tick:AC"_s;
    // jump:6 goes to the last of the six questions, and next from there checks what is saved at
    // the end of the pool.
    QTest::newRow("at the end of the pool") << 0 << false << false << false
                                            << u"jump:6 tick:AB next"_s;
}

// A test runs in one window; a second window resumes the file the first left and shows the same,
// and both count down alike from there.
void TestResume::roundTrip()
{
    QFETCH(int, limit);
    QFETCH(bool, testing);
    QFETCH(bool, random);
    QFETCH(bool, interim);
    QFETCH(QString, commands);

    QTemporaryDir dataA;
    QTemporaryDir dataB;
    MainWindowFixture a;
    a.f().enableResume(dataA.path());
    a.load(sixQuestions());
    startWith(a, {limit, testing, random, interim});
    act(a, commands);

    // Every command has been saved as it happened.
    const QString fileA = dataA.filePath(ownFileName());
    const ResumeReadResult saved = readResumeFile(fileA);
    QCOMPARE(saved.status, ResumeReadStatus::Ok);
    // The file is compared with the window's live state, so a command that changed the test
    // without saving fails here.
    QCOMPARE(withoutSaveTime(saved.state), withoutSaveTime(a.f().testRun().resumeState()));

    // The first window still runs, so its file is handed over under a name no copy holds.
    copyFile(fileA, dataB.filePath(u"running-test.json"_s));
    MainWindowFixture b;
    b.f().enableResume(dataB.path());
    b.f().offerResume();
    // The only box is the question, whose text resumeQuestion builds from the saved state.
    QCOMPARE(b.script.shown, QStringList{u"question: "_s + resumeQuestion(saved.state)});
    QCOMPARE(look(b), look(a));
    QCOMPARE(withoutSaveTime(b.f().testRun().resumeState()), withoutSaveTime(saved.state));
    // After the resume the copied file is gone, and the window saves under its own process-id name
    // instead.
    QCOMPARE(runningFiles(dataB.path()), QStringList{ownFileName()});

    act(a, u"time:65"_s);
    act(b, u"time:65"_s);
    QCOMPARE(look(b), look(a));
    act(a, u"prev tick:B"_s);
    act(b, u"prev tick:B"_s);
    QCOMPARE(look(b), look(a));
    QCOMPARE(withoutSaveTime(b.f().testRun().resumeState()), withoutSaveTime(a.f().testRun().resumeState()));
}

void TestResume::countdownSaves_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("events"); // t: a countdown tick, a: an answer ticked
    QTest::addColumn<QString>("saves");  // S where the event saved the test
    // With a limit of 5 the fifth and tenth ticks save: "....S....S..".
    QTest::newRow("every fifth tick") << 5 << u"tttttttttttt"_s << u"....S....S.."_s;
    // The answer at index 3 saves at once and restarts the count: ticks 4 to 8 are five, so tick 8
    // saves.
    QTest::newRow("an answer counts again") << 5 << u"tttatttttt"_s << u"...S....S."_s;
    QTest::newRow("no limit, no countdown") << 0 << u"tttttttttt"_s << u".........."_s;
}

void TestResume::countdownSaves()
{
    QFETCH(int, limit);
    QFETCH(QString, events);
    QFETCH(QString, saves);
    QTemporaryDir data;
    MainWindowFixture fx;
    fx.f().enableResume(data.path());
    fx.load(sixQuestions());
    startWith(fx, {limit});
    // The first next writes the file, which must exist before the loop removes it.
    act(fx, u"next"_s);
    const QString file = data.filePath(ownFileName());
    QVERIFY(QFile::exists(file));
    QString pattern;
    for (const QChar e : events) {
        QFile::remove(file); // a save writes it again
        // t is one countdown tick; anything else clicks radio button pattern.size() % 4, the
        // event's index mod 4, so the answer at index 3 clicks button 3.
        if (e == u't')
            fx.f().Timer2Timer();
        else
            rbAt(fx.f(), pattern.size() % 4)->click();
        pattern += QFile::exists(file) ? u'S' : u'.';
    }
    QCOMPARE(pattern, saves);
}

void TestResume::fileGoes_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("kept");
    QTest::newRow("the window closed") << u"close"_s << false;
    QTest::newRow("Open, dialog cancelled") << u"open cancelled"_s << false;
    QTest::newRow("another pool opened") << u"open"_s << false;
    QTest::newRow("evaluated, then moved on") << u"evaluate"_s << false;
    QTest::newRow("time over") << u"time over"_s << false;
    QTest::newRow("a retake of the wrong ones") << u"retake"_s << false;
    // A new Start writes the file again under the same name, with the limit of 7 checked below.
    QTest::newRow("started again") << u"start"_s << true;
    // The form is destroyed outright instead of closed, and the file must survive it.
    QTest::newRow("the program cut off") << u"cut off"_s << true;
}

// A test that ended on purpose is not offered again; a new Start replaces the saved test.
void TestResume::fileGoes()
{
    QFETCH(QString, how);
    QFETCH(bool, kept);
    QTemporaryDir data;
    MainWindowFixture fx;
    TForm1& f = fx.f();
    f.enableResume(data.path());
    fx.load(sixQuestions());
    startWith(fx, {1});
    // From here the file exists; each branch below then ends or keeps the test in one way.
    act(fx, u"next tick:A next"_s);
    QCOMPARE(runningFiles(data.path()), QStringList{ownFileName()});

    if (how == u"close"_s) {
        QVERIFY(f.close());
    } else if (how == u"open cancelled"_s) {
        // openAnswers stays empty here, unlike in the next branch that gives the dialog a pool.
        f.openClick();
    } else if (how == u"open"_s) {
        fx.script.openAnswers << fx.writePool(u"other.bml"_s, MainWindowFixture::poolLines({u"B"_s, u"C"_s}));
        f.openClick();
    } else if (how == u"evaluate"_s) {
        f.auswertungClick();
        // Commands after the evaluation must not bring the file back.
        act(fx, u"next tick:B flag"_s);
    } else if (how == u"time over"_s) {
        // With a limit of 1, 60 ticks are enough to reach TimeOver.
        act(fx, u"time:60"_s);
        QVERIFY(f.state().TimeOver);
    } else if (how == u"retake"_s) {
        f.auswertungClick();
        f.testRun().startRetake(*f.testRun().lastEvaluation());
        // Only question 1 was ticked right, so the retake of the wrong ones holds the other 5 of
        // 6.
        QCOMPARE(f.state().QuestionCount, 5);
        act(fx, u"next tick:A next"_s);
    } else if (how == u"start"_s) {
        startWith(fx, {7});
    } else if (how == u"cut off"_s) {
        fx.form.reset();
    }
    QCOMPARE(runningFiles(data.path()), kept ? QStringList{ownFileName()} : QStringList());
    // fx.form is null after the cut-off, so only the start row reads the file back.
    if (kept && fx.form) {
        const ResumeReadResult r = readResumeFile(data.filePath(ownFileName()));
        QCOMPARE(withoutSaveTime(r.state), withoutSaveTime(f.testRun().resumeState()));
        QCOMPARE(r.state.options.limitMinutes, 7);
    }
}

void TestResume::offered_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("boxes"); // what each box says, by the text function that makes it
    QTest::addColumn<QStringList>("left");  // files in the folder afterwards; "own" is the window's
    QTest::addColumn<QString>("resumed");   // the file the window continues, "" for none

    // Neither name is the window's own process-id name, so the window under test treats both as
    // left by other runs.
    const QString newest = u"running-test-1.json"_s;
    const QString older = u"running-test.json"_s;
    QTest::newRow("Yes") << u""_s << true << QStringList{u"question newest"_s} << QStringList{u"own"_s} << newest;
    QTest::newRow("No") << u""_s << false << QStringList{u"question newest"_s} << QStringList() << u""_s;
    QTest::newRow("pool changed") << u"change pool"_s << true << QStringList{u"changed"_s} << QStringList()
                                  << u""_s;
    QTest::newRow("pool gone") << u"remove pool"_s << true << QStringList{u"gone"_s} << QStringList() << u""_s;
    QTest::newRow("unparseable") << u"garble newest"_s << true << QStringList{u"unparseable"_s} << QStringList()
                                 << u""_s;
    QTest::newRow("newer version") << u"newer newest"_s << true << QStringList{u"newer newest"_s}
                                   << QStringList{newest} << u""_s;
    // The older file is left as it is, and the window then saves under its own name.
    QTest::newRow("two cut off: the newest offered, the older left")
        << u"older too"_s << true << QStringList{u"question newest"_s} << QStringList{older, u"own"_s} << newest;
    // The unparseable newest file is removed after its box, and the older one is asked about next.
    QTest::newRow("newest unparseable: the older offered")
        << u"older too, garble newest"_s << true << QStringList{u"unparseable"_s, u"question older"_s}
        << QStringList{u"own"_s} << older;
    // The newer-version file stays even though the older one is declined, and the declined older
    // file is removed.
    QTest::newRow("newest from a newer version, older declined")
        << u"older too, newer newest"_s << false << QStringList{u"newer newest"_s, u"question older"_s}
        << QStringList{newest} << u""_s;
}

void TestResume::offered()
{
    QFETCH(QString, setup);
    QFETCH(bool, yes);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, left);
    QFETCH(QString, resumed);

    // Two tests cut off: the newest with two answers, the older with one.
    QTemporaryDir source;
    // source is window a's own folder; its file is copied into data under the fixed names.
    QTemporaryDir data;
    MainWindowFixture a;
    a.f().enableResume(source.path());
    a.load(sixQuestions());
    startWith(a, {2});
    act(a, u"next tick:A"_s);
    const QString newestFile = data.filePath(u"running-test-1.json"_s);
    const QString olderFile = data.filePath(u"running-test.json"_s);
    if (setup.contains(u"older too"_s)) {
        copyFile(source.filePath(ownFileName()), olderFile);
        QFile f(olderFile);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Its modification time is set ten minutes back, before the second answer makes the newest
        // copy.
        QVERIFY(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-600), QFileDevice::FileModificationTime));
    }
    act(a, u"next tick:BD"_s);
    copyFile(source.filePath(ownFileName()), newestFile);
    const QString poolPath = a.f().testRun().poolPath();
    // Both states are read before the setup garbles or replaces a file, so the expected boxes are
    // built from the untouched ones.
    const std::map<QString, ResumeState> states = {{newestFile, readResumeFile(newestFile).state},
                                                   {olderFile, readResumeFile(olderFile).state}};
    // Window a is destroyed before window b starts, so it writes nothing more.
    a.form.reset();

    if (setup.contains(u"change pool"_s)) {
        QFile pool(poolPath);
        QVERIFY(pool.open(QIODevice::Append));
        // Appending a line break changes the pool's bytes, so their hash no longer matches the
        // saved one.
        pool.write("\r\n");
    }
    if (setup.contains(u"remove pool"_s))
        QVERIFY(QFile::remove(poolPath));
    if (setup.contains(u"garble newest"_s)) {
        QFile f(newestFile);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(f.size() / 2);
        // The two bytes overwrite the middle of the file and break the JSON.
        f.write("}{");
    }
    if (setup.contains(u"newer newest"_s)) {
        QFile f(newestFile);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A well-formed file with version 2 and an unknown key, for which the newer-version box is
        // expected.
        f.write(R"({"format": "brimlow running test", "version": 2, "anything": "new"})");
    }

    MainWindowFixture b;
    b.script.yesAnswer = yes;
    b.f().enableResume(data.path());
    b.f().offerResume();

    QStringList expected;
    for (const QString& box : boxes) {
        // Boxes ending in newest refer to newestFile and the others to olderFile, while changed
        // and gone are always built from the newest state.
        const QString file = box.endsWith(u"newest"_s) ? newestFile : olderFile;
        if (box.startsWith(u"question"_s))
            expected << u"question: "_s + resumeQuestion(states.at(file));
        else if (box == u"changed"_s)
            expected << u"message: "_s + resumePoolChangedMessage(states.at(newestFile));
        else if (box == u"gone"_s)
            expected << u"message: "_s + resumePoolGoneMessage(states.at(newestFile));
        else if (box == u"unparseable"_s)
            expected << u"message: "_s + resumeUnparseableMessage();
        else
            expected << u"message: "_s + resumeNewerVersionMessage(file);
    }
    // The order counts: each box in the sequence the window showed them.
    QCOMPARE(b.script.shown, expected);
    left.replaceInStrings(u"own"_s, ownFileName());
    left.sort();
    QCOMPARE(runningFiles(data.path()), left);
    if (resumed.isEmpty()) {
        // Nothing resumed: the window has no questions and no started test.
        QCOMPARE(b.s().QuestionCount, 0);
        QVERIFY(!b.s().Started);
    } else {
        QCOMPARE(withoutSaveTime(b.f().testRun().resumeState()), withoutSaveTime(states.at(data.filePath(resumed))));
    }

    // What is left is offered again at the next start, and only then.
    MainWindowFixture c;
    c.script.yesAnswer = false;
    c.f().enableResume(data.path());
    c.f().offerResume();
    const bool olderLeft = left.contains(u"running-test.json"_s);
    // A question comes again only for the older file; neither the newer-version file nor the file
    // b writes under its own name brings one.
    QCOMPARE(c.script.shown.filter(u"question"_s).size(), olderLeft ? 1 : 0);
}

// The question waits for the window's first paint, and for the pool given on the command line.
void TestResume::offeredAfterFirstPaint()
{
    QTemporaryDir data;
    MainWindowFixture a;
    a.f().enableResume(data.path());
    a.load(sixQuestions());
    startWith(a, {});
    act(a, u"next tick:A next"_s);
    a.form.reset();
    QCOMPARE(runningFiles(data.path()), QStringList{ownFileName()});
    // Renamed away from the process-id name, which the next window in this process uses as its
    // own.
    QVERIFY(QFile::rename(data.filePath(ownFileName()), data.filePath(u"running-test.json"_s)));

    MainWindowFixture b;
    TForm1& f = b.f();
    f.enableResume(data.path());
    const QString commandLinePool = b.writePool(
        u"named.bml"_s, QStringList{u"#Copyright"_s, u"me"_s, u"#Pool"_s, u"Named"_s, u"#Time"_s, u"today"_s} +
                            MainWindowFixture::poolLines({u"C"_s}));
    f.openPool(commandLinePool);
    // Events are run once before show, and no question may come yet.
    QCoreApplication::processEvents();
    QCOMPARE(b.script.shown.filter(u"question"_s), QStringList());
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // Up to ten rounds of event processing for the question to come after the first paint.
    for (int i = 0; i < 10 && b.script.shown.filter(u"question"_s).isEmpty(); ++i)
        QCoreApplication::processEvents();
    QVERIFY2(b.script.shown.size() == 2, qPrintable(b.script.shown.join(u" | "_s).replace(u"\r\n"_s, u"/"_s)));
    QVERIFY(b.script.shown.at(0).startsWith(u"information: "_s)); // the named pool's box
    QVERIFY2(b.script.shown.at(1).startsWith(u"question: "_s), qPrintable(b.script.shown.join(u" | "_s).replace(u"\r\n"_s, u"/"_s)));
    // The resumed test has six questions even though the pool named on the command line has one,
    // so the resume replaced it.
    QCOMPARE(b.s().QuestionCount, 6);
    // Question 2, where window a stood after "next tick:A next".
    QCOMPARE(b.shownQuestion(), u"Question 2"_s);
}

// No place to save in: the test runs on, and one box says so in the whole run.
void TestResume::dataFolderCannotBeWritten()
{
    QTemporaryDir dir;
    // An ordinary file, so blocker/data below it cannot be created.
    const QString blocker = dir.filePath(u"blocker"_s);
    {
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    MainWindowFixture fx;
    TForm1& f = fx.f();
    f.enableResume(blocker + u"/data"_s);
    fx.load(sixQuestions());
    // The boxes of loading are cleared, so only those from the start count.
    fx.clearShown();
    startWith(fx, {3});
    QCOMPARE(fx.script.shown.size(), 1);
    QVERIFY2(fx.script.shown.at(0).startsWith(u"message: The running test cannot be saved in "_s) &&
                 fx.script.shown.at(0).contains(blocker),
             qPrintable(fx.script.shown.at(0)));
    act(fx, u"next tick:A next tick:AC flag time:12 prev"_s);
    startWith(fx, {2});
    act(fx, u"next next"_s);
    // Still one box after a second Start, so the box comes once per window, not once per test.
    QCOMPARE(fx.script.shown.size(), 1);
    QCOMPARE(fx.shownQuestion(), u"Question 3"_s);
    // The answers are kept in memory though no file could be written.
    QCOMPARE(fx.stored(1), u"A"_s);
    QCOMPARE(fx.stored(2), u"AC"_s);
    QVERIFY(f.testRun().isFlagged(2));
}

// A window killed while its test runs: the file is whole and holds the last state saved, and a
// new window continues exactly that.
// The pool a test resumes on is the bytes the load parsed, and their hash is what is compared with
// the saved one. Here the file holds another pool while it is read (written while the question is
// up) and the old one again right after the read: its questions must not take the saved answers.
void TestResume::poolChangedDuringItsLoad()
{
    QTemporaryDir source;
    QTemporaryDir data;
    MainWindowFixture a;
    a.f().enableResume(source.path());
    a.load(sixQuestions());
    startWith(a, {2});
    act(a, u"next tick:A"_s);
    const QString file = data.filePath(u"running-test-1.json"_s);
    copyFile(source.filePath(ownFileName()), file);
    const ResumeState saved = readResumeFile(file).state;
    const QString poolPath = a.f().testRun().poolPath();
    a.form.reset();

    // Truncates the pool file and writes bytes into it, checking the whole length went out.
    const auto write = [&poolPath](const QByteArray& bytes) {
        QFile f(poolPath);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    };
    QFile f(poolPath);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray original = f.readAll();
    f.close();
    // A six-question pool with B right everywhere, so its questions differ from the saved ones.
    const QByteArray other = MainWindowFixture::poolLines({u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s})
                                 .join(u"\r\n"_s)
                                 .toUtf8();

    MainWindowFixture b;
    b.f().enableResume(data.path());
    // duringBox writes the other pool while the question box is up; the read hook then puts the
    // original back as soon as the file has been read.
    b.script.duringBox = [&] { write(other); };
    brimlow::SetFileReadHookForTests([&](const std::string&) { write(original); });
    b.f().offerResume();
    // The hook is cleared so later file reads are not affected.
    brimlow::SetFileReadHookForTests({});

    QCOMPARE(b.script.shown, (QStringList{u"question: "_s + resumeQuestion(saved),
                                          u"message: "_s + resumePoolChangedMessage(saved)}));
    QVERIFY(!b.s().Started);
    // The questions on show and the hash the test would be saved with belong to the same bytes.
    QCOMPARE(brimlow::RightLetters(b.s().Questions[1]), std::string(" B"));
    // The hash is of the same bytes, so the next save cannot pair the other pool's questions with
    // the original pool's hash.
    QCOMPARE(b.f().testRun().poolSha256(), QCryptographicHash::hash(other, QCryptographicHash::Sha256));
}

void TestResume::killedWindow()
{
    QTemporaryDir poolDir;
    const QString pool = poolDir.filePath(u"pool.bml"_s);
    {
        QFile f(pool);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(MainWindowFixture::poolLines(sixQuestions()).join(u"\r\n"_s).toUtf8() + "\r\n");
    }
    // Seed and round go into every failure message of the round.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    int exact = 0;
    for (int round = 0; round < 16; ++round) {
        const QString where = u"seed %1, round %2"_s.arg(seed).arg(round);
        QTemporaryDir base;
        QProcess child;
        // The test binary starts itself with --killed-child, which main routes to runKilledChild.
        child.start(QCoreApplication::applicationFilePath(),
                    {u"--killed-child"_s, base.path(), pool, QString::number(random.generate())});
        QVERIFY(child.waitForStarted());
        // The child is killed after 1 to 39 reported saves.
        const int wanted = random.bounded(1, 40);
        int saves = 0;
        QByteArray lastSaved;
        // True from an act line until the next saved line, that is while a command may be writing
        // the file.
        bool commandUnderWay = false;
        auto readLines = [&] {
            while (child.canReadLine()) {
                const QByteArray line = child.readLine().trimmed();
                if (line == "act") {
                    commandUnderWay = true;
                } else if (line.startsWith("saved ")) {
                    lastSaved = line.mid(6);
                    commandUnderWay = false;
                    ++saves;
                }
            }
        };
        while (saves < wanted) {
            // Waits only when no whole line is buffered; 10 seconds without output fail the round.
            if (!child.canReadLine())
                QVERIFY2(child.waitForReadyRead(10000), qPrintable(where + u": the window stopped saving"_s));
            readLines();
        }
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished());
        // Lines printed just before the kill are read after it, so lastSaved and commandUnderWay
        // take in all the child said.
        readLines();

        const QString data = base.filePath(u"data"_s);
        ResumeState onDisk;
        {
            // Held in its own block, so it is gone before the new window looks at the folder.
            RunningTests files(data);
            const QStringList found = files.claimInterrupted();
            // Exactly one interrupted file, the one the killed child wrote.
            QCOMPARE(found.size(), 1);
            QFile f(found.first());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            const ResumeReadResult r = resumeFromJson(bytes);
            QVERIFY2(r.status == ResumeReadStatus::Ok, qPrintable(where));
            // The last state reported, or one saved by the command the kill cut short.
            if (sha256Hex(bytes) == lastSaved)
                ++exact;
            else
                QVERIFY2(commandUnderWay, qPrintable(where + u": the file is not the state last saved"_s));
            onDisk = r.state;
        }
        MainWindowFixture fx;
        fx.f().enableResume(data);
        fx.f().offerResume();
        // The new window asks once about the file it finds and then holds exactly its state.
        QCOMPARE(fx.script.shown, QStringList{u"question: "_s + resumeQuestion(onDisk)});
        QCOMPARE(withoutSaveTime(fx.f().testRun().resumeState()), withoutSaveTime(onDisk));
    }
    // The count of rounds whose file matched the last reported save.
    qInfo("%d of 16 files held the state last reported, the rest one saved as the kill came", exact);
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // Five arguments, the program, the flag, base, pool and seed, run the child; anything else
    // runs the tests.
    if (args.size() == 5 && args.at(1) == u"--killed-child"_s)
        return runKilledChild(args.at(2), args.at(3), args.at(4).toUInt());
    TestResume test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_resume.moc"
