// SPDX-License-Identifier: MIT
#include "widgets/spinedit.h"

#include <QBoxLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>
#include <QToolButton>
#include <limits>

namespace {
constexpr int ArrowWidth = 15;

// Digits and signs in any order. Checked by hand: a regular expression here would load and
// compile PCRE2 during start-up for a test this simple.
class DigitsAndSigns final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        for (const QChar c : std::as_const(input)) {
            const char16_t u = c.unicode();
            if ((u < u'0' || u > u'9') && u != u'-' && u != u'+')
                return Invalid;
        }
        return Acceptable;
    }
};
} // namespace

TSpinEdit::TSpinEdit(QWidget* parent) : QWidget(parent), edit(new QLineEdit(this))
{
    setFocusProxy(edit);
    // Digits and signs in any order, as typed; anything else that is no number reads as MinValue.
    edit->setValidator(new DigitsAndSigns(edit));
    edit->setText(QStringLiteral("0"));
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textEdited, this, [this] { emit changed(true); });

    up = new QToolButton(this);
    up->setObjectName(QStringLiteral("up"));
    down = new QToolButton(this);
    down->setObjectName(QStringLiteral("down"));
    for (QToolButton* b : {up, down}) {
        b->setArrowType(b == up ? Qt::UpArrow : Qt::DownArrow);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        b->setFixedWidth(ArrowWidth);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    }
    auto* arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(up);
    arrows->addWidget(down);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(edit, 1);
    row->addLayout(arrows);
    connect(up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(down, &QToolButton::clicked, this, [this] { stepBy(-1); });
}

void TSpinEdit::setRange(int min, int max)
{
    minValue = min;
    maxValue = max;
}

int TSpinEdit::value() const
{
    bool ok = false;
    const qlonglong v = edit->text().toLongLong(&ok, 10);
    constexpr qlonglong limit = std::numeric_limits<int>::max();
    if (!ok || v > limit || v < -limit)
        return minValue;
    return static_cast<int>(v);
}

int TSpinEdit::clamp(int v) const
{
    if (minValue == maxValue)
        return v;
    return v < minValue ? minValue : (v > maxValue ? maxValue : v);
}

void TSpinEdit::setValue(int v)
{
    writeText(QString::number(clamp(v)), false);
}

QString TSpinEdit::text() const
{
    return edit->text();
}

void TSpinEdit::setText(const QString& text)
{
    writeText(text, true);
}

void TSpinEdit::stepBy(int steps)
{
    const qlonglong target = static_cast<qlonglong>(value()) + steps;
    constexpr qlonglong hi = std::numeric_limits<int>::max();
    constexpr qlonglong lo = std::numeric_limits<int>::min();
    const int v = static_cast<int>(target > hi ? hi : (target < lo ? lo : target));
    writeText(QString::number(clamp(v)), true);
}

void TSpinEdit::writeText(const QString& text, bool byUser)
{
    if (edit->text() == text)
        return;
    edit->setText(text);
    emit changed(byUser);
}

bool TSpinEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                stepBy(key == Qt::Key_Up ? 1 : -1);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            const int v = value();
            if (clamp(v) != v)
                setValue(v);
        }
    }
    return QWidget::eventFilter(watched, event);
}
