// SPDX-License-Identifier: MIT
// Resuming a test through ResumeFlow on a fake view: what is saved while a test runs and when the
// file goes, a resumed test shown as it was, the boxes for files that cannot be resumed, a data
// folder that cannot be written, and a test killed at random moments.
#include <QCryptographicHash>
#include <QLockFile>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtTest>
#include <cstdio>
#include <map>
#include <memory>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/faketestview.h"
#include "pool/filebytes.h"
#include "pool/questiontext.h"
#include "support/resumefiles.h"
#include "testrun/resumefile.h"
#include "testrun/resumeflow.h"

using namespace brimlow;
using namespace Qt::StringLiterals;

namespace {

// A test on a fake view whose running test is kept as the main window keeps it: saved at every
// change of the test, and now and then while the countdown runs.
struct ResumeFixture : FakeTestFixture {
    ResumeFlow resume{run, view};

    ResumeFixture() { QObject::connect(&run, &TestRun::stateChanged, &resume, &ResumeFlow::save); }

    // One second of the window's countdown timer.
    void tick()
    {
        const bool counting = s().Started && !s().NoLimit && !s().TimeOver;
        run.Timer2Timer();
        resume.countdownTicked(counting);
    }
};

QStringList sixQuestions()
{
    return {u"A"_s, u"AC"_s, u"B"_s, u"BD"_s, u"D"_s, u"ABC"_s};
}

// The options of the option dialog a test is started with.
struct Options {
    int limit = 0;
    bool testing = false;
    bool random = false;
    bool interim = false;
};

void startWith(FakeTestFixture& fx, const Options& o)
{
    FakeTestView::Options dialog;
    dialog.minutes = o.limit;
    dialog.testingMode = o.testing;
    dialog.random = o.random;
    dialog.interim = o.interim;
    fx.start(dialog);
}

// Runs commands as a user gives them: "next", "prev", "tick:AC" (ticks in the group on show),
// "flag", "solution", "jump:4" (typed into the spin field), "time:37" (countdown ticks).
void act(ResumeFixture& fx, const QString& commands)
{
    for (const QString& c : commands.split(u' ', Qt::SkipEmptyParts)) {
        const QString arg = c.section(u':', 1);
        if (c == u"next"_s)
            fx.run.nextClick();
        else if (c == u"prev"_s)
            fx.run.previewClick();
        else if (c.startsWith(u"tick:"_s))
            fx.view.tick(arg);
        else if (c == u"flag"_s)
            fx.view.clickFlag();
        else if (c == u"solution"_s)
            fx.run.loesungClick();
        else if (c.startsWith(u"jump:"_s))
            fx.view.typeNumber(arg);
        else if (c.startsWith(u"time:"_s))
            for (int i = 0; i < arg.toInt(); ++i)
                fx.tick();
        else
            qFatal("unknown command %s", qPrintable(c));
    }
}

// Everything of the test the view shows.
QStringList look(const FakeTestFixture& fx)
{
    const FakeTestView& v = fx.view;
    QStringList out;
    for (StatusPanel p :
         {StatusPanel::TimeLeft, StatusPanel::Question, StatusPanel::StartTime, StatusPanel::Result})
        out << v.panel(p);
    out << u"Label1: "_s + v.countdown << u"falsche_antwort: "_s + v.wrongAnswers
        << u"Label2: "_s + v.progress;
    out << v.questionText;
    out << u"ticks: "_s + v.ticks();
    out << u"spin: "_s + v.spinText;
    const std::pair<const char*, bool> shown[] = {{"bild", v.button(QuestionButton::Picture)},
                                                  {"loesung", v.button(QuestionButton::Solution)},
                                                  {"remark", v.button(QuestionButton::Remark)},
                                                  {"zwischen", v.button(QuestionButton::Interim)},
                                                  {"antworten", v.radiosShown},
                                                  {"antworten1", v.checksShown}};
    for (const auto& [name, on] : shown)
        out << QLatin1String(name) + (on ? u" shown"_s : u" hidden"_s);
    out << u"answers: "_s + v.descriptions.join(u'|');
    out << u"flag: "_s + (v.flagged ? u"on"_s : u"off"_s);
    out << u"random: "_s + (v.random ? u"on"_s : u"off"_s);
    out << u"note: "_s + v.poolNote;
    return out;
}

using support::copyFile;
using support::ownFileName;
using support::runningFiles;
using support::withoutSaveTime;

using support::leaveLockBehind;

QByteArray sha256Hex(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// --- the child that is killed: a test runs with random commands

int runKilledChild(const QString& base, const QString& pool, quint32 seed)
{
    const QString data = base + u"/data"_s;
    // No fixture here: its temporary folder would outlive the kill.
    FakeTestView view;
    TestRun run(view);
    view.run = &run;
    run.FormCreate();
    ResumeFlow resume(run, view);
    QObject::connect(&run, &TestRun::stateChanged, &resume, &ResumeFlow::save);
    resume.enable(data);
    run.resetForOpen();
    run.finishOpen(pool);
    view.options.minutes = 30;
    run.StartClick();
    view.options = {};

    QRandomGenerator random(seed);
    const QString own = QDir(data).filePath(ownFileName());
    QByteArray last;
    for (;;) {
        // Said before each command, so the parent knows a save may be under way.
        std::printf("act\n");
        std::fflush(stdout);
        const int dice = random.bounded(100);
        const brimlow::PoolState& s = run.state();
        if (dice < 25) {
            run.nextClick();
        } else if (dice < 35) {
            run.previewClick();
        } else if (dice < 60 && s.CurQuestion != 0) {
            const QChar letter(char16_t(u'A' + random.bounded(4)));
            view.click(letter, s.RightMarks == 1 ? AnswerGroup::Radios : AnswerGroup::Checks);
        } else if (dice < 70) {
            view.typeNumber(QString::number(random.bounded(1, 7)));
        } else if (dice < 80) {
            view.clickFlag();
        } else if (dice < 95) {
            for (int i = random.bounded(1, 7); i > 0; --i) {
                const bool counting = s.Started && !s.NoLimit && !s.TimeOver;
                run.Timer2Timer();
                resume.countdownTicked(counting);
            }
        } else {
            run.loesungClick();
        }
        view.shown.clear();
        QFile f(own);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = f.readAll();
            if (bytes != last) {
                last = bytes;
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
    void offeredAfterPidReused();
    void dataFolderCannotBeWritten();
    void poolChangedDuringItsLoad();
    void notRegularFiles_data();
    void notRegularFiles();
    void killedTest();
};

void TestResume::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale::c());
}

void TestResume::roundTrip_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("testing");
    QTest::addColumn<bool>("random");
    QTest::addColumn<bool>("interim");
    QTest::addColumn<QString>("commands");
    QTest::newRow("in order, no limit")
        << 0 << false << false << false << u"next tick:A next tick:AC next flag solution prev"_s;
    QTest::newRow("in order, testing mode, 3 minutes")
        << 3 << true << false << false << u"next tick:B next next tick:BD jump:2 flag time:70 next"_s;
    QTest::newRow("random order, interim, 2 minutes")
        << 2 << false << true << true << u"next tick:A next next flag prev time:35 solution next tick:D"_s;
    QTest::newRow("random order, only started") << 2 << false << true << false << u""_s;
    QTest::newRow("last half minute") << 1 << false << false << false << u"next time:40 tick:C"_s;
    QTest::newRow("a minute just rolled over") << 2 << false << false << true << u"next time:60 flag"_s;
    QTest::newRow("ticks not stored yet") << 5 << false << false << false << u"next next tick:AC"_s;
    QTest::newRow("at the end of the pool") << 0 << false << false << false << u"jump:6 tick:AB next"_s;
}

// A test runs on one view; a second resumes the file the first left and shows the same, and both
// count down alike from there.
void TestResume::roundTrip()
{
    QFETCH(int, limit);
    QFETCH(bool, testing);
    QFETCH(bool, random);
    QFETCH(bool, interim);
    QFETCH(QString, commands);

    QTemporaryDir dataA;
    QTemporaryDir dataB;
    ResumeFixture a;
    a.resume.enable(dataA.path());
    a.load(sixQuestions());
    startWith(a, {limit, testing, random, interim});
    act(a, commands);

    // Every command has been saved as it happened.
    const QString fileA = dataA.filePath(ownFileName());
    const ResumeReadResult saved = readResumeFile(fileA);
    QCOMPARE(saved.status, ResumeReadStatus::Ok);
    QCOMPARE(withoutSaveTime(saved.state), withoutSaveTime(a.run.resumeState()));

    // The first test still runs, so its file is handed over under a name no copy holds.
    copyFile(fileA, dataB.filePath(u"running-test.json"_s));
    ResumeFixture b;
    b.resume.enable(dataB.path());
    b.resume.offer();
    QCOMPARE(b.view.shown, QStringList{u"question: "_s + resumeQuestion(saved.state)});
    QCOMPARE(look(b), look(a));
    QCOMPARE(withoutSaveTime(b.run.resumeState()), withoutSaveTime(saved.state));
    QCOMPARE(runningFiles(dataB.path()), QStringList{ownFileName()});

    act(a, u"time:65"_s);
    act(b, u"time:65"_s);
    QCOMPARE(look(b), look(a));
    act(a, u"prev tick:B"_s);
    act(b, u"prev tick:B"_s);
    QCOMPARE(look(b), look(a));
    QCOMPARE(withoutSaveTime(b.run.resumeState()), withoutSaveTime(a.run.resumeState()));
}

void TestResume::countdownSaves_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("events"); // t: a countdown tick, a: an answer ticked
    QTest::addColumn<QString>("saves");  // S where the event saved the test
    QTest::newRow("every fifth tick") << 5 << u"tttttttttttt"_s << u"....S....S.."_s;
    QTest::newRow("an answer counts again") << 5 << u"tttatttttt"_s << u"...S....S."_s;
    QTest::newRow("no limit, no countdown") << 0 << u"tttttttttt"_s << u".........."_s;
}

