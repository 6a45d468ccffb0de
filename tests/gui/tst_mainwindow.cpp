// SPDX-License-Identifier: MIT
// The main window: its controls and layout, Open, Font, Close and the pool information.
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "mainwinfixture.h"
#include "pool/loader.h"
#include "testrun/windows/wronganswers.h"

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void startState();
    void controls_data();
    void controls();
    void toolbar();
    void geometry_data();
    void geometry();

    void openResets();
    void openCancelled();
    void openFails_data();
    void openFails();
    void openShowsPoolInformation_data();
    void openShowsPoolInformation();
    void openDialogFolder();
    void infopoolButton();
    void fontDialog();
    void preferencesKept();
    void recentPools();
    void poolAtStartRemembered();
    void closeAsks_data();
    void closeAsks();
    void randomSwitch();
};

// Before any pool: the spin box range is 0 to 0, both timers already run at one second, and the
// question font is MS Sans Serif 8 until the Font dialog changes it.
void TestMainWindow::startState()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    QCOMPARE(f.windowTitle(), QStringLiteral("BRIMLOW Version 1.03 beta"));
    QCOMPARE(f.size(), QSize(732, 594));
    f.show();
    QVERIFY(ctl<QPlainTextEdit>(f, "Memo1")->isVisible());
    QVERIFY(ctl<QPlainTextEdit>(f, "Memo1")->isReadOnly());
    QVERIFY(ctl<QPlainTextEdit>(f, "Memo1")->toPlainText().isEmpty());
    QVERIFY(ctl<TSpinEdit>(f, "SpinEdit1")->isVisible());
    QCOMPARE(ctl<TSpinEdit>(f, "SpinEdit1")->text(), QStringLiteral("0"));
    QCOMPARE(ctl<TSpinEdit>(f, "SpinEdit1")->MinValue(), 0);
    QCOMPARE(ctl<TSpinEdit>(f, "SpinEdit1")->MaxValue(), 0);
    // The window is shown, so isVisible is meaningful here. The picture, solution and remark
    // buttons, both answer groups, the intermediate button and Random all start hidden.
    for (QWidget* w : std::initializer_list<QWidget*>{ctl<QToolButton>(f, "bild"), ctl<QToolButton>(f, "loesung"), ctl<QToolButton>(f, "remark"), ctl<QGroupBox>(f, "antworten"), ctl<QGroupBox>(f, "antworten1"),
                                                      ctl<QPushButton>(f, "zwischen"), ctl<QCheckBox>(f, "chance")})
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    for (QLabel* l : {ctl<QLabel>(f, "Label1"), ctl<QLabel>(f, "falsche_antwort"), ctl<QLabel>(f, "Label2")})
        QVERIFY(l->text().isEmpty());
    QCOMPARE(f.panelText(StatusPanel::TimeLeft), QStringLiteral("Time Left"));
    QCOMPARE(f.panelText(StatusPanel::Question), QString());
    QVERIFY(!ctl<QCheckBox>(f, "chance")->isChecked());
    QVERIFY(!f.wrongAnswerWindow()->isVisible());
    for (QTimer* t : {ctl<QTimer>(f, "Timer1"), ctl<QTimer>(f, "Timer2")}) {
        QCOMPARE(t->interval(), 1000);
        QVERIFY(t->isActive());
    }
    QCOMPARE(f.questionFont().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(f.questionFont().pointSize(), 8);
}

