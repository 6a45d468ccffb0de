// SPDX-License-Identifier: MIT
// The main window on the desktop: toolbar shortcuts, answer keys, tab order, screen reader names,
// the window icon and pools opened by drag and drop.
#include <QAccessible>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>

#include "mainwinfixture.h"

namespace {

// Shows the window and makes it the active one, as it is when the user works in it.
void activate(TForm1& f)
{
    f.show();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
}

// Where a key goes: the focus widget first; unhandled keys travel up to the window.
void typeKey(TForm1& f, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : &f, key, modifiers);
}

// Sends a drag entering the window and, when it was accepted, the drop; true when accepted.
bool dragAndDrop(TForm1& f, QMimeData& mime)
{
    QDragEnterEvent enter(QPoint(20, 100), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                          Qt::NoModifier);
    enter.ignore();
    QCoreApplication::sendEvent(&f, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(20, 100), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    drop.ignore();
    QCoreApplication::sendEvent(&f, &drop);
    return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
}

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT
private slots:
    void shortcuts_data();
    void shortcuts();
    void answerKeys_data();
    void answerKeys();
    void tabOrder_data();
    void tabOrder();
    void accessibleNames_data();
    void accessibleNames();
    void everyControlNamed();
    void afterFirstPaint();
    void dragAccepts_data();
    void dragAccepts();
    void dropOpensPool();
    void refusedDropChangesNothing();
};

void TestDesktop::shortcuts_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QString>("focus");
    struct Command {
        const char* name;
        const char* button;
        QKeySequence keys;
        const char* tooltip;
    };
    const Command commands[] = {
        {"Open", "open", QKeySequence(Qt::CTRL | Qt::Key_O), ""},
        {"Next", "next", QKeySequence(Qt::ALT | Qt::Key_Right), "Go to the next database (Alt+Right)"},
        {"Previous", "preview", QKeySequence(Qt::ALT | Qt::Key_Left), "Go to preview database (Alt+Left)"},
        {"Evaluate", "auswertung", QKeySequence(Qt::CTRL | Qt::Key_E), "Evaluate the test (Ctrl+E)"},
        {"Close", "closen", QKeySequence(Qt::CTRL | Qt::Key_Q), "Close this program (Ctrl+Q)"},
        {"Due questions", "dueTool", QKeySequence(Qt::CTRL | Qt::Key_D), "Due questions (Ctrl+D)"},
    };
    // The spin field is a text field, which on X11 claims Ctrl+E for itself.
    for (const char* focus : {"Memo1", "SpinEdit1"})
        for (const Command& c : commands)
            QTest::addRow("%s, focus in %s", c.name, focus)
                << QString::fromLatin1(c.button) << c.keys << QString::fromLatin1(c.tooltip)
                << QString::fromLatin1(focus);
}

// Each shortcut clicks its toolbar button once, wherever the focus is; the tooltip names it after
// the hint (Open has none).
void TestDesktop::shortcuts()
{
    QFETCH(QString, button);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, tooltip);
    QFETCH(QString, focus);
    MainWindowFixture fx;
    fx.script.yesAnswer = false; // Close asks; stay open
    TForm1& f = fx.f();
    auto* b = f.findChild<QToolButton*>(button);
    QVERIFY(b);
    QCOMPARE(b->toolTip(), tooltip);
    activate(f);
    QSignalSpy clicked(b, &QAbstractButton::clicked);
    if (focus == QLatin1String("Memo1"))
        ctl<QPlainTextEdit>(f, "Memo1")->setFocus();
    else
        ctl<TSpinEdit>(f, "SpinEdit1")->lineEdit()->setFocus();
    QTest::keySequence(QApplication::focusWidget(), keys);
    QCOMPARE(clicked.count(), 1);
}

