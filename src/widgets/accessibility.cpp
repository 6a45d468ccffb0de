// SPDX-License-Identifier: MIT
#include "widgets/accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

namespace {

// The kind a widget is marked with, kept in a property so the factory finds it.
enum class Kind { Separator = 1, Window, PressFromEventLoop, Alert };
constexpr char KindProperty[] = "brimlowAccessibleKind";

bool screenReaderPressRunning = false;

// Our interfaces share this base, so a marked widget can tell ours from Qt's.
class MarkedInterface : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;
};

class SeparatorInterface final : public MarkedInterface {
public:
    explicit SeparatorInterface(QWidget* w) : MarkedInterface(w, QAccessible::Separator) {}

    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::State state() const override
    {
        QAccessible::State s = MarkedInterface::state();
        s.focusable = false;
        s.focused = false;
        return s;
    }
    QStringList actionNames() const override { return {}; }
    void doAction(const QString&) override {}
};

// A note that speaks up when it appears: an alert named by its text.
class AlertInterface final : public MarkedInterface {
public:
    explicit AlertInterface(QWidget* w) : MarkedInterface(w, QAccessible::AlertMessage) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            if (const auto* label = qobject_cast<const QLabel*>(widget()))
                return label->text();
        }
        return MarkedInterface::text(t);
    }
};

class WindowInterface final : public MarkedInterface {
public:
    explicit WindowInterface(QWidget* w) : MarkedInterface(w, QAccessible::Window) {}
};

class PressLaterButton final : public MarkedInterface {
public:
    explicit PressLaterButton(QAbstractButton* b) : MarkedInterface(b, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            // The caption, then the hint, for a button without a name of its own.
            QString name = widget()->accessibleName();
            if (name.isEmpty())
                name = withoutMnemonic(button()->text());
            if (name.isEmpty())
                name = widget()->toolTip();
            return name;
        }
        return MarkedInterface::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = MarkedInterface::state();
        const QAbstractButton* b = button();
        s.checkable = b->isCheckable();
        s.checked = b->isChecked();
        s.pressed = b->isDown();
        if (const auto* push = qobject_cast<const QPushButton*>(b))
            s.defaultButton = push->isDefault();
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled())
            names << pressAction();
        return names + MarkedInterface::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action != pressAction()) {
            MarkedInterface::doAction(action);
            return;
        }
        if (!widget()->isEnabled())
            return;
        // The button is the call's context: if it is gone by then, nothing runs.
        QMetaObject::invokeMethod(
            button(),
            [b = button()] {
                if (!b->isEnabled())
                    return;
                QScopedValueRollback running(screenReaderPressRunning, true);
                b->click();
            },
            Qt::QueuedConnection);
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        const QKeySequence mnemonic = QKeySequence::mnemonic(button()->text());
        if (action == pressAction() && !mnemonic.isEmpty())
            return {mnemonic.toString(QKeySequence::NativeText)};
        return MarkedInterface::keyBindingsForAction(action);
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }

    static QString withoutMnemonic(QString caption)
    {
        caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        caption.remove(QLatin1Char('&'));
        caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
        return caption;
    }
};

QAccessibleInterface* factory(const QString&, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    const QVariant kind = object->property(KindProperty);
    if (!kind.isValid())
        return nullptr;
    auto* w = static_cast<QWidget*>(object);
    switch (static_cast<Kind>(kind.toInt())) {
    case Kind::Separator:
        return new SeparatorInterface(w);
    case Kind::Window:
        return new WindowInterface(w);
    case Kind::Alert:
        return new AlertInterface(w);
    case Kind::PressFromEventLoop:
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            return new PressLaterButton(b);
        break;
    }
    return nullptr;
}

void mark(QWidget* w, Kind kind)
{
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
    w->setProperty(KindProperty, static_cast<int>(kind));
    // Any name change queries an interface, so Qt's may already be cached for this widget: drop it.
    QAccessibleInterface* cached = QAccessible::queryAccessibleInterface(w);
    if (cached && !dynamic_cast<MarkedInterface*>(cached))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cached));
}

// Brings a window to the front with the focus on its first control whenever it is shown.
class FocusOnShow final : public QObject {
public:
    FocusOnShow(QWidget* window, QWidget* firstFocus) : QObject(window), focus(firstFocus) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Activated once it is on screen: a window not yet shown cannot be activated.
        if (event->type() == QEvent::Show) {
            auto* window = static_cast<QWidget*>(watched);
            QMetaObject::invokeMethod(
                window,
                [window, focus = focus] {
                    if (!window->isVisible())
                        return;
                    if (focus)
                        focus->setFocus(Qt::ActiveWindowFocusReason);
                    window->activateWindow();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> focus;
};

// Fusion draws the default button and the focused button alike, so a default button shows the
// style's focus frame as well while it has the focus from the keyboard.
class DefaultButtonFocusStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (element != CE_PushButton || !button || !(button->features & QStyleOptionButton::DefaultButton) ||
            !(button->state & State_HasFocus) || !(button->state & State_KeyboardFocusChange))
            return;
        QStyleOptionFocusRect frame;
        frame.QStyleOption::operator=(*button);
        frame.rect = subElementRect(SE_PushButtonFocusRect, button, widget);
        drawPrimitive(PE_FrameFocusRect, &frame, painter, widget);
    }
};

} // namespace

void keepFocusVisible(QPushButton* defaultButton)
{
    auto* style = new DefaultButtonFocusStyle(QStyleFactory::create(defaultButton->style()->name()));
    style->setParent(defaultButton);
    defaultButton->setStyle(style);
}

void exposeAsSeparator(QWidget* spacer)
{
    spacer->setFocusPolicy(Qt::NoFocus);
    mark(spacer, Kind::Separator);
}

void exposeAsWindow(QWidget* window, QWidget* firstFocus)
{
    mark(window, Kind::Window);
    window->installEventFilter(new FocusOnShow(window, firstFocus));
}

void exposeAsAlert(QLabel* note)
{
    mark(note, Kind::Alert);
}

void announce(QLabel* note)
{
    if (!note->isVisible() || !QAccessible::isActive())
        return;
    QAccessibleEvent changed(note, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    QAccessibleEvent alert(note, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void pressFromEventLoop(QAbstractButton* button)
{
    mark(button, Kind::PressFromEventLoop);
}

bool pressedByScreenReader()
{
    return screenReaderPressRunning;
}

QString questionNumberText(int question)
{
    return QCoreApplication::translate("Accessibility", "question %1").arg(question);
}

QString questionLineText(const QString& visibleLine)
{
    static const QRegularExpression trailingNumber(QStringLiteral("(\\d+)\\s*$"));
    const QRegularExpressionMatch m = trailingNumber.match(visibleLine);
    bool ok = false;
    const int question = m.hasMatch() ? m.captured(1).toInt(&ok) : 0;
    return ok ? questionNumberText(question) : visibleLine;
}
