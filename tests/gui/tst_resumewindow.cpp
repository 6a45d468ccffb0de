// SPDX-License-Identifier: MIT
// Resuming a test through the main window: a second window shows a resumed test as the first
// showed it, the countdown saves through the window's timer, the window's own ways to end a test
// remove its file, and the question waits for the first paint. The rules of saving and resuming
// are tested on a fake view in tests/flow.
#include <QLabel>
#include <QStatusBar>

#include "mainwinfixture.h"
#include "support/resumefiles.h"
#include "testrun/resumefile.h"

using namespace brimlow;
using namespace Qt::StringLiterals;

namespace {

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

void startWith(MainWindowFixture& fx, const Options& o)
{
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
    for (const QString& c : commands.split(u' ', Qt::SkipEmptyParts)) {
        const QString arg = c.section(u':', 1);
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
    for (StatusPanel p :
         {StatusPanel::TimeLeft, StatusPanel::Question, StatusPanel::StartTime, StatusPanel::Result})
        out << f.panelText(p);
    for (const char* label : {"Label1", "falsche_antwort", "Label2"})
        out << QLatin1String(label) + u": "_s + ctl<QLabel>(f, label)->text();
    out << ctl<QPlainTextEdit>(f, "Memo1")->toPlainText();
    out << u"ticks: "_s + fx.ticks();
    out << u"spin: "_s + ctl<TSpinEdit>(f, "SpinEdit1")->text();
    for (const char* name : {"bild", "loesung", "remark", "zwischen", "flagMark", "antworten", "antworten1"})
        out << QLatin1String(name) +
                   (f.findChild<QWidget*>(QLatin1String(name))->isVisibleTo(&f) ? u" shown"_s : u" hidden"_s);
    out << u"flag: "_s + (ctl<QToolButton>(f, "flag")->isChecked() ? u"on"_s : u"off"_s);
    out << u"random: "_s + (f.RandomOrder() ? u"on"_s : u"off"_s);
    out << f.windowTitle();
    return out;
}

using support::copyFile;
using support::ownFileName;
using support::runningFiles;
using support::withoutSaveTime;

} // namespace

class TestResumeWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void countdownSavesThroughTheTimer();
    void fileGoes_data();
    void fileGoes();
    void offeredAfterFirstPaint();
};

void TestResumeWindow::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale::c());
}

void TestResumeWindow::roundTrip_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("testing");
    QTest::addColumn<bool>("random");
    QTest::addColumn<bool>("interim");
    QTest::addColumn<QString>("commands");
    QTest::newRow("in order, testing mode, 3 minutes")
        << 3 << true << false << false << u"next tick:B next next tick:BD jump:2 flag time:70 next"_s;
    QTest::newRow("random order, interim, 2 minutes")
        << 2 << false << true << true << u"next tick:A next next flag prev time:35 solution next tick:D"_s;
}

// A test runs in one window; a second window resumes the file the first left and shows the same,
// and both count down alike from there.
void TestResumeWindow::roundTrip()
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
    QCOMPARE(withoutSaveTime(saved.state), withoutSaveTime(a.f().testRun().resumeState()));

    // The first window still runs, so its file is handed over under a name no copy holds.
    copyFile(fileA, dataB.filePath(u"running-test.json"_s));
    MainWindowFixture b;
    b.f().enableResume(dataB.path());
    b.f().offerResume();
    QCOMPARE(b.script.shown, QStringList{u"question: "_s + resumeQuestion(saved.state)});
    QCOMPARE(look(b), look(a));
    QCOMPARE(withoutSaveTime(b.f().testRun().resumeState()), withoutSaveTime(saved.state));
    QCOMPARE(runningFiles(dataB.path()), QStringList{ownFileName()});
    // The resumed pool joins the recent pools, as an opened one does.
    QCOMPARE(b.f().settings().recentPools(), QStringList{a.f().testRun().poolPath()});

    act(a, u"time:65"_s);
    act(b, u"time:65"_s);
    QCOMPARE(look(b), look(a));
    act(a, u"prev tick:B"_s);
    act(b, u"prev tick:B"_s);
    QCOMPARE(look(b), look(a));
    QCOMPARE(withoutSaveTime(b.f().testRun().resumeState()), withoutSaveTime(a.f().testRun().resumeState()));
}