void TestResume::countdownSaves()
{
    QFETCH(int, limit);
    QFETCH(QString, events);
    QFETCH(QString, saves);
    QTemporaryDir data;
    ResumeFixture fx;
    fx.resume.enable(data.path());
    fx.load(sixQuestions());
    startWith(fx, {limit});
    act(fx, u"next"_s);
    const QString file = data.filePath(ownFileName());
    QVERIFY(QFile::exists(file));
    QString pattern;
    for (const QChar e : events) {
        QFile::remove(file); // a save writes it again
        if (e == u't')
            fx.tick();
        else
            fx.view.click(QChar(char16_t(u'A' + pattern.size() % 4)), AnswerGroup::Radios);
        pattern += QFile::exists(file) ? u'S' : u'.';
    }
    QCOMPARE(pattern, saves);
}

void TestResume::fileGoes_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("kept");
    QTest::newRow("evaluated, then moved on") << u"evaluate"_s << false;
    QTest::newRow("time over") << u"time over"_s << false;
    QTest::newRow("a retake of the wrong ones") << u"retake"_s << false;
    QTest::newRow("started again") << u"start"_s << true;
    QTest::newRow("the program cut off") << u"cut off"_s << true;
}

// A test that ended on purpose is not offered again; a new Start replaces the saved test. (The
// window's own ways to end a test, closing and Open, are tested with the window.)
void TestResume::fileGoes()
{
    QFETCH(QString, how);
    QFETCH(bool, kept);
    QTemporaryDir data;
    auto fx = std::make_unique<ResumeFixture>();
    fx->resume.enable(data.path());
    fx->load(sixQuestions());
    startWith(*fx, {1});
    act(*fx, u"next tick:A next"_s);
    QCOMPARE(runningFiles(data.path()), QStringList{ownFileName()});

    if (how == u"evaluate"_s) {
        fx->run.auswertungClick();
        act(*fx, u"next tick:B flag"_s);
    } else if (how == u"time over"_s) {
        act(*fx, u"time:60"_s);
        QVERIFY(fx->s().TimeOver);
    } else if (how == u"retake"_s) {
        fx->run.auswertungClick();
        fx->run.startRetake(*fx->run.lastEvaluation());
        QCOMPARE(fx->s().QuestionCount, 5);
        act(*fx, u"next tick:A next"_s);
    } else if (how == u"start"_s) {
        startWith(*fx, {7});
    } else if (how == u"cut off"_s) {
        fx.reset();
    }
    QCOMPARE(runningFiles(data.path()), kept ? QStringList{ownFileName()} : QStringList());
    if (kept && fx) {
        const ResumeReadResult r = readResumeFile(data.filePath(ownFileName()));
        QCOMPARE(withoutSaveTime(r.state), withoutSaveTime(fx->run.resumeState()));
        QCOMPARE(r.state.options.limitMinutes, 7);
    }
}