void TestMainWindow::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tooltip");

    // Each row's name is both the data tag and the object name controls() looks up.
    auto row = [](const char* name, const char* caption, const char* tip) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption)
                            << QString::fromLatin1(tip);
    };
    row("preview", "", "Go to preview database");
    row("next", "", "Go to the next database");
    row("font", "", "Change Font");
    row("open", "Open", "");
    row("Start", "Start", "Start the test");
    row("closen", "Close", "Close this program");
    row("auswertung", "Evaluate", "Evaluate the test");
    row("about", "About", "About this program");
    row("infopool", "About this pool", "");
    row("bild", "Picture", "");
    row("loesung", "Solution", "Here can you see the right answer");
    row("remark", "Remark", "");
    row("zwischen", "Intermediate result",
        "Here can you break the test. The result is from\nyour have answer question");
    row("chance", "Random", "");
    // Radios and check boxes pair by index j, and both get "Answer A" through "Answer H". The
    // check box names keep their mixed case ("Antwortb"), which the exact lookup in controls()
    // must match.
    const char* const radios[] = {"rb_a", "rb_b", "rb_c", "rb_d", "rb_e", "rb_f", "rb_g", "rb_h"};
    const char* const checks[] = {"antworta", "Antwortb", "antwortc", "antwortd",
                                  "antworte", "antwortf", "antwortg", "antworth"};
    for (int j = 0; j < 8; ++j) {
        const QByteArray caption = "Answer " + QByteArray(1, char('A' + j));
        row(radios[j], caption.constData(), "");
        row(checks[j], caption.constData(), "");
    }
}

// Every control is found by its case-sensitive object name and carries its caption and tooltip.
void TestMainWindow::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, tooltip);
    MainWindowFixture fx;
    // findChild compares object names exactly, so a name differing only in case fails the QVERIFY.
    auto* b = fx.f().findChild<QAbstractButton*>(name);
    QVERIFY(b);
    QCOMPARE(b->objectName(), name);
    QCOMPARE(b->text(), caption);
    // Shortcut names may follow the hint.
    if (tooltip.isEmpty())
        QCOMPARE(b->toolTip(), QString());
    else
        QVERIFY2(b->toolTip().startsWith(tooltip), qPrintable(b->toolTip()));
}

void TestMainWindow::toolbar()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    QStringList names;
    // The names come from widgetForAction in the toolbar's action order. This order is what the
    // comparison below pins.
    for (QAction* a : ctl<QToolBar>(f, "ToolBar1")->actions())
        names << ctl<QToolBar>(f, "ToolBar1")->widgetForAction(a)->objectName();
    // The designed thirteen come first; items of our own are appended after them.
    QCOMPARE(names.mid(0, 13), QStringList({QStringLiteral("preview"), QStringLiteral("next"), QStringLiteral("font"),
                                 QStringLiteral("open"), QStringLiteral("Start"),
                                 QStringLiteral("SpeedButton1"), QStringLiteral("closen"),
                                 QStringLiteral("SpeedButton2"), QStringLiteral("auswertung"),
                                 QStringLiteral("SpeedButton3"), QStringLiteral("about"),
                                 QStringLiteral("SpeedButton4"), QStringLiteral("infopool")}));
    // SpeedButton1 to SpeedButton3 sit between the buttons (see geometry_data) and are disabled;
    // SpeedButton4's state is not checked.
    QVERIFY(!ctl<QToolButton>(f, "SpeedButton1")->isEnabled());
    QVERIFY(!ctl<QToolButton>(f, "SpeedButton2")->isEnabled());
    QVERIFY(!ctl<QToolButton>(f, "SpeedButton3")->isEnabled());
    for (QToolButton* b : {ctl<QToolButton>(f, "preview"), ctl<QToolButton>(f, "next"), ctl<QToolButton>(f, "font"), ctl<QToolButton>(f, "open"), ctl<QToolButton>(f, "Start"), ctl<QToolButton>(f, "closen"), ctl<QToolButton>(f, "auswertung"), ctl<QToolButton>(f, "about")})
        QVERIFY2(!b->icon().isNull(), qPrintable(b->objectName()));
    // Each pair is a recursive findChild on the window against the fixture's ctl lookup, and both
    // must give the same object.
    QVERIFY(f.findChild<QTimer*>(QStringLiteral("Timer1")) == ctl<QTimer>(f, "Timer1"));
    QVERIFY(f.findChild<QTimer*>(QStringLiteral("Timer2")) == ctl<QTimer>(f, "Timer2"));
    QVERIFY(f.findChild<QStatusBar*>(QStringLiteral("StatusBar1")) == ctl<QStatusBar>(f, "StatusBar1"));
    // These are the minimum widths of the six status panels, panel0 to panel5, in order.
    const int widths[6] = {50, 60, 60, 120, 160, 50};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(ctl<QLabel>(f, QStringLiteral("panel%1").arg(i))->minimumWidth(), widths[i]);
}

