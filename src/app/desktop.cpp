// SPDX-License-Identifier: MIT
// What makes the main window a good desktop citizen: keyboard shortcuts and answer keys, screen
// reader names, a tab order, the window icon, and pools opened by drag and drop.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include "app/mainwindow.h"
#include "app/startupprobe.h"
#include "pool/questiontext.h"
#include "testrun/windows/answercontrols.h"
#include "widgets/icons.h"
#include "widgets/spinedit.h"
#include "testrun/windows/wronganswers.h"
#include "widgets/accessibility.h"
#include "widgets/spinedit.h"

using namespace Qt::StringLiterals;

namespace {

// A pool is opened, never moved: ask for a copy where the source allows it.
void acceptAsCopy(QDropEvent* event)
{
    if (event->possibleActions() & Qt::CopyAction) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->acceptProposedAction();
    }
}

// The question file a drag carries: exactly one local file ending in .bml, .gift, .xml or .txt,
// else an empty string.
QString droppedPoolFile(const QMimeData* mime)
{
    static const QStringList extensions = {u"bml"_s, u"gift"_s, u"xml"_s, u"txt"_s};
    if (!mime || !mime->hasUrls())
        return {};
    const QList<QUrl> urls = mime->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return {};
    const QFileInfo file(urls.front().toLocalFile());
    if (file.isDir() || !extensions.contains(file.suffix(), Qt::CaseInsensitive))
        return {};
    return file.filePath();
}

// A letter typed here is text, not an answer. Read-only boxes (the question text) take no
// letters, so there the keys tick answers.
bool typingInTextField()
{
    const QWidget* w = QApplication::focusWidget();
    if (!w)
        return false;
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        return !edit->isReadOnly();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(w))
        return !edit->isReadOnly();
    if (const auto* edit = qobject_cast<const QTextEdit*>(w))
        return !edit->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->isEditable();
    return qobject_cast<const QAbstractSpinBox*>(w) != nullptr;
}

// Text fields claim some command keys as their own (Ctrl+E moves to the line end on X11); the
// window's commands win over that.
class CommandKeysFirst : public QObject {
public:
    CommandKeysFirst(QList<QKeySequence> keys, QObject* parent) : QObject(parent), commands(std::move(keys))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (commands.contains(QKeySequence(key->keyCombination()))) {
                event->ignore(); // not overridden: the window's shortcut runs
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QList<QKeySequence> commands;
};

// After a command given from the keyboard or by a screen reader shows another question, the
// question box takes the focus, so the new question is read out; after a mouse click the focus
// stays where it was. Focus from the keyboard shows a caret in the box, so it can be seen there
// and a screen reader can read the question line by line.
class QuestionFocus : public QObject {
public:
    explicit QuestionFocus(QPlainTextEdit* questionBox) : QObject(questionBox), box(questionBox)
    {
        connect(box, &QPlainTextEdit::textChanged, this, [this] {
            if (!box->document()->isEmpty())
                ++shownCount;
        });
        box->installEventFilter(this);
    }

    // A command button: Space on it, or a screen reader's press, counts as the keyboard.
    void track(QAbstractButton* command)
    {
        connect(command, &QAbstractButton::pressed, this, [this] { shownAtPress = shownCount; });
        connect(command, &QAbstractButton::clicked, this, [this, command] {
            if ((fromKeys || command->hasFocus() || pressedByScreenReader()) && shownCount != shownAtPress)
                box->setFocus(Qt::ShortcutFocusReason);
        });
    }

