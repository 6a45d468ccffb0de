// SPDX-License-Identifier: MIT
// The windows as a screen reader and a keyboard user meet them: names and roles, the answers read
// with their controls, the focus after a move, labels tied to fields, windows that announce
// themselves, presses that never wait for a box, and a focus that can be seen.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QToolBar>

#include "history/duewindow.h"
#include "mainwinfixture.h"
#include "testrun/windows/wronganswers.h"
#include "widgets/accessibility.h"

namespace {

void activate(QWidget& w)
{
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// A control by its object name; "SpinEdit1.edit", ".up" and ".down" are the spin field's parts.
QWidget* widgetAt(const QWidget& window, const QString& path)
{
    if (path == window.objectName())
        return const_cast<QWidget*>(&window);
    const QString name = path.section(QLatin1Char('.'), 0, 0);
    const QString part = path.section(QLatin1Char('.'), 1);
    auto* w = ctl<QWidget>(window, name);
    if (part == QLatin1String("edit"))
        return ctl<TSpinEdit>(window, name)->lineEdit();
    if (!part.isEmpty())
        return ctl<QWidget>(*w, part);
    return w;
}

// The control with the focus, named as control() names it.
QString focusName()
{
    QWidget* w = QApplication::focusWidget();
    if (!w)
        return {};
    if (auto* spin = qobject_cast<TSpinEdit*>(w->parentWidget()); spin && w == spin->lineEdit())
        return spin->objectName();
    return w->objectName();
}

QAccessibleInterface* accessible(QWidget* w)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    if (!a)
        qFatal("no accessible interface for %s", qPrintable(w->objectName()));
    return a;
}

// Question k of a pool whose answers say which question they belong to: " A: 2A" and so on.
QStringList numberedQuestion(int k, const QString& rights, int answers = 4)
{
    QStringList out = {QStringLiteral("#1"), QStringLiteral("Question %1").arg(k), QStringLiteral("#2")};
    for (int j = 0; j < answers; ++j) {
        const QChar letter(u'A' + j);
        out << QString(rights.contains(letter) ? u'X' : u' ') + letter + QStringLiteral(": %1").arg(k) +
                   letter;
    }
    return out;
}

QStringList descriptions(const TForm1& f, bool checks)
{
    QStringList out;
    for (int j = 0; j < 8; ++j)
        out << (checks ? static_cast<QWidget*>(cbAt(f, j)) : rbAt(f, j))->accessibleDescription();
    return out;
}

QStringList texts(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items)
        out << QString::fromUtf8(item);
    return out;
}

// Eight descriptions, those beyond `given` empty.
QStringList padded(QStringList given)
{
    while (given.size() < 8)
        given << QString();
    return given;
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void controls_data();
    void controls();
    void answerDescriptions_data();
    void answerDescriptions();
    void descriptionsFollowQuestion_data();
    void descriptionsFollowQuestion();
    void focusAfterMove_data();
    void focusAfterMove();
    void keysAfterMove();
    void optionLabels_data();
    void optionLabels();
    void wrongAnswerWindow();
    void questionLineText_data();
    void questionLineText();
    void pressFromScreenReader_data();
    void pressFromScreenReader();
    void keyboardPaths_data();
    void keyboardPaths();
    void focusVisible_data();
    void focusVisible();
};