void TestMainWindow::geometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    auto row = [](const char* name, int x, int y, int w, int h) {
        QTest::newRow(name) << QString::fromLatin1(name) << QRect(x, y, w, h);
    };
    // Toolbar buttons follow each other without gaps: each x is the previous x plus its width. For
    // example, preview 0 + 41 gives next at 41, and next 41 + 40 gives font at 81, up to
    // SpeedButton4 441 + 23 giving infopool at 464.
    row("preview", 0, 0, 41, 39);
    row("next", 41, 0, 40, 39);
    row("font", 81, 0, 48, 39);
    row("open", 129, 0, 40, 39);
    row("Start", 169, 0, 40, 39);
    row("SpeedButton1", 209, 0, 23, 39);
    row("closen", 232, 0, 49, 39);
    row("SpeedButton2", 281, 0, 23, 39);
    row("auswertung", 304, 0, 57, 39);
    row("SpeedButton3", 361, 0, 23, 39);
    row("about", 384, 0, 57, 39);
    row("SpeedButton4", 441, 0, 23, 39);
    row("infopool", 464, 0, 97, 39);
    // Memo1 starts at y 44, just below the 44-pixel toolbar, and spans the full 732-pixel width.
    row("Memo1", 0, 44, 732, 261);
    row("bild", 248, 312, 57, 33);
    row("loesung", 328, 312, 57, 25);
    row("remark", 400, 312, 65, 33);
    row("antworten", 8, 320, 105, 177);
    row("antworten1", 8, 317, 105, 209);
    row("SpinEdit1", 168, 512, 65, 22);
    row("zwischen", 488, 408, 105, 25);
}

// Places in the client area.
void TestMainWindow::geometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    MainWindowFixture fx;
    TForm1& f = fx.f();
    f.show();
    // Activating both layouts makes the geometry settle now rather than on a later event-loop
    // pass, so mapTo reads final positions.
    f.layout()->activate();
    f.centralWidget()->layout()->activate();
    auto* w = f.findChild<QWidget*>(name);
    QVERIFY(w);
    // mapTo(&f) gives the position in window coordinates, including the offset of whatever parent
    // the widget has.
    const QPoint at = w->mapTo(&f, QPoint(0, 0));
    QRect got(at, w->size());
    if (w->parentWidget() == ctl<QToolBar>(f, "ToolBar1")) {
        // Only x and width are fixed; the button has to fit in the toolbar's height.
        QVERIFY(at.y() >= 0 && at.y() + w->height() <= 44);
        // Toolbar buttons may be centred vertically by the style, so their y is only bounded to
        // the toolbar and then zeroed before the compare.
        got.moveTop(0);
    }
    QCOMPARE(got, place);
    QCOMPARE(ctl<QToolBar>(f, "ToolBar1")->geometry().topLeft(), QPoint(0, 0));
    QCOMPARE(ctl<QToolBar>(f, "ToolBar1")->height(), 44);
}

