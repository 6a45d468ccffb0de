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
#include <QShortcut>
#include <QTextEdit>
#include <QToolButton>

#include "app/mainwindow.h"
#include "widgets/icons.h"
#include "widgets/spinedit.h"
#include "testrun/wronganswers.h"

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

// The pool file a drag carries: exactly one local file ending in .bml, else an empty string.
QString droppedPoolFile(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls())
        return {};
    const QList<QUrl> urls = mime->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return {};
    const QFileInfo file(urls.front().toLocalFile());
    if (file.isDir() || file.suffix().compare(u"bml"_s, Qt::CaseInsensitive) != 0)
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
    // The program's icon for this window and every box and dialog it opens.
    const QIcon icon = brimlow::programIcon();
    QApplication::setWindowIcon(icon);
    setWindowIcon(icon);

    // A pool dropped anywhere on the window opens, also over the question box and the spin field.
    setAcceptDrops(true);
    if (Memo1) {
        Memo1->setAcceptDrops(false);
        Memo1->setTabChangesFocus(true);
        Memo1->setAccessibleName(u"Question"_s);
    }
    if (SpinEdit1) {
        SpinEdit1->lineEdit()->setAcceptDrops(false);
        SpinEdit1->setAccessibleName(u"Question number"_s);
        SpinEdit1->lineEdit()->setAccessibleName(u"Question number"_s);
        if (auto* up = SpinEdit1->findChild<QToolButton*>(u"up"_s))
            up->setAccessibleName(u"Next question number"_s);
        if (auto* down = SpinEdit1->findChild<QToolButton*>(u"down"_s))
            down->setAccessibleName(u"Previous question number"_s);
    }

    // Toolbar shortcuts, named in the tooltips. Open keeps no tooltip.
    struct Command {
        QToolButton* button;
        QKeySequence keys;
        QString hint;
    };
    const Command commands[] = {
        {open, QKeySequence(Qt::CTRL | Qt::Key_O), {}},
        {next, QKeySequence(Qt::ALT | Qt::Key_Right), u"Go to the next database"_s},
        {preview, QKeySequence(Qt::ALT | Qt::Key_Left), u"Go to preview database"_s},
        {auswertung, QKeySequence(Qt::CTRL | Qt::Key_E), u"Evaluate the test"_s},
        {closen, QKeySequence(Qt::CTRL | Qt::Key_Q), u"Close this program"_s},
    };
    QList<QKeySequence> commandKeys;
    for (const Command& c : commands) {
        if (!c.button)
            continue;
        commandKeys << c.keys;
        auto* shortcut = new QShortcut(c.keys, this);
        shortcut->setObjectName(c.button->objectName() + u"Shortcut"_s);
        QToolButton* button = c.button;
        // Straight to the handler, as a click would; a hidden or disabled command stays off.
        connect(shortcut, &QShortcut::activated, button, [button] {
            if (button->isVisible() && button->isEnabled())
                button->click();
        });
        if (!c.hint.isEmpty()) {
            button->setToolTip(c.hint + u" ("_s + c.keys.toString(QKeySequence::NativeText) + u")"_s);
            if (button->text().isEmpty())
                button->setAccessibleName(c.hint);
        }
    }

    auto* keysFirst = new CommandKeysFirst(commandKeys, this);
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->installEventFilter(keysFirst);

    // Screen readers name every control after its caption; glyph-only buttons after their hint.
    const QList<QToolButton*> spacers = {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4};
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        if (spacers.contains(button)) {
            button->setFocusPolicy(Qt::NoFocus);
            continue;
        }
        if (!button->accessibleName().isEmpty())
            continue;
        const QString caption = withoutMnemonic(button->text());
        if (!caption.isEmpty())
            button->setAccessibleName(caption);
        else if (!button->toolTip().isEmpty())
            button->setAccessibleName(button->toolTip());
    }
    if (falsche && falsche->ListBox1 && falsche->ListBox1->accessibleName().isEmpty())
        falsche->ListBox1->setAccessibleName(u"Wrong answers"_s);
    for (QGroupBox* group : findChildren<QGroupBox*>()) {
        if (group->accessibleName().isEmpty())
            group->setAccessibleName(withoutMnemonic(group->title()));
    }

    // Tab goes through the toolbar commands, the question, the answers A to H (only the group on
    // show can take the focus), the question's buttons and the spin field.
    QList<QWidget*> order = {preview, next, font, open, Start, closen, auswertung, about, infopool, Memo1};
    for (QRadioButton* b : rb)
        order << b;
    for (QCheckBox* b : cb)
        order << b;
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
        const auto answer = static_cast<std::size_t>(key - Qt::Key_A);
        QAbstractButton* control = nullptr;
        if (antworten && antworten->isVisibleTo(this))
            control = rb[answer];
        else if (antworten1 && antworten1->isVisibleTo(this))
            control = cb[answer];
        if (control && control->isVisibleTo(this) && control->isEnabled()) {
            control->setFocus(Qt::ShortcutFocusReason);
            control->click();
            event->accept();
            return;
        }
    }
    QMainWindow::keyPressEvent(event);
}