void TestAccessibility::controls_data()
{
    QTest::addColumn<QString>("window"); // main, option, wrong or due
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("focusable");
    QTest::addColumn<QString>("action"); // the first action, "" for none

    const int button = QAccessible::Button;
    const QString press = QAccessibleActionInterface::pressAction();
    const QString toggle = QAccessibleActionInterface::toggleAction();
    const QString setFocus = QAccessibleActionInterface::setFocusAction();
    struct Row {
        const char* window;
        const char* control;
        const char* name;
        int role;
        bool focusable;
        QString action;
    };
    const Row rows[] = {
        {"main", "preview", "Go to preview database", button, true, press},
        {"main", "next", "Go to the next database", button, true, press},
        {"main", "font", "Change Font", button, true, press},
        {"main", "open", "Open", button, true, press},
        {"main", "Start", "Start", button, true, press},
        {"main", "closen", "Close", button, true, press},
        {"main", "auswertung", "Evaluate", button, true, press},
        {"main", "about", "About", button, true, press},
        {"main", "infopool", "About this pool", button, true, press},
        {"main", "flag", "Flag this question for review", button, true, press},
        {"main", "historyTool", "History", button, true, press},
        {"main", "dueTool", "Due questions", button, true, press},
        {"main", "SpeedButton1", "", QAccessible::Separator, false, {}},
        {"main", "SpeedButton2", "", QAccessible::Separator, false, {}},
        {"main", "SpeedButton3", "", QAccessible::Separator, false, {}},
        {"main", "SpeedButton4", "", QAccessible::Separator, false, {}},
        {"main", "Memo1", "Question", QAccessible::EditableText, true, setFocus},
        {"main", "antworten", "Answer", QAccessible::Grouping, false, {}},
        {"main", "rb_a", "Answer A", QAccessible::RadioButton, true, toggle},
        {"main", "rb_h", "Answer H", QAccessible::RadioButton, true, toggle},
        {"main", "antworta", "Answer A", QAccessible::CheckBox, true, toggle},
        {"main", "antworth", "Answer H", QAccessible::CheckBox, true, toggle},
        {"main", "bild", "Picture", button, true, press},
        {"main", "loesung", "Solution", button, true, press},
        {"main", "remark", "Remark", button, true, press},
        {"main", "zwischen", "Intermediate result", button, true, press},
        {"main", "SpinEdit1.edit", "Question number", QAccessible::EditableText, true, setFocus},
        {"main", "SpinEdit1.up", "Next question number", button, false, press},
        {"main", "SpinEdit1.down", "Previous question number", button, false, press},
        {"option", "option", "Option", QAccessible::Dialog, false, {}},
        {"option", "SpinEdit1.edit", "Min. for the complete test, 0 no limit", QAccessible::EditableText,
         true, setFocus},
        {"option", "SpinEdit1.up", "More minutes", button, false, press},
        {"option", "SpinEdit1.down", "Fewer minutes", button, false, press},
        {"option", "testingmode", "Testingmode", QAccessible::CheckBox, true, toggle},
        {"option", "chance", "Random", QAccessible::CheckBox, true, toggle},
        {"option", "zwischen", "Show Button Internediate Result", QAccessible::CheckBox, true, toggle},
        {"option", "BitBtn1", "Close", button, true, press},
        {"wrong", "falsche", "Wrong Answer", QAccessible::Window, false, {}},
        {"wrong", "ListBox1", "Wrong answers", QAccessible::List, true, {}},
        {"wrong", "BitBtn1", "Close", button, true, press},
        {"wrong", "reviewButton", "Review...", button, true, press},
        {"due", "due", "Due questions", QAccessible::Window, false, {}},
        {"due", "dueTable", "Pools with scheduled questions", QAccessible::Table, true, {}},
        // Off while no pool is listed.
        {"due", "practiseDue", "Practise due questions", button, true, {}},
        {"due", "dueSettingsButton", "Settings...", button, true, press},
        {"due", "dueClose", "Close", button, true, press},
    };
    for (const Row& r : rows)
        QTest::addRow("%s: %s", r.window, r.control)
            << QString::fromLatin1(r.window) << QString::fromLatin1(r.control) << QString::fromLatin1(r.name)
            << r.role << r.focusable << r.action;
}