void TestMainWindow::openResets()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    // This builds a dirty state to be cleared: testing mode and Random on, two steps taken, answer
    // A ticked, the solution button shown and two wrong answers counted.
    fx.load({QStringLiteral("A"), QStringLiteral("AB")});
    fx.start([](Toption& o) {
        o.testingmode->setChecked(true);
        o.chance->setChecked(true);
    });
    f.nextClick();
    f.nextClick();
    fx.tick(QStringLiteral("A"));
    ctl<QToolButton>(f, "loesung")->show();
    ctl<QLabel>(f, "falsche_antwort")->setText(QStringLiteral("2 wrong answers"));
    f.state().WrongCount = 2;
    const int steps = f.state().StepCount;

    fx.script.openAnswers << fx.writePool(
        QStringLiteral("other.bml"),
        MainWindowFixture::poolLines({QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("AD")}));
    // The fake Open dialog answers with other.bml, a three-question pool, loaded over the running
    // test.
    f.openClick();

    const brimlow::PoolState& s = f.state();
    QCOMPARE(s.QuestionCount, 3);
    QVERIFY(!s.Started);
    QVERIFY(!s.TestingMode);
    QCOMPARE(s.CurQuestion, 0);
    QCOMPARE(s.Progress, 0);
    QCOMPARE(s.OrderPos, 0);
    // Unlike the other counters, StepCount is not reset by a new pool.
    QCOMPARE(s.StepCount, steps); // runs on across pools
    QCOMPARE(s.WrongCount, 0);
    QCOMPARE(fx.stored(1), QStringLiteral("-"));
    for (int j = 0; j < 8; ++j)
        QVERIFY(!cbAt(f, size_t(j))->isChecked() && !rbAt(f, size_t(j))->isChecked());
    QVERIFY(!f.RandomOrder());
    QVERIFY(ctl<QPlainTextEdit>(f, "Memo1")->toPlainText().isEmpty());
    for (QWidget* w :
         std::initializer_list<QWidget*>{ctl<QToolButton>(f, "loesung"), ctl<QToolButton>(f, "remark"), ctl<QGroupBox>(f, "antworten"), ctl<QGroupBox>(f, "antworten1"), ctl<QPushButton>(f, "zwischen"), ctl<QToolButton>(f, "bild")})
        QVERIFY2(!w->isVisibleTo(&f), qPrintable(w->objectName()));
    QVERIFY(ctl<QLabel>(f, "Label2")->text().isEmpty());
    QVERIFY(ctl<QLabel>(f, "falsche_antwort")->text().isEmpty());
    QCOMPARE(f.panelText(StatusPanel::Question), QStringLiteral("Question 0 of 3"));
    // other.bml has no header, so no information box follows the load.
    QVERIFY(fx.script.shown.isEmpty()); // no header, no information box
}

void TestMainWindow::openCancelled()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load({QStringLiteral("A")});
    fx.start([](Toption& o) { o.testingmode->setChecked(true); });
    ctl<QLabel>(f, "falsche_antwort")->setText(QStringLiteral("1 wrong answers"));
    // Cancel empties the pool and ends testing mode, and the panel shows 0 of 0. Yet the
    // wrong-answer label keeps its text.
    f.openClick(); // the dialog answers "" (cancel)
    QCOMPARE(f.state().QuestionCount, 0);
    QVERIFY(!f.state().TestingMode);
    QVERIFY(!f.state().Started);
    QCOMPARE(f.panelText(StatusPanel::Question), QStringLiteral("Question 0 of 0"));
    QCOMPARE(ctl<QLabel>(f, "falsche_antwort")->text(), QStringLiteral("1 wrong answers"));
    QVERIFY(fx.script.shown.isEmpty());
}

void TestMainWindow::openFails_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("box");
    QTest::newRow("missing") << "missing.bml" << false << "error: Database %1 can't be open";
    QTest::newRow("enciphered") << "secret.bmx" << true << "message: Not available in this version.";
    QTest::newRow("enciphered, upper case")
        << "SECRET.BMX" << true << "message: Not available in this version.";
}