    // The command's shortcut was typed.
    void clickFromKeys(QAbstractButton* command)
    {
        const QScopedValueRollback keys(fromKeys, true);
        command->click();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == box && event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            const bool byKeys = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                                reason == Qt::ShortcutFocusReason;
            if (byKeys || reason == Qt::MouseFocusReason)
                box->setTextInteractionFlags(byKeys ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                                    : Qt::TextSelectableByMouse);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPlainTextEdit* box;
    int shownCount = 0;   // questions shown so far
    int shownAtPress = 0; // the count when the command was pressed
    bool fromKeys = false;
};

QString withoutMnemonic(QString caption)
{
    caption.replace(u"&&"_s, u"\x01"_s);
    caption.remove(QLatin1Char('&'));
    caption.replace(u"\x01"_s, u"&"_s);
    return caption;
}

} // namespace

void TForm1::setupDesktopIntegration()
{
    // The resources live in a static library: without this call the linker may drop them.
    Q_INIT_RESOURCE(desktop);
    // The program's icon for this window and every box and dialog it opens. It is sent to the X
    // server in five sizes (about 100 KB), which can wait until the window is on the screen.
    brimlow::runAfterFirstPaint(this, [this] {
        const QIcon icon = brimlow::programIcon();
        QApplication::setWindowIcon(icon);
        setWindowIcon(icon);
    });

    // A pool dropped anywhere on the window opens, also over the question box and the spin field.
    setAcceptDrops(true);
    if (Memo1) {
        Memo1->setAcceptDrops(false);
        Memo1->setTabChangesFocus(true);
        Memo1->setAccessibleName(tr("Question"));
    }
    if (SpinEdit1) {
        SpinEdit1->lineEdit()->setAcceptDrops(false);
        SpinEdit1->setAccessibleName(tr("Question number"));
        SpinEdit1->lineEdit()->setAccessibleName(tr("Question number"));
        if (auto* up = SpinEdit1->findChild<QToolButton*>(u"up"_s))
            up->setAccessibleName(tr("Next question number"));
        if (auto* down = SpinEdit1->findChild<QToolButton*>(u"down"_s))
            down->setAccessibleName(tr("Previous question number"));
    }
    // The question box and the number field describe the question on show, so a screen reader
    // in either hears a new question also when the focus stays (a number typed, a key on the box).
    if (Memo1 && SpinEdit1) {
        connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
            const brimlow::dbrec* q = state().currentQuestion();
            QStringList lines;
            if (q && !Memo1->document()->isEmpty()) {
                for (const std::string& line : brimlow::SplitQuestion(*q).questionLines)
                    lines << QString::fromStdString(line);
            }
            const QString question = lines.join(QLatin1Char('\n')).trimmed();
            for (QWidget* w : {static_cast<QWidget*>(Memo1), static_cast<QWidget*>(SpinEdit1->lineEdit())}) {
                if (w->accessibleDescription() != question)
                    w->setAccessibleDescription(question);
            }
        });
    }
    auto* questionFocus = new QuestionFocus(Memo1);

    // Toolbar shortcuts, named in the tooltips.
    QList<QKeySequence> keys;
    for (const auto& [button, sequence] : std::as_const(commandKeys)) {
        keys << sequence;
        auto* shortcut = new QShortcut(sequence, this);
        shortcut->setObjectName(button->objectName() + u"Shortcut"_s);
        // Straight to the handler, as a click would; a hidden or disabled command stays off.
        connect(shortcut, &QShortcut::activated, button, [b = button, questionFocus] {
            if (b->isVisible() && b->isEnabled())
                questionFocus->clickFromKeys(b);
        });
    }

    auto* keysFirst = new CommandKeysFirst(keys, this);
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->installEventFilter(keysFirst);

    // Screen readers name every control after its caption; glyph-only buttons after their hint.
    // A screen reader's press on a command returns at once, also when the command opens a box.
    const QList<QToolButton*> spacers = {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4};
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        if (spacers.contains(button)) {
            exposeAsSeparator(button);
            continue;
        }
        if (qobject_cast<QToolButton*>(button) || qobject_cast<QPushButton*>(button))
            pressFromEventLoop(button);
        if (button->parentWidget() == ToolBar1)
            questionFocus->track(button);
        if (!button->accessibleName().isEmpty())
            continue;
        const QString caption = withoutMnemonic(button->text());
        if (!caption.isEmpty())
            button->setAccessibleName(caption);
        else if (!button->toolTip().isEmpty())
            button->setAccessibleName(button->toolTip());
    }
    for (QGroupBox* group : findChildren<QGroupBox*>()) {
        if (group->accessibleName().isEmpty())
            group->setAccessibleName(withoutMnemonic(group->title()));
    }

    // Tab goes through the toolbar commands, the question, the answers A to H (only the group on
    // show can take the focus), the question's buttons and the spin field.
    QList<QWidget*> order = {preview, next, font, open, Start, closen, auswertung, about, infopool, flag, historyTool, dueTool, Memo1};
    for (int j = 1; j <= 8; ++j)
        order << answers->radio(j);
    for (int j = 1; j <= 8; ++j)
        order << answers->check(j);
    // Ours: how sure, right after the answers.
    for (int level = 1; level <= 3; ++level)
        order << answers->sure(level);
    order << bild << loesung << remark << zwischen << SpinEdit1;
    order.removeAll(nullptr);
    for (QWidget* w : std::as_const(order)) {
        if (auto* button = qobject_cast<QToolButton*>(w); button && button->focusPolicy() == Qt::NoFocus)
            button->setFocusPolicy(Qt::TabFocus);
    }
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (droppedPoolFile(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    acceptAsCopy(event);
}

void TForm1::dropEvent(QDropEvent* event)
{
    const QString path = droppedPoolFile(event->mimeData());
    if (path.isEmpty()) {
        event->ignore();
        return;
    }
    acceptAsCopy(event);
    // Opened after the drop has finished, so the file manager is not kept waiting while the
    // pool's boxes are up.
    QMetaObject::invokeMethod(
        this,
        [this, path] {
            activateWindow();
            openPool(path);
        },
        Qt::QueuedConnection);
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (key >= Qt::Key_A && key <= Qt::Key_H && modifiers == Qt::NoModifier && !typingInTextField()) {
        QAbstractButton* control = answers->shownControl(key - Qt::Key_A + 1);
        if (control && control->isVisibleTo(this) && control->isEnabled()) {
            control->setFocus(Qt::ShortcutFocusReason);
            control->click();
            event->accept();
            return;
        }
    }
    // Ours: 1, 2 and 3 pick how sure, while the certainty controls are on show.
    if (key >= Qt::Key_1 && key <= Qt::Key_3 && modifiers == Qt::NoModifier && !typingInTextField() &&
        answers->certaintyGroupBox()->isVisibleTo(this)) {
        QAbstractButton* control = answers->sure(key - Qt::Key_1 + 1);
        control->setFocus(Qt::ShortcutFocusReason);
        control->click();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}