void TestResume::offered_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("boxes"); // what each box says, by the text function that makes it
    QTest::addColumn<QStringList>("left");  // files in the folder afterwards; "own" is this test's
    QTest::addColumn<QString>("resumed");   // the file the test continues, "" for none

    const QString newest = u"running-test-1.json"_s;
    const QString older = u"running-test.json"_s;
    QTest::newRow("Yes") << u""_s << true << QStringList{u"question newest"_s} << QStringList{u"own"_s}
                         << newest;
    QTest::newRow("No") << u""_s << false << QStringList{u"question newest"_s} << QStringList() << u""_s;
    QTest::newRow("pool changed") << u"change pool"_s << true << QStringList{u"changed"_s} << QStringList()
                                  << u""_s;
    QTest::newRow("pool gone") << u"remove pool"_s << true << QStringList{u"gone"_s} << QStringList()
                               << u""_s;
    QTest::newRow("unparseable") << u"garble newest"_s << true << QStringList{u"unparseable"_s}
                                 << QStringList() << u""_s;
    QTest::newRow("newer version") << u"newer newest"_s << true << QStringList{u"newer newest"_s}
                                   << QStringList{newest} << u""_s;
    QTest::newRow("two cut off: the newest offered, the older left")
        << u"older too"_s << true << QStringList{u"question newest"_s} << QStringList{older, u"own"_s}
        << newest;
    QTest::newRow("newest unparseable: the older offered")
        << u"older too, garble newest"_s << true << QStringList{u"unparseable"_s, u"question older"_s}
        << QStringList{u"own"_s} << older;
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
    QTemporaryDir data;
    ResumeFixture a; // keeps its test in another folder, and the pool file
    a.resume.enable(source.path());
    a.load(sixQuestions());
    startWith(a, {2});
    act(a, u"next tick:A"_s);
    const QString newestFile = data.filePath(u"running-test-1.json"_s);
    const QString olderFile = data.filePath(u"running-test.json"_s);
    if (setup.contains(u"older too"_s)) {
        copyFile(source.filePath(ownFileName()), olderFile);
        QFile f(olderFile);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(
            f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-600), QFileDevice::FileModificationTime));
    }
    act(a, u"next tick:BD"_s);
    copyFile(source.filePath(ownFileName()), newestFile);
    const QString poolPath = a.run.poolPath();
    const std::map<QString, ResumeState> states = {{newestFile, readResumeFile(newestFile).state},
                                                   {olderFile, readResumeFile(olderFile).state}};

    if (setup.contains(u"change pool"_s)) {
        QFile pool(poolPath);
        QVERIFY(pool.open(QIODevice::Append));
        pool.write("\r\n");
    }
    if (setup.contains(u"remove pool"_s))
        QVERIFY(QFile::remove(poolPath));
    if (setup.contains(u"garble newest"_s)) {
        QFile f(newestFile);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(f.size() / 2);
        f.write("}{");
    }
    if (setup.contains(u"newer newest"_s)) {
        QFile f(newestFile);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(R"({"format": "brimlow running test", "version": 2, "anything": "new"})");
    }

    ResumeFixture b;
    b.view.yesAnswer = yes;
    b.resume.enable(data.path());
    b.resume.offer();

    QStringList expected;
    for (const QString& box : boxes) {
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
    QCOMPARE(b.view.shown, expected);
    left.replaceInStrings(u"own"_s, ownFileName());
    left.sort();
    QCOMPARE(runningFiles(data.path()), left);
    if (resumed.isEmpty()) {
        QCOMPARE(b.s().QuestionCount, 0);
        QVERIFY(!b.s().Started);
    } else {
        QCOMPARE(withoutSaveTime(b.run.resumeState()), withoutSaveTime(states.at(data.filePath(resumed))));
    }

    // What is left is offered again at the next start, and only then.
    ResumeFixture c;
    c.view.yesAnswer = false;
    c.resume.enable(data.path());
    c.resume.offer();
    const bool olderLeft = left.contains(u"running-test.json"_s);
    QCOMPARE(c.view.shown.filter(u"question"_s).size(), olderLeft ? 1 : 0);
}