// A failed load stops before the status text and testing mode; the pool stays empty.
void TestMainWindow::openFails()
{
    QFETCH(QString, file);
    QFETCH(bool, exists);
    QFETCH(QString, box);
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load({QStringLiteral("A"), QStringLiteral("B")});
    const QString folder = f.lastPoolFolder();
    fx.start([](Toption& o) { o.testingmode->setChecked(true); });
    ctl<QLabel>(f, "falsche_antwort")->setText(QStringLiteral("1 wrong answers"));
    // For existing rows a valid pool is written, so the .bmx files are refused by extension, in
    // either case, not by content. The missing row uses a path never written.
    const QString path = exists ? fx.writePool(file, MainWindowFixture::poolLines({QStringLiteral("A")}))
                                : fx.dir.filePath(file);
    fx.script.openAnswers << path;
    f.openClick();
    // Only the "missing" box has "%1", filled with the path; the others are compared as they are.
    QCOMPARE(fx.script.shown, QStringList(box.contains(QLatin1String("%1")) ? box.arg(path) : box));
    QCOMPARE(f.state().QuestionCount, 0);
    QVERIFY(!f.state().Started);
    // The load stopped early, so testing mode and "Question 0 of 2" still belong to the
    // two-question pool before, even though QuestionCount is 0.
    QVERIFY(f.state().TestingMode);
    QCOMPARE(f.panelText(StatusPanel::Question), QStringLiteral("Question 0 of 2"));
    QCOMPARE(ctl<QLabel>(f, "falsche_antwort")->text(), QStringLiteral("1 wrong answers"));
    QCOMPARE(f.lastPoolFolder(), folder);
}

void TestMainWindow::openShowsPoolInformation_data()
{
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("info");
    QTest::newRow("no header") << QStringList() << false << QString();
    QTest::newRow("pool name only") << QStringList({QStringLiteral("#Pool"), QStringLiteral("Planets")})
                                    << true << QStringLiteral("Copyright: not available.");
    QTest::newRow("full header") << QStringList({QStringLiteral("#Copyright"), QStringLiteral("Me"),
                                                 QStringLiteral("#Pool"), QStringLiteral("Planets"),
                                                 QStringLiteral("#Time"), QStringLiteral("5 minutes")})
                                 << true << QStringLiteral("Copyright: Me \r\nPool: Planets \r\nTime: 5 minutes");
}

void TestMainWindow::openShowsPoolInformation()
{
    QFETCH(QStringList, header);
    QFETCH(bool, shown);
    QFETCH(QString, info);
    // Both ways in: the Open button and a file named on the command line.
    for (bool byDialog : {true, false}) {
        MainWindowFixture fx;
        TForm1& f = fx.f();
        // The header lines are written before the pool's question lines.
        const QString path = fx.writePool(QStringLiteral("p.bml"),
                                          header + MainWindowFixture::poolLines({QStringLiteral("A")}));
        if (byDialog) {
            fx.script.openAnswers << path;
            f.openClick();
        } else {
            f.openPool(path);
        }
        QCOMPARE(f.state().QuestionCount, 1);
        QCOMPARE(f.panelText(StatusPanel::Question), QStringLiteral("Question 0 of 1"));
        if (!shown) {
            QVERIFY(fx.script.shown.isEmpty());
            continue;
        }
        QCOMPARE(fx.script.shown, QStringList(QStringLiteral("information: ") + info));
        // captions records each box's title, which here is "Information".
        QCOMPARE(fx.script.captions, QStringList(QStringLiteral("Information")));
    }
}

void TestMainWindow::openDialogFolder()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    // Before any load, the dialog opens in the current directory. With no answer queued it returns
    // "", so nothing loads.
    f.openClick();
    QCOMPARE(fx.script.lastOpenFolder, QDir::currentPath());
    QTemporaryDir other;
    const QString good =
        fx.writePool(QStringLiteral("a.bml"), MainWindowFixture::poolLines({QStringLiteral("A")}));
    // Three answers are queued for the next three openClick calls: a good pool, a missing file in
    // another folder, and "" (cancel).
    fx.script.openAnswers << good << other.filePath(QStringLiteral("missing.bml")) << QString();
    f.openClick(); // loads
    f.openClick(); // fails: the folder stays that of the last good load
    QCOMPARE(fx.script.lastOpenFolder, QFileInfo(good).absolutePath());
    f.openClick();
    // After the cancel as well, the dialog still opens in the good pool's folder.
    QCOMPARE(fx.script.lastOpenFolder, QFileInfo(good).absolutePath());
}

void TestMainWindow::infopoolButton()
{
    MainWindowFixture fx;
    ctl<QToolButton>(fx.f(), "infopool")->click();
    QCOMPARE(fx.script.shown, QStringList(QStringLiteral("information: Copyright: not available.")));
    QCOMPARE(fx.script.captions, QStringList(QStringLiteral("Information")));
}