// Every control has the name and the role a screen reader announces; spacers are no controls.
void TestAccessibility::controls()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(bool, focusable);
    QFETCH(QString, action);
    MainWindowFixture fx;
    Toption option(&fx.f());
    if (window == QLatin1String("due"))
        fx.f().dueClick();
    QWidget* top = window == QLatin1String("main")     ? static_cast<QWidget*>(&fx.f())
                   : window == QLatin1String("option") ? static_cast<QWidget*>(&option)
                   : window == QLatin1String("due")    ? static_cast<QWidget*>(fx.f().dueWindow())
                                                       : fx.f().wrongAnswerWindow();
    QAccessibleInterface* a = accessible(widgetAt(*top, control));
    QCOMPARE(a->text(QAccessible::Name), name);
    QCOMPARE(int(a->role()), role);
    QCOMPARE(bool(a->state().focusable), focusable);
    const QStringList actions = a->actionInterface() ? a->actionInterface()->actionNames() : QStringList();
    QCOMPARE(actions.value(0), action);
}

void TestAccessibility::answerDescriptions_data()
{
    QTest::addColumn<QStringList>("answers"); // answer lines, mark column first
    QTest::addColumn<bool>("checks");         // several right: check boxes
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("lettered") << texts({"XA: Mercury", " B: Venus", " C: Earth", " D: Mars"}) << false
                              << padded(texts({"Mercury", "Venus", "Earth", "Mars"}));
    QTest::newRow("several right") << texts({"XA: Jupiter", " B: Mars", "XC: Saturn"}) << true
                                   << padded(texts({"Jupiter", "Mars", "Saturn"}));
    QTest::newRow("no letters") << texts({"XParis", " London", " Rome  "}) << false
                                << padded(texts({"Paris", "London", "Rome"}));
    QTest::newRow("another answer's letter stays")
        << texts({"XB: first", " A: second"}) << false << padded(texts({"B: first", "A: second"}));
    QTest::newRow("letter without text") << texts({"XA:", " B: x"}) << false << padded(texts({"", "x"}));
    QStringList ten;
    for (int j = 0; j < 10; ++j)
        ten << QString(j == 0 ? u'X' : u' ') + QStringLiteral("answer %1").arg(j + 1);
    QTest::newRow("more than eight") << ten << false
                                     << texts({"answer 1", "answer 2", "answer 3", "answer 4", "answer 5",
                                               "answer 6", "answer 7", "answer 8"});
}

// Each answer control carries its answer's text, without the mark and the letter it already names.
void TestAccessibility::answerDescriptions()
{
    QFETCH(QStringList, answers);
    QFETCH(bool, checks);
    QFETCH(QStringList, expected);
    MainWindowFixture fx;
    QStringList lines = {QStringLiteral("#1"), QStringLiteral("Which one?"), QStringLiteral("#2")};
    lines << answers << QStringLiteral("#");
    fx.f().openPool(fx.writePool(QStringLiteral("pool.bml"), lines));
    fx.start();
    fx.f().nextClick();
    QCOMPARE(descriptions(fx.f(), checks), expected);
    QCOMPARE(accessible(checks ? static_cast<QWidget*>(cbAt(fx.f(), 1)) : rbAt(fx.f(), 1))
                 ->text(QAccessible::Description),
             expected[1]);
}

void TestAccessibility::descriptionsFollowQuestion_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("question"); // whose answers are on show afterwards, 0 for none
    QTest::addColumn<int>("inBox");    // whose text the question box shows, 0 for none
    QTest::newRow("Next") << "next" << 1 << 1;
    QTest::newRow("Next twice") << "next next" << 2 << 2;
    QTest::newRow("Previous") << "next next previous" << 1 << 1;
    QTest::newRow("jump") << "next jump3" << 3 << 3;
    QTest::newRow("jump to no question") << "next jump9" << 0 << 1;
    QTest::newRow("another pool opened") << "next next reopen" << 0 << 0;
}