// The window's countdown tick reaches the saving: every fifth tick, an answer starting the count again.
void TestResumeWindow::countdownSavesThroughTheTimer()
{
    QTemporaryDir data;
    MainWindowFixture fx;
    fx.f().enableResume(data.path());
    fx.load(sixQuestions());
    startWith(fx, {5});
    act(fx, u"next"_s);
    const QString file = data.filePath(ownFileName());
    QVERIFY(QFile::exists(file));
    QString pattern;
    for (const QChar e : u"tttatttttt"_s) {
        QFile::remove(file); // a save writes it again
        if (e == u't')
            fx.f().Timer2Timer();
        else
            rbAt(fx.f(), pattern.size() % 4)->click();
        pattern += QFile::exists(file) ? u'S' : u'.';
    }
    QCOMPARE(pattern, u"...S....S."_s);
}

void TestResumeWindow::fileGoes_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("kept");
    QTest::newRow("the window closed") << u"close"_s << false;
    QTest::newRow("Open, dialog cancelled") << u"open cancelled"_s << false;
    QTest::newRow("another pool opened") << u"open"_s << false;
    QTest::newRow("evaluated, then moved on") << u"evaluate"_s << false;
    QTest::newRow("started again") << u"start"_s << true;
    QTest::newRow("the window cut off") << u"cut off"_s << true;
}

// A test the window ended on purpose is not offered again; a new Start replaces the saved test.
void TestResumeWindow::fileGoes()
{
    QFETCH(QString, how);
    QFETCH(bool, kept);
    QTemporaryDir data;
    MainWindowFixture fx;
    TForm1& f = fx.f();
    f.enableResume(data.path());
    fx.load(sixQuestions());
    startWith(fx, {1});
    act(fx, u"next tick:A next"_s);
    QCOMPARE(runningFiles(data.path()), QStringList{ownFileName()});

    if (how == u"close"_s) {
        QVERIFY(f.close());
    } else if (how == u"open cancelled"_s) {
        f.openClick();
    } else if (how == u"open"_s) {
        fx.script.openAnswers << fx.writePool(u"other.bml"_s, MainWindowFixture::poolLines({u"B"_s, u"C"_s}));
        f.openClick();
    } else if (how == u"evaluate"_s) {
        ctl<QToolButton>(f, "auswertung")->click();
        act(fx, u"next tick:B flag"_s);
    } else if (how == u"start"_s) {
        startWith(fx, {7});
    } else if (how == u"cut off"_s) {
        fx.form.reset();
    }
    QCOMPARE(runningFiles(data.path()), kept ? QStringList{ownFileName()} : QStringList());
    if (kept && fx.form) {
        const ResumeReadResult r = readResumeFile(data.filePath(ownFileName()));
        QCOMPARE(withoutSaveTime(r.state), withoutSaveTime(f.testRun().resumeState()));
        QCOMPARE(r.state.options.limitMinutes, 7);
    }
}

// The question waits for the window's first paint, and for the pool given on the command line.
void TestResumeWindow::offeredAfterFirstPaint()
{
    QTemporaryDir data;
    MainWindowFixture a;
    a.f().enableResume(data.path());
    a.load(sixQuestions());
    startWith(a, {});
    act(a, u"next tick:A next"_s);
    a.form.reset();
    QCOMPARE(runningFiles(data.path()), QStringList{ownFileName()});
    QVERIFY(QFile::rename(data.filePath(ownFileName()), data.filePath(u"running-test.json"_s)));

    MainWindowFixture b;
    TForm1& f = b.f();
    f.enableResume(data.path());
    const QString commandLinePool =
        b.writePool(u"named.bml"_s,
                    QStringList{u"#Copyright"_s, u"me"_s, u"#Pool"_s, u"Named"_s, u"#Time"_s, u"today"_s} +
                        MainWindowFixture::poolLines({u"C"_s}));
    f.openPool(commandLinePool);
    QCoreApplication::processEvents();
    QCOMPARE(b.script.shown.filter(u"question"_s), QStringList());
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    for (int i = 0; i < 10 && b.script.shown.filter(u"question"_s).isEmpty(); ++i)
        QCoreApplication::processEvents();
    QVERIFY2(b.script.shown.size() == 2,
             qPrintable(b.script.shown.join(u" | "_s).replace(u"\r\n"_s, u"/"_s)));
    QVERIFY(b.script.shown.at(0).startsWith(u"information: "_s)); // the named pool's box
    QVERIFY2(b.script.shown.at(1).startsWith(u"question: "_s),
             qPrintable(b.script.shown.join(u" | "_s).replace(u"\r\n"_s, u"/"_s)));
    QCOMPARE(b.s().QuestionCount, 6);
    QCOMPARE(b.shownQuestion(), u"Question 2"_s);
}

QTEST_MAIN(TestResumeWindow)
#include "tst_resumewindow.moc"