// The font, the pool folder and the recent pools reach the next window on the same settings.
void TestMainWindow::preferencesKept()
{
    MainWindowFixture fx;
    QFont chosen(QStringLiteral("Serif"));
    chosen.setPointSize(14);
    fx.script.fontAnswer = [&](const QFont&) { return chosen; };
    fx.f().fontClick();
    const QString a = fx.writePool(QStringLiteral("a.bml"), MainWindowFixture::poolLines({QStringLiteral("A")}));
    fx.script.openAnswers << a;
    fx.f().openClick();
    // The pool b is opened by name after a came through the dialog, so both join the recent list
    // with b first.
    fx.f().openPool(fx.writePool(QStringLiteral("b.bml"), MainWindowFixture::poolLines({QStringLiteral("A")})));

    FakeDialogs::Script script;
    // A second window reads the same settings file with its own fake dialog script, so everything
    // checked below was read back from that file.
    TForm1 again(std::make_unique<FakeDialogs>(&script), nullptr, std::make_unique<brimlow::Settings>(fx.settingsFile()));
    QCOMPARE(again.questionFont().pointSize(), 14);
    QCOMPARE(ctl<QPlainTextEdit>(again, "Memo1")->font().pointSize(), 14);
    // The last folder is a's folder, which is also b's, since both were written into fx.dir.
    QCOMPARE(again.lastPoolFolder(), QFileInfo(a).absolutePath());
    again.openClick();
    QCOMPARE(script.lastOpenFolder, QFileInfo(a).absolutePath());
    QStringList entries;
    // Actions with an object name are the editor's commands and are left out of the recent
    // entries.
    for (QAction* act : again.recentMenu()->actions())
        if (!act->isSeparator() && act->objectName().isEmpty()) // the recent pools, not the editor's commands
            entries << act->text();
    // The entries are shown most recent first, in native separators.
    QCOMPARE(entries, QStringList({QDir::toNativeSeparators(fx.dir.filePath(QStringLiteral("b.bml"))),
                                   QDir::toNativeSeparators(a)}));
}

// A recent entry opens its pool as Open does; one whose file is gone leaves the list with a message.
void TestMainWindow::recentPools()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    auto* open = ctl<QToolButton>(f, "open");
    QCOMPARE(open->popupMode(), QToolButton::MenuButtonPopup);
    QCOMPARE(open->menu(), f.recentMenu());
    const QString a = fx.writePool(QStringLiteral("a.bml"), MainWindowFixture::poolLines({QStringLiteral("A")}));
    const QString b = fx.writePool(QStringLiteral("b.bml"), MainWindowFixture::poolLines({QStringLiteral("A"), QStringLiteral("B")}));
    f.openPool(a);
    f.openPool(b);
    fx.script.shown.clear();
    // Index 1 is a, because b was opened last. Triggering it loads a's one question and moves a to
    // the front of the list.
    f.recentMenu()->actions().at(1)->trigger();
    QCOMPARE(f.state().QuestionCount, 1);
    QCOMPARE(f.settings().recentPools(), QStringList({a, b}));
    QVERIFY(QFile::remove(b));
    fx.script.shown.clear();
    // Now b is at index 1, and its file is gone. Triggering it shows the vanished message, drops b
    // from the list and keeps a loaded.
    f.recentMenu()->actions().at(1)->trigger();
    QCOMPARE(fx.script.shown, QStringList(QStringLiteral("message: ") + brimlow::Settings::vanishedPoolMessage(b)));
    QCOMPARE(f.settings().recentPools(), QStringList(a));
    QCOMPARE(f.recentMenu()->actions().size(), 4); // a, a separator, "Edit pool...", "New pool..."
    QCOMPARE(f.state().QuestionCount, 1);
}