// The descriptions of the answers, the question box and the number field follow the question on show.
void TestAccessibility::descriptionsFollowQuestion()
{
    QFETCH(QString, steps);
    QFETCH(int, question);
    QFETCH(int, inBox);
    MainWindowFixture fx;
    TForm1& f = fx.f();
    const QString rights[3] = {QStringLiteral("A"), QStringLiteral("AC"), QStringLiteral("B")};
    QStringList lines;
    for (int k = 1; k <= 3; ++k)
        lines << numberedQuestion(k, rights[k - 1], k + 2);
    lines << QStringLiteral("#");
    const QString path = fx.writePool(QStringLiteral("pool.bml"), lines);
    f.openPool(path);
    fx.start();
    for (const QString& step : steps.split(QLatin1Char(' '))) {
        if (step == QLatin1String("next"))
            f.nextClick();
        else if (step == QLatin1String("previous"))
            f.previewClick();
        else if (step.startsWith(QLatin1String("jump")))
            ctl<TSpinEdit>(f, "SpinEdit1")->setText(step.mid(4));
        else if (step == QLatin1String("reopen"))
            f.openPool(path);
    }
    QStringList expected;
    if (question > 0) {
        for (int j = 0; j < question + 2; ++j)
            expected << QString::number(question) + QChar(u'A' + j);
    }
    QCOMPARE(descriptions(f, false), padded(expected));
    QCOMPARE(descriptions(f, true), padded(expected));
    const QString questionText = inBox > 0 ? QStringLiteral("Question %1").arg(inBox) : QString();
    QCOMPARE(fx.shownQuestion(), questionText);
    QCOMPARE(ctl<QPlainTextEdit>(f, "Memo1")->accessibleDescription(), questionText);
    QCOMPARE(ctl<TSpinEdit>(f, "SpinEdit1")->lineEdit()->accessibleDescription(), questionText);
}

void TestAccessibility::focusAfterMove_data()
{
    QTest::addColumn<int>("from");      // question on show before the move
    QTest::addColumn<QString>("focus"); // the control with the focus before
    QTest::addColumn<QString>("move");
    QTest::addColumn<QString>("shown"); // the question on show afterwards
    QTest::addColumn<QString>("focusAfter");

    // clang-format off
    QTest::newRow("Alt+Right") << 1 << "about" << "Alt+Right" << "Question 2" << "Memo1";
    QTest::newRow("Alt+Left") << 2 << "about" << "Alt+Left" << "Question 1" << "Memo1";
    QTest::newRow("Alt+Right from an answer") << 1 << "rb_b" << "Alt+Right" << "Question 2" << "Memo1";
    QTest::newRow("Space on Next") << 1 << "next" << "Space" << "Question 2" << "Memo1";
    QTest::newRow("screen reader presses Next") << 1 << "about" << "reader next" << "Question 2" << "Memo1";
    QTest::newRow("screen reader presses Previous") << 2 << "rb_a" << "reader preview" << "Question 1" << "Memo1";
    QTest::newRow("mouse on Next") << 1 << "about" << "mouse next" << "Question 2" << "about";
    QTest::newRow("mouse on Previous") << 2 << "infopool" << "mouse preview" << "Question 1" << "infopool";
    QTest::newRow("Alt+Right at the end") << 3 << "about" << "Alt+Right" << "Question 3" << "about";
    QTest::newRow("number typed") << 1 << "SpinEdit1" << "type 3" << "Question 3" << "SpinEdit1";
    // clang-format on
}