void TestDesktop::answerKeys_data()
{
    QTest::addColumn<QString>("rights"); // "A": single choice, "AB": multiple choice
    QTest::addColumn<QString>("focus");  // "" none, or the control that has it
    QTest::addColumn<QString>("keys");   // letters typed; a lower-case one with Shift
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("ticked");

    const int none = Qt::NoModifier;
    QTest::newRow("radio") << "A"
                           << ""
                           << "c" << none << "C";
    QTest::newRow("radio, the last key wins") << "A"
                                              << ""
                                              << "ac" << none << "C";
    QTest::newRow("radio, Shift") << "A"
                                  << ""
                                  << "d" << int(Qt::ShiftModifier) << "D";
    QTest::newRow("radio, Ctrl is no answer") << "A"
                                              << ""
                                              << "b" << int(Qt::ControlModifier) << "";
    QTest::newRow("radio, Alt is no answer") << "A"
                                             << ""
                                             << "b" << int(Qt::AltModifier) << "";
    QTest::newRow("radio, past the last answer") << "A"
                                                 << ""
                                                 << "e" << none << "";
    QTest::newRow("radio, I is no answer key") << "A"
                                               << ""
                                               << "i" << none << "";
    QTest::newRow("check boxes") << "AB"
                                 << ""
                                 << "db" << none << "BD";
    QTest::newRow("check box, twice unticks") << "AB"
                                              << ""
                                              << "abb" << none << "A";
    QTest::newRow("check box, past the last answer") << "AB"
                                                     << ""
                                                     << "f" << none << "";
    QTest::newRow("read-only question box") << "A"
                                            << "Memo1"
                                            << "b" << none << "B";
    QTest::newRow("focus on an answer") << "AB"
                                        << "answer"
                                        << "c" << none << "C";
    QTest::newRow("typing in the spin field") << "A"
                                              << "SpinEdit1"
                                              << "b" << none << "";
}

// The keys A to H tick the answers of the question on show unless a text field takes the letters.
void TestDesktop::answerKeys()
{
    QFETCH(QString, rights);
    QFETCH(QString, focus);
    QFETCH(QString, keys);
    QFETCH(int, modifiers);
    QFETCH(QString, ticked);
    MainWindowFixture fx;
    fx.load({rights});
    fx.start();
    TForm1& f = fx.f();
    f.nextClick();
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question 1"));
    activate(f);
    if (focus == QLatin1String("Memo1"))
        ctl<QPlainTextEdit>(f, "Memo1")->setFocus();
    else if (focus == QLatin1String("SpinEdit1"))
        ctl<TSpinEdit>(f, "SpinEdit1")->lineEdit()->setFocus();
    else if (focus == QLatin1String("answer"))
        cbAt(f, 0)->setFocus();
    for (QChar c : keys)
        typeKey(f, Qt::Key(Qt::Key_A + (c.unicode() - u'a')), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(fx.ticks(), ticked);
    if (rights.size() == 1)
        QCOMPARE(fx.stored(1),
                 ticked.isEmpty() ? QStringLiteral("-") : ticked); // a radio click stores at once
}

void TestDesktop::tabOrder_data()
{
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QString>("ticked");
    QTest::addColumn<QString>("stops"); // answers Tab stops at
    QTest::newRow("radio buttons, none ticked") << "A"
                                                << ""
                                                << "A";
    QTest::newRow("radio buttons, C ticked") << "A"
                                             << "C"
                                             << "C";
    QTest::newRow("check boxes") << "AB"
                                 << "B"
                                 << "ABCD";
}

// Tab walks the toolbar, the question, the answers of the question on show in order, the
// question's buttons and the spin field, and nothing hidden. A radio group is one stop, at its
// ticked answer (the arrow keys move within it), as on every desktop.
void TestDesktop::tabOrder()
{
    QFETCH(QString, rights);
    QFETCH(QString, ticked);
    QFETCH(QString, stops);
    MainWindowFixture fx;
    fx.load({rights});
    fx.start();
    TForm1& f = fx.f();
    f.nextClick();
    activate(f);
    for (QChar c : ticked) { // with the mouse, so the focus goes there as well
        const auto j = static_cast<std::size_t>(c.unicode() - u'A');
        QTest::mouseClick(rights.size() == 1 ? static_cast<QAbstractButton*>(rbAt(f, j)) : cbAt(f, j),
                          Qt::LeftButton);
    }
    QCOMPARE(fx.ticks(), ticked);

    QList<QWidget*> expected = {
        ctl<QToolButton>(f, "preview"), ctl<QToolButton>(f, "next"), ctl<QToolButton>(f, "font"),
        ctl<QToolButton>(f, "open"), ctl<QToolButton>(f, "Start"), ctl<QToolButton>(f, "closen"),
        ctl<QToolButton>(f, "auswertung"), ctl<QToolButton>(f, "about"), ctl<QToolButton>(f, "infopool"),
        // our own toolbar items follow the designed ones
        ctl<QToolButton>(f, "flag"), ctl<QToolButton>(f, "historyTool"), ctl<QToolButton>(f, "dueTool"),
        ctl<QPlainTextEdit>(f, "Memo1")};
    for (QChar c : stops) {
        const auto j = static_cast<std::size_t>(c.unicode() - u'A');
        expected << (rights.size() == 1 ? static_cast<QWidget*>(rbAt(f, j)) : cbAt(f, j));
    }
    QWidget* const questionButtons[] = {ctl<QToolButton>(f, "bild"), ctl<QToolButton>(f, "loesung"), ctl<QToolButton>(f, "remark"), ctl<QPushButton>(f, "zwischen")};
    for (QWidget* w : questionButtons)
        if (w->isVisible())
            expected << w;
    expected << ctl<TSpinEdit>(f, "SpinEdit1");

    ctl<QToolButton>(f, "preview")->setFocus();
    QList<QWidget*> walk;
    for (int i = 0; i < expected.size(); ++i) {
        QWidget* w = QApplication::focusWidget();
        QVERIFY(w);
        walk << (ctl<TSpinEdit>(f, "SpinEdit1")->isAncestorOf(w) ? ctl<TSpinEdit>(f, "SpinEdit1") : w);
        typeKey(f, Qt::Key_Tab);
    }
    const auto names = [](const QList<QWidget*>& ws) {
        QStringList out;
        for (QWidget* w : ws)
            out << w->objectName();
        return out;
    };
    QCOMPARE(names(walk), names(expected));
    QCOMPARE(QApplication::focusWidget(), ctl<QToolButton>(f, "preview")); // round again
}

void TestDesktop::accessibleNames_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("glyph-only Previous") << "preview"
                                         << "Go to preview database";
    QTest::newRow("glyph-only Next") << "next"
                                     << "Go to the next database";
    QTest::newRow("glyph-only Font") << "font"
                                     << "Change Font";
    QTest::newRow("Open") << "open"
                          << "Open";
    QTest::newRow("Evaluate") << "auswertung"
                              << "Evaluate";
    QTest::newRow("answer C") << "rb_c"
                              << "Answer C";
    QTest::newRow("check box H") << "antworth"
                                 << "Answer H";
    QTest::newRow("answer group") << "antworten1"
                                  << "Answer";
    QTest::newRow("question box") << "Memo1"
                                  << "Question";
    QTest::newRow("spin field") << "SpinEdit1"
                                << "Question number";
}