// A test was killed, and this process got its pid: its test is offered all the same, and goes on
// in a file of this process's own.
void TestResume::offeredAfterPidReused()
{
    QTemporaryDir source;
    QTemporaryDir data;
    ResumeFixture a; // keeps the pool file
    a.resume.enable(source.path());
    a.load(sixQuestions());
    startWith(a, {2});
    act(a, u"next tick:A next"_s);
    const QString cutOff = data.filePath(u"running-test-%1.json"_s.arg(QCoreApplication::applicationPid()));
    copyFile(source.filePath(ownFileName()), cutOff);
    leaveLockBehind(cutOff + u".lock"_s);
    const ResumeState saved = readResumeFile(cutOff).state;

    ResumeFixture b;
    b.view.yesAnswer = true;
    b.resume.enable(data.path());
    b.resume.offer();
    QCOMPARE(b.view.shown, QStringList{u"question: "_s + resumeQuestion(saved)});
    QCOMPARE(withoutSaveTime(b.run.resumeState()), withoutSaveTime(saved));
    QCOMPARE(runningFiles(data.path()), QStringList{ownFileName()});
}

// No place to save in: the test runs on, and one box says so in the whole run.
void TestResume::dataFolderCannotBeWritten()
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath(u"blocker"_s);
    {
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    ResumeFixture fx;
    fx.resume.enable(blocker + u"/data"_s);
    fx.load(sixQuestions());
    fx.view.shown.clear();
    startWith(fx, {3});
    QCOMPARE(fx.view.shown.size(), 1);
    QVERIFY2(fx.view.shown.at(0).startsWith(u"message: The running test cannot be saved in "_s) &&
                 fx.view.shown.at(0).contains(blocker),
             qPrintable(fx.view.shown.at(0)));
    act(fx, u"next tick:A next tick:AC flag time:12 prev"_s);
    startWith(fx, {2});
    act(fx, u"next next"_s);
    QCOMPARE(fx.view.shown.size(), 1);
    QCOMPARE(fx.shownQuestion(), u"Question 3"_s);
    QCOMPARE(fx.stored(1), u"A"_s);
    QCOMPARE(fx.stored(2), u"AC"_s);
    QVERIFY(fx.run.isFlagged(2));
}