// A move from the keyboard or a screen reader puts the focus on the new question; the mouse and
// the number field keep it where it was.
void TestAccessibility::focusAfterMove()
{
    QFETCH(int, from);
    QFETCH(QString, focus);
    QFETCH(QString, move);
    QFETCH(QString, shown);
    QFETCH(QString, focusAfter);
    MainWindowFixture fx;
    fx.load({QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("A")});
    fx.start();
    TForm1& f = fx.f();
    for (int k = 1; k <= from; ++k)
        f.nextClick();
    activate(f);
    widgetAt(f, focus == QLatin1String("SpinEdit1") ? QStringLiteral("SpinEdit1.edit") : focus)
        ->setFocus(Qt::TabFocusReason);
    QCOMPARE(focusName(), focus);
    fx.clearShown();

    if (move == QLatin1String("Alt+Right"))
        QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::ALT | Qt::Key_Right));
    else if (move == QLatin1String("Alt+Left"))
        QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::ALT | Qt::Key_Left));
    else if (move == QLatin1String("Space"))
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    else if (move.startsWith(QLatin1String("reader "))) {
        accessible(ctl<QToolButton>(f, move.mid(7)))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        QCoreApplication::sendPostedEvents();
    } else if (move.startsWith(QLatin1String("mouse ")))
        QTest::mouseClick(ctl<QToolButton>(f, move.mid(6)), Qt::LeftButton);
    else if (move.startsWith(QLatin1String("type "))) {
        ctl<TSpinEdit>(f, "SpinEdit1")->lineEdit()->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), move.mid(5));
    }
    QCOMPARE(fx.shownQuestion(), shown);
    QCOMPARE(focusName(), focusAfter);
    // Whoever has the focus, the question box says which question is on show.
    QCOMPARE(ctl<QPlainTextEdit>(f, "Memo1")->accessibleDescription(), shown);
}

// With the focus on the question after a move, the answer keys and the shortcuts still work.
void TestAccessibility::keysAfterMove()
{
    MainWindowFixture fx;
    fx.load({QStringLiteral("A"), QStringLiteral("AB"), QStringLiteral("A")});
    fx.start();
    TForm1& f = fx.f();
    f.nextClick();
    activate(f);
    ctl<QToolButton>(f, "about")->setFocus(Qt::TabFocusReason);
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::ALT | Qt::Key_Right));
    QCOMPARE(focusName(), QStringLiteral("Memo1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C);
    QCOMPARE(fx.ticks(), QStringLiteral("AC"));
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::ALT | Qt::Key_Right));
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question 3"));
    QCOMPARE(fx.stored(2), QStringLiteral("AC"));
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::ALT | Qt::Key_Left));
    QCOMPARE(fx.shownQuestion(), QStringLiteral("Question 2"));
    fx.clearShown();
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_E));
    QVERIFY2(!fx.script.shown.isEmpty() && fx.script.shown.front().startsWith(QLatin1String("message: ")),
             qPrintable(fx.script.shown.join(QLatin1Char('|'))));
}

void TestAccessibility::optionLabels_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("field");
    QTest::newRow("minutes") << "Label1"
                             << "SpinEdit1";
    QTest::newRow("testing mode") << "Label2"
                                  << "testingmode";
    QTest::newRow("random order") << "Label3"
                                  << "chance";
}

// Each explaining label of the option dialog is tied to its field, also for a screen reader.
void TestAccessibility::optionLabels()
{
    QFETCH(QString, label);
    QFETCH(QString, field);
    MainWindowFixture fx;
    Toption option(&fx.f());
    auto* l = ctl<QLabel>(option, label);
    QWidget* w = ctl<QWidget>(option, field);
    QCOMPARE(l->buddy(), w);
    bool labelled = false;
    for (const auto& [other, relation] : accessible(w)->relations(QAccessible::Label))
        labelled = labelled || other->object() == l;
    QVERIFY(labelled);
}