// What a screen reader says for a control.
void TestDesktop::accessibleNames()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    MainWindowFixture fx;
    auto* w = fx.f().findChild<QWidget*>(control);
    QVERIFY(w);
    if (auto* spin = qobject_cast<TSpinEdit*>(w))
        w = spin->lineEdit(); // the part that takes the focus
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    QVERIFY(a);
    QCOMPARE(a->text(QAccessible::Name), name);
}

// No control that takes the focus or a click is nameless (the toolbar's spacers are no controls).
void TestDesktop::everyControlNamed()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    const QList<QWidget*> spacers = {ctl<QToolButton>(f, "SpeedButton1"), ctl<QToolButton>(f, "SpeedButton2"), ctl<QToolButton>(f, "SpeedButton3"), ctl<QToolButton>(f, "SpeedButton4")};
    QStringList nameless;
    for (QWidget* w : f.findChildren<QWidget*>()) {
        if (spacers.contains(w) || w->isWindow() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (w->focusPolicy() == Qt::NoFocus && !qobject_cast<QAbstractButton*>(w))
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        if (!a || a->text(QAccessible::Name).trimmed().isEmpty())
            nameless << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                   : w->objectName());
    }
    QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QStringLiteral(", "))));
    for (QWidget* w : spacers)
        QCOMPARE(w->focusPolicy(), Qt::NoFocus);
}

// What waits for the window's first paint: the program's icon, on the window and on the boxes it
// opens, and the question box's text cursor.
void TestDesktop::afterFirstPaint()
{
    MainWindowFixture fx;
    QVERIFY(!ctl<QPlainTextEdit>(fx.f(), "Memo1")->viewport()->testAttribute(Qt::WA_SetCursor));
    fx.f().show();
    QVERIFY(QTest::qWaitForWindowExposed(&fx.f()));
    fx.f().repaint();
    QCoreApplication::sendPostedEvents();
    QVERIFY(!fx.f().windowIcon().isNull());
    QVERIFY(!QApplication::windowIcon().isNull());
    QVERIFY(!fx.f().windowIcon().pixmap(32, 32).isNull());
    QCOMPARE(ctl<QPlainTextEdit>(fx.f(), "Memo1")->viewport()->cursor().shape(), Qt::IBeamCursor);
}