// A pool named on the command line is loaded before the window shows; it joins the recent pools,
// and its folder becomes the last folder, once the window has been painted.
void TestMainWindow::poolAtStartRemembered()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    const QString a = fx.writePool(QStringLiteral("a.bml"), MainWindowFixture::poolLines({QStringLiteral("A")}));
    // The pool loads at once, but the recent list and last folder change only after the window is
    // exposed, painted and its posted events are delivered.
    f.openPoolAtStart(a);
    QCOMPARE(f.state().QuestionCount, 1);
    QCOMPARE(f.settings().recentPools(), QStringList());
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.repaint();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(f.settings().recentPools(), QStringList(a));
    QCOMPARE(f.lastPoolFolder(), fx.dir.path());
    // A fresh Settings on the same file shows the entry was written out, not only held in memory.
    QCOMPARE(brimlow::Settings(f.settings().fileName()).recentPools(), QStringList(a));
}

void TestMainWindow::fontDialog()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    QFont offered;
    QFont chosen(QStringLiteral("Serif"));
    chosen.setPointSize(14);
    // The lambda records the font offered to the dialog, which on first use is MS Sans Serif 8.
    fx.script.fontAnswer = [&](const QFont& initial) {
        offered = initial;
        return chosen;
    };
    ctl<QToolButton>(f, "font")->click();
    QCOMPARE(offered.family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(offered.pointSize(), 8);
    QCOMPARE(ctl<QPlainTextEdit>(f, "Memo1")->font().family(), chosen.family());
    QCOMPARE(ctl<QPlainTextEdit>(f, "Memo1")->font().pointSize(), 14);

    // Cancelled: the dialog starts from the last font and the question box takes it again.
    ctl<QPlainTextEdit>(f, "Memo1")->setFont(QFont());
    // Returning the initial font stands for Cancel. The reset Memo1 font shows that the last
    // chosen font is applied again to the question box.
    fx.script.fontAnswer = [&](const QFont& initial) {
        offered = initial;
        return initial;
    };
    f.fontClick();
    QCOMPARE(offered, chosen);
    QCOMPARE(ctl<QPlainTextEdit>(f, "Memo1")->font().family(), chosen.family());
    QCOMPARE(ctl<QPlainTextEdit>(f, "Memo1")->font().pointSize(), 14);
}

void TestMainWindow::closeAsks_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestMainWindow::closeAsks()
{
    QFETCH(bool, yes);
    MainWindowFixture fx;
    fx.f().show();
    // yesAnswer is the fake reply to the confirmation: on yes the window closes, on no it stays
    // visible.
    fx.script.yesAnswer = yes;
    ctl<QToolButton>(fx.f(), "closen")->click();
    QCOMPARE(fx.script.shown,
             QStringList(QStringLiteral("question: Are you sure, you want exit this program?")));
    QCOMPARE(fx.f().isVisible(), !yes);
}

// Every change of the hidden Random box builds a fresh order; setting the state it has runs nothing.
void TestMainWindow::randomSwitch()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    // Order is indexed from 1. With no pool, turning Random on builds nothing, and Order[1] stays
    // 0.
    f.setRandomOrder(true); // no pool: nothing to build
    QCOMPARE(f.state().Order[1], 0);
    f.setRandomOrder(false);
    fx.load({QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("A")});
    // After a build over four questions, entries 1 to 4 must hold 1 to 4 in some order, and entry
    // 5 must stay 0.
    auto isPermutation = [&] {
        QList<int> got;
        for (int i = 1; i <= 4; ++i)
            got << f.state().Order[i];
        std::sort(got.begin(), got.end());
        return got == QList<int>({1, 2, 3, 4}) && f.state().Order[5] == 0;
    };
    f.setRandomOrder(true);
    QVERIFY(f.RandomOrder());
    QVERIFY(ctl<QCheckBox>(f, "chance")->isChecked());
    QVERIFY(isPermutation());
    // Clearing Order and then setting Random to the state it already has must rebuild nothing, so
    // Order[1] stays 0.
    f.state().Order.fill(0);
    f.setRandomOrder(true);
    QCOMPARE(f.state().Order[1], 0);
    // Turning Random off is a change and builds a fresh order, again a permutation of the four
    // questions.
    f.setRandomOrder(false);
    QVERIFY(isPermutation());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