// After an evaluation the wrong-answer window is an active window with its caption, its list has
// the focus, and each line is read as the question it names.
void TestAccessibility::wrongAnswerWindow()
{
    MainWindowFixture fx;
    fx.load({QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("A")});
    fx.start();
    TForm1& f = fx.f();
    activate(f);
    f.nextClick();
    fx.tick(QStringLiteral("A"));
    f.auswertungClick();
    Tfalsche* window = f.wrongAnswerWindow();
    QVERIFY(window->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), window);
    QCOMPARE(QApplication::focusWidget(), window->ListBox1);

    QAccessibleInterface* a = accessible(window);
    QCOMPARE(a->role(), QAccessible::Window);
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Wrong Answer"));
    QCOMPARE(window->lines(), QStringList({QStringLiteral("Answer 2"), QStringLiteral("Answer 3")}));
    QAccessibleInterface* list = accessible(window->ListBox1);
    QCOMPARE(list->childCount(), 2);
    QCOMPARE(list->child(0)->text(QAccessible::Name), QStringLiteral("question 2"));
    QCOMPARE(list->child(1)->text(QAccessible::Name), QStringLiteral("question 3"));
}

void TestAccessibility::questionLineText_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("read");
    QTest::newRow("one digit") << "Answer 3"
                               << "question 3";
    QTest::newRow("three digits") << "Answer 500"
                                  << "question 500";
    QTest::newRow("other wording") << "Antwort 12"
                                   << "question 12";
    QTest::newRow("space after the number") << "Answer 7 "
                                            << "question 7";
    QTest::newRow("number only") << "4"
                                 << "question 4";
    QTest::newRow("no number") << "Answer"
                               << "Answer";
    QTest::newRow("number inside") << "3 answers"
                                   << "3 answers";
    QTest::newRow("empty") << ""
                           << "";
}

// The helper every window's question list uses for its lines.
void TestAccessibility::questionLineText()
{
    QFETCH(QString, line);
    QFETCH(QString, read);
    QCOMPARE(::questionLineText(line), read);
}

void TestAccessibility::pressFromScreenReader_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("box"); // what the click shows
    QTest::newRow("About") << "about"
                           << "dialog";
    QTest::newRow("Close") << "closen"
                           << "question: Are you sure, you want exit this program?";
    QTest::newRow("Evaluate") << "auswertung"
                              << "message: Your result are 0%\r\nAll answers are wrong. ";
    QTest::newRow("Intermediate result") << "zwischen"
                                         << "message: All answer are wrong. Please try again.";
    QTest::newRow("Next at the end") << "next"
                                     << "message: End of Database";
}

// A screen reader's press returns before the box opens, which then opens from the event loop; a
// mouse click opens it at once, as before.
void TestAccessibility::pressFromScreenReader()
{
    QFETCH(QString, button);
    QFETCH(QString, box);
    MainWindowFixture fx;
    fx.script.yesAnswer = false; // Close asks; stay open
    fx.load({QStringLiteral("A")});
    fx.start();
    TForm1& f = fx.f();
    f.nextClick();
    activate(f);
    auto* b = ctl<QAbstractButton>(f, button);
    const auto boxes = [&fx] {
        QStringList out = fx.script.shown;
        for (int i = 0; i < fx.script.execCount; ++i)
            out << QStringLiteral("dialog");
        return out;
    };
    fx.clearShown();
    fx.script.execCount = 0;

    QAccessibleActionInterface* actions = accessible(b)->actionInterface();
    QVERIFY(actions);
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(boxes(), QStringList());
    QCoreApplication::sendPostedEvents();
    QCOMPARE(boxes(), QStringList{box});

    fx.clearShown();
    fx.script.execCount = 0;
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(boxes(), QStringList{box});
}

void TestAccessibility::keyboardPaths_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("path"); // the focus, starting with the first control

    QTest::newRow("option dialog, Tab")
        << "option" << int(Qt::Key_Tab)
        << texts({"SpinEdit1", "testingmode", "chance", "zwischen", "BitBtn1", "SpinEdit1"});
    QTest::newRow("option dialog, Shift+Tab")
        << "option" << int(Qt::Key_Backtab)
        << texts({"SpinEdit1", "BitBtn1", "zwischen", "chance", "testingmode", "SpinEdit1"});
    QTest::newRow("wrong-answer window, Tab")
        << "wrong" << int(Qt::Key_Tab) << texts({"ListBox1", "BitBtn1", "reviewButton", "ListBox1"});
    QTest::newRow("answers, Down") << "main" << int(Qt::Key_Down) << texts({"rb_a", "rb_b", "rb_c", "rb_d"});
    QTest::newRow("answers, Up") << "main" << int(Qt::Key_Up) << texts({"rb_d", "rb_c", "rb_b", "rb_a"});
}