void TestDesktop::dragAccepts_data()
{
    QTest::addColumn<QStringList>("urls"); // "local:NAME" is a file in a temporary folder
    QTest::addColumn<bool>("accepted");
    QTest::newRow("pool") << QStringList{QStringLiteral("local:pool.bml")} << true;
    QTest::newRow("pool, upper case") << QStringList{QStringLiteral("local:POOL.BML")} << true;
    QTest::newRow("enciphered pool") << QStringList{QStringLiteral("local:pool.bmx")} << false;
    QTest::newRow("GIFT file") << QStringList{QStringLiteral("local:quiz.gift")} << true;
    QTest::newRow("Moodle XML file") << QStringList{QStringLiteral("local:quiz.XML")} << true;
    QTest::newRow("text file, GIFT or Aiken") << QStringList{QStringLiteral("local:notes.txt")} << true;
    QTest::newRow("other document") << QStringList{QStringLiteral("local:notes.pdf")} << false;
    QTest::newRow("no extension") << QStringList{QStringLiteral("local:bml")} << false;
    QTest::newRow("folder named like a pool") << QStringList{QStringLiteral("local:dir.bml/")} << false;
    QTest::newRow("two pools") << QStringList{QStringLiteral("local:a.bml"), QStringLiteral("local:b.bml")}
                               << false;
    QTest::newRow("web address") << QStringList{QStringLiteral("https://example.org/pool.bml")} << false;
    QTest::newRow("text only") << QStringList{} << false;
}

// Only one local pool file is taken, over the whole window (the question box and spin field too).
void TestDesktop::dragAccepts()
{
    QFETCH(QStringList, urls);
    QFETCH(bool, accepted);
    MainWindowFixture fx;
    TForm1& f = fx.f();
    QList<QUrl> list;
    for (const QString& u : urls) {
        if (!u.startsWith(QLatin1String("local:"))) {
            list << QUrl(u);
            continue;
        }
        const QString name = u.mid(6);
        if (name.endsWith(QLatin1Char('/')))
            QVERIFY(QDir(fx.dir.path()).mkpath(name));
        else
            fx.writePool(name, MainWindowFixture::poolLines({QStringLiteral("A")}));
        list << QUrl::fromLocalFile(fx.dir.filePath(name));
    }
    QMimeData mime;
    if (urls.isEmpty())
        mime.setText(fx.dir.filePath(QStringLiteral("pool.bml")));
    else
        mime.setUrls(list);
    QCOMPARE(dragAndDrop(f, mime), accepted);

    for (QWidget* w : {static_cast<QWidget*>(ctl<QPlainTextEdit>(f, "Memo1")), static_cast<QWidget*>(ctl<TSpinEdit>(f, "SpinEdit1")->lineEdit())}) {
        while (!w->acceptDrops())
            w = w->parentWidget();
        QCOMPARE(w, &f);
    }
}

// A dropped pool opens as Open does after its dialog, once the drop has finished.
void TestDesktop::dropOpensPool()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load({QStringLiteral("A")});
    fx.start();
    const QString path = fx.writePool(
        QStringLiteral("dropped.bml"),
        QStringList{QStringLiteral("#Pool"), QStringLiteral("Dropped")} +
            MainWindowFixture::poolLines({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("AB")}));
    fx.clearShown();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QVERIFY(dragAndDrop(f, mime));
    QCOMPARE(fx.s().QuestionCount, 1); // not inside the drop
    QCoreApplication::processEvents();
    QCOMPARE(fx.s().QuestionCount, 3);
    QVERIFY(!fx.s().Started);
    QCOMPARE(f.panelText(StatusPanel::Question), QStringLiteral("Question 0 of 3"));
    QCOMPARE(fx.script.shown, QStringList{QStringLiteral("information: Copyright: not available.")});
}

void TestDesktop::refusedDropChangesNothing()
{
    MainWindowFixture fx;
    TForm1& f = fx.f();
    fx.load({QStringLiteral("A"), QStringLiteral("B")});
    fx.clearShown();
    const QString path =
        fx.writePool(QStringLiteral("other.pdf"), MainWindowFixture::poolLines({QStringLiteral("A")}));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDropEvent drop(QPointF(20, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    drop.ignore();
    QCoreApplication::sendEvent(&f, &drop); // a drop without an accepted enter
    QCoreApplication::processEvents();
    QVERIFY(!drop.isAccepted());
    QCOMPARE(fx.s().QuestionCount, 2);
    QVERIFY(fx.script.shown.isEmpty());
}

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
