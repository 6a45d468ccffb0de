// SPDX-License-Identifier: MIT
#include "about/urllabel.h"

#include <QAccessibleWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

TUrlLabel::Opener& currentOpener()
{
    static TUrlLabel::Opener opener = [](const QUrl& target) { QDesktopServices::openUrl(target); };
    return opener;
}

bool isTrimmed(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control;
}

QString trimmedText(const QString& s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isTrimmed(s.at(begin)))
        ++begin;
    while (end > begin && isTrimmed(s.at(end - 1)))
        --end;
    return s.mid(begin, end - begin);
}

// Screen readers announce the label as a link they can press, named by its caption.
class UrlLabelAccessible : public QAccessibleWidget {
public:
    explicit UrlLabelAccessible(TUrlLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        auto* label = static_cast<TUrlLabel*>(widget());
        if (t == QAccessible::Name && label->accessibleName().isEmpty())
            return label->text();
        if (t == QAccessible::Description && label->accessibleDescription().isEmpty())
            return label->URL();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            static_cast<TUrlLabel*>(widget())->click();
    }
};

QAccessibleInterface* urlLabelAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(TUrlLabel::staticMetaObject.className()) && object->isWidgetType())
        return new UrlLabelAccessible(static_cast<TUrlLabel*>(object));
    return nullptr;
}

} // namespace

TUrlLabel::TUrlLabel(QWidget* parent) : QLabel(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(urlLabelAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);

    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    // Reachable with Tab, but a mouse click leaves the focus where it was (Enter stays on OK).
    setFocusPolicy(Qt::TabFocus);
    activeColor = QColor(128, 0, 128);
    setTextColor(QColor(0, 0, 255));
    QFont f = font();
    f.setUnderline(true);
    setFont(f);

    menu = new QMenu(this);
    copyAction = menu->addAction(tr("Copy"));
    connect(copyAction, &QAction::triggered, this, &TUrlLabel::copyClick);
}

TUrlLabel::~TUrlLabel() = default;

QUrl TUrlLabel::clickTarget(const QString& url, const QString& caption)
{
    QString target = trimmedText(url);
    if (target.isEmpty())
        target = trimmedText(caption);
    if (target.isEmpty())
        return {};
    const QUrl parsed(target);
    if (parsed.isValid() && !parsed.scheme().isEmpty())
        return parsed;
    // A bare address such as the mail caption: the mail program, not a web page named after it.
    static const QRegularExpression mailAddress(u"^[^@\\s/:?#]+@[^@\\s/:?#]+\\.[^@\\s/:?#]+$"_s);
    if (mailAddress.match(target).hasMatch())
        return QUrl(u"mailto:"_s + target);
    return QUrl::fromUserInput(target);
}

TUrlLabel::Opener TUrlLabel::setOpener(Opener opener)
{
    return std::exchange(currentOpener(), std::move(opener));
}

void TUrlLabel::click()
{
    emit clicked();
    const QUrl target = clickTarget(url, text());
    if (!target.isEmpty() && currentOpener())
        currentOpener()(target);
}

void TUrlLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        leftDown = true;
        savedColor = palette().color(foregroundRole());
        setTextColor(activeColor);
    }
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        event->accept(); // keeps the release coming here
}

void TUrlLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasClick = event->button() == Qt::LeftButton && leftDown;
    if (wasClick) {
        leftDown = false;
        setTextColor(savedColor);
    }
    QLabel::mouseReleaseEvent(event);
    // Like a button: released away from the label is no click.
    if (wasClick && rect().contains(event->position().toPoint())) {
        event->accept();
        click();
    }
}

void TUrlLabel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            event->accept();
            click();
            return;
        }
        break;
    default:
        break;
    }
    QLabel::keyPressEvent(event);
}

void TUrlLabel::contextMenuEvent(QContextMenuEvent* event)
{
    const QPoint at =
        event->reason() == QContextMenuEvent::Mouse ? event->globalPos() : mapToGlobal(rect().bottomLeft());
    menu->popup(at);
    event->accept();
}

void TUrlLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = contentsRect();
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

void TUrlLabel::copyClick()
{
    QGuiApplication::clipboard()->setText(text());
}

void TUrlLabel::setTextColor(const QColor& c)
{
    QPalette p = palette();
    p.setColor(foregroundRole(), c);
    setPalette(p);
}