// Every control of a window is reached in reading order by Tab, the answers of a radio group by
// the arrow keys.
void TestAccessibility::keyboardPaths()
{
    QFETCH(QString, window);
    QFETCH(int, key);
    QFETCH(QStringList, path);
    MainWindowFixture fx;
    fx.load({QStringLiteral("A")});
    fx.start();
    fx.f().nextClick();
    Toption option(&fx.f());
    QWidget* top = &fx.f();
    if (window == QLatin1String("option"))
        top = &option;
    else if (window == QLatin1String("wrong"))
        top = fx.f().wrongAnswerWindow();
    activate(*top);
    widgetAt(*top,
             path.front() == QLatin1String("SpinEdit1") ? QStringLiteral("SpinEdit1.edit") : path.front())
        ->setFocus(Qt::TabFocusReason);
    QStringList walk;
    for (qsizetype i = 0; i < path.size(); ++i) {
        walk << focusName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    }
    QCOMPARE(walk, path);
}

void TestAccessibility::focusVisible_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    const char* const controls[][2] = {
        {"main", "preview"},  {"main", "infopool"},  {"main", "Memo1"},          {"main", "rb_b"},
        {"main", "antworta"}, {"main", "zwischen"},  {"main", "SpinEdit1.edit"}, {"option", "SpinEdit1.edit"},
        {"option", "chance"}, {"option", "BitBtn1"}, {"wrong", "ListBox1"},      {"wrong", "BitBtn1"},
    };
    for (const char* style : {"Fusion", "Windows"})
        for (const auto& c : controls)
            QTest::addRow("%s, %s: %s", style, c[0], c[1])
                << QString::fromLatin1(style) << QString::fromLatin1(c[0]) << QString::fromLatin1(c[1]);
}

// A control reached from the keyboard looks different from the same control without the focus.
void TestAccessibility::focusVisible()
{
    QFETCH(QString, style);
    QFETCH(QString, window);
    QFETCH(QString, control);
    if (!QStyleFactory::keys().contains(style))
        QSKIP("style not available");
    QApplication::setStyle(style);
    MainWindowFixture fx;
    // Question 1 has one right answer, question 2 two, so both groups can be shown.
    fx.load({QStringLiteral("A"), QStringLiteral("AB")});
    fx.start();
    TForm1& f = fx.f();
    f.nextClick();
    if (control == QLatin1String("antworta"))
        f.nextClick();
    Toption option(&f);
    QWidget* top = &f;
    if (window == QLatin1String("option"))
        top = &option;
    else if (window == QLatin1String("wrong")) {
        top = f.wrongAnswerWindow();
        f.wrongAnswerWindow()->addLine(QStringLiteral("Answer 2"));
    }
    activate(*top);
    QWidget* w = widgetAt(*top, control);
    QVERIFY(w->isVisible());
    // Somewhere else first, then to the control as Tab would take it there.
    QWidget* elsewhere =
        window == QLatin1String("main") ? ctl<QWidget>(f, "about") : ctl<QWidget>(*top, "BitBtn1");
    if (elsewhere == w)
        elsewhere = ctl<QWidget>(*top, window == QLatin1String("option") ? "chance" : "ListBox1");
    elsewhere->setFocus(Qt::TabFocusReason);
    const QImage without = w->grab().toImage();
    top->setAttribute(Qt::WA_KeyboardFocusChange);
    w->setFocus(Qt::TabFocusReason);
    QVERIFY(w->hasFocus());
    const QImage with = w->grab().toImage();
    QVERIFY2(with != without, "the focus cannot be seen");
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