// The pool a test resumes on is the bytes the load parsed, and their hash is what is compared with
// the saved one. Here the file holds another pool while it is read (written while the question is
// up) and the old one again right after the read: its questions must not take the saved answers.
void TestResume::poolChangedDuringItsLoad()
{
    QTemporaryDir source;
    QTemporaryDir data;
    ResumeFixture a;
    a.resume.enable(source.path());
    a.load(sixQuestions());
    startWith(a, {2});
    act(a, u"next tick:A"_s);
    const QString file = data.filePath(u"running-test-1.json"_s);
    copyFile(source.filePath(ownFileName()), file);
    const ResumeState saved = readResumeFile(file).state;
    const QString poolPath = a.run.poolPath();

    const auto write = [&poolPath](const QByteArray& bytes) {
        QFile f(poolPath);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    };
    QFile f(poolPath);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray original = f.readAll();
    f.close();
    const QByteArray other =
        FakeTestFixture::poolLines({u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s, u"B"_s}).join(u"\r\n"_s).toUtf8();

    ResumeFixture b;
    b.resume.enable(data.path());
    b.view.duringBox = [&] { write(other); };
    brimlow::SetFileReadHookForTests([&](const std::string&) { write(original); });
    b.resume.offer();
    brimlow::SetFileReadHookForTests({});

    QCOMPARE(b.view.shown, (QStringList{u"question: "_s + resumeQuestion(saved),
                                        u"message: "_s + resumePoolChangedMessage(saved)}));
    QVERIFY(!b.s().Started);
    // The questions on show and the hash the test would be saved with belong to the same bytes.
    QCOMPARE(brimlow::RightLetters(b.s().Questions[1]), std::string(" B"));
    QCOMPARE(b.run.poolSha256(), QCryptographicHash::hash(other, QCryptographicHash::Sha256));
}

void TestResume::notRegularFiles_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("poolGone"); // else the running test's file is no file of ours
    QTest::newRow("running file links to /dev/zero") << u"file->/dev/zero"_s << false;
    QTest::newRow("running file links to a FIFO") << u"file->fifo"_s << false;
    QTest::newRow("pool is /dev/zero") << u"pool=/dev/zero"_s << true;
    QTest::newRow("pool is a FIFO") << u"pool=fifo"_s << true;
    QTest::newRow("pool links to a FIFO") << u"pool->fifo"_s << true;
}

// A running test's file, or the pool it names, that is a device or a FIFO is never read without
// limit nor waited on: the start goes on, says why the test cannot be resumed, and drops the file
// (a link, not what it points to). Before, each of these read /dev/zero until the memory ran out
// or blocked in open() at every start; the alarm turns such a hang into a failure.
void TestResume::notRegularFiles()
{
    QFETCH(QString, setup);
    QFETCH(bool, poolGone);

    QTemporaryDir data;
    QTemporaryDir elsewhere;
    const QString fifo = elsewhere.filePath(u"fifo"_s);
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString file = data.filePath(u"running-test-1.json"_s);
    ResumeState state;
    if (setup.startsWith(u"file->"_s)) {
        const QString target = setup.mid(6) == u"fifo"_s ? fifo : setup.mid(6);
        QVERIFY(QFile::link(target, file));
    } else {
        QTemporaryDir source;
        ResumeFixture a;
        a.resume.enable(source.path());
        a.load(sixQuestions());
        startWith(a, {2});
        act(a, u"next tick:A"_s);
        state = a.run.resumeState();
        const QString target = setup.endsWith(u"fifo"_s) ? fifo : u"/dev/zero"_s;
        if (setup.startsWith(u"pool->"_s)) {
            state.poolPath = elsewhere.filePath(u"pool.bml"_s);
            QVERIFY(QFile::link(target, state.poolPath));
        } else {
            state.poolPath = target;
        }
        QVERIFY(writeResumeFile(file, state));
    }

    alarm(60);
    ResumeFixture b;
    b.resume.enable(data.path());
    b.resume.offer();
    alarm(0);

    QCOMPARE(b.view.shown, QStringList{u"message: "_s + (poolGone ? resumePoolGoneMessage(state)
                                                                     : resumeUnparseableMessage())});
    QVERIFY(!b.s().Started);
    QVERIFY(!QFileInfo(file).isSymLink() && !QFileInfo::exists(file));
    QVERIFY(QFileInfo(fifo).exists()); // what the link pointed to is left alone
}

// A test killed while it runs: the file is whole and holds the last state saved, and a new test
// continues exactly that.
void TestResume::killedTest()
{
    QTemporaryDir poolDir;
    const QString pool = poolDir.filePath(u"pool.bml"_s);
    {
        QFile f(pool);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(FakeTestFixture::poolLines(sixQuestions()).join(u"\r\n"_s).toUtf8() + "\r\n");
    }
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    int exact = 0;
    for (int round = 0; round < 16; ++round) {
        const QString where = u"seed %1, round %2"_s.arg(seed).arg(round);
        QTemporaryDir base;
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {u"--killed-child"_s, base.path(), pool, QString::number(random.generate())});
        QVERIFY(child.waitForStarted());
        const int wanted = random.bounded(1, 40);
        int saves = 0;
        QByteArray lastSaved;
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
            if (!child.canReadLine())
                QVERIFY2(child.waitForReadyRead(10000), qPrintable(where + u": the test stopped saving"_s));
            readLines();
        }
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished());
        readLines();

        const QString data = base.filePath(u"data"_s);
        ResumeState onDisk;
        {
            RunningTests files(data);
            const QStringList found = files.claimInterrupted();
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
        ResumeFixture fx;
        fx.resume.enable(data);
        fx.resume.offer();
        QCOMPARE(fx.view.shown, QStringList{u"question: "_s + resumeQuestion(onDisk)});
        QCOMPARE(withoutSaveTime(fx.run.resumeState()), withoutSaveTime(onDisk));
    }
    qInfo("%d of 16 files held the state last reported, the rest one saved as the kill came", exact);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 5 && args.at(1) == u"--killed-child"_s)
        return runKilledChild(args.at(2), args.at(3), args.at(4).toUInt());
    TestResume test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_resume.moc"
