// SPDX-License-Identifier: MIT
#include "testrun/windows/answercontrols.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>

#include "testrun/certaintytext.h"

namespace {

// A group box whose caption sits on its frame line, so the first answer does not touch it. Painted
// here rather than through a style sheet, which would load Qt's style sheet engine at every start.
class AnswerGroupBox final : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    // Draws the frame by hand. The clip region is the whole widget minus the caption rectangle, so
    // the rounded frame line is broken where the title sits. The title is then drawn after
    // restore() lifts the clip.
    void paintEvent(QPaintEvent*) override
    {
        constexpr int FrameTop = 7;     // the frame line runs through the caption's middle
        constexpr int CaptionLeft = 7;  // where the frame line stops, from the frame's left edge
        constexpr int CaptionPadding = 4;
        QPainter p(this);
        const QFontMetrics metrics(font());
        // The caption is the title's width plus padding on both sides plus one pixel. For example,
        // a title 40 px wide gives 40 + 8 + 1 = 49 px, so the gap runs from x = 7 to x = 56 and is
        // one font line high.
        const QRect caption(CaptionLeft, 0, metrics.horizontalAdvance(title()) + 2 * CaptionPadding + 1, metrics.height());
        p.save();
        p.setClipRegion(QRegion(rect()) - caption);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palette().color(QPalette::Mid), 1));
        p.setBrush(Qt::NoBrush);
        // The half-pixel offsets put the 1-px antialiased line on pixel centres, so it stays
        // sharp. The top edge sits FrameTop pixels down, so it crosses the caption's middle rather
        // than its top.
        p.drawRoundedRect(QRectF(0.5, FrameTop + 0.5, width() - 1.0, height() - FrameTop - 1.0), 2, 2);
        p.restore();
        // The text starts CaptionPadding to the right of the gap's left end and is centred
        // vertically in the caption rectangle. The disabled look follows isEnabled().
        style()->drawItemText(&p, caption.adjusted(CaptionPadding, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                              palette(), isEnabled(), title(), QPalette::WindowText);
    }
};

// Maps answer 1 to 8 onto index 0 to 7 of the control arrays. The range is checked only where
// Q_ASSERT is active, so release builds index unchecked.
std::size_t slot(int answer)
{
    Q_ASSERT(answer >= 1 && answer <= 8);
    return static_cast<std::size_t>(answer - 1);
}

template <typename Button> void showFirst(const std::array<Button*, 8>& buttons, int n)
{
    // A count below 1 leaves every control as the previous question left it, as the view's
    // showAnswerGroup promises.
    if (n < 1)
        return;
    // A question with more than eight answer lines shows all eight, so no right answer is left
    // hidden by the question before.
    for (int j = 1; j <= 8; ++j)
        buttons[slot(j)]->setVisible(j <= n);
}

} // namespace

// Builds three hidden group boxes: the radios, the check boxes and the certainty buttons. The
// boxes are children of the parent widget, while the button groups belong to this object. Every
// later method relies on all eight entries of radios and checks, and all three of sures, being
// filled here.
AnswerControls::AnswerControls(QWidget* parent) : QObject(parent)
{
    antworten = new AnswerGroupBox(tr("Answer"), parent);
    antworten->setObjectName(QStringLiteral("antworten"));
    antworten->hide();
    group = new QButtonGroup(this);
    group->setObjectName(QStringLiteral("radioGroup"));
    group->setExclusive(true);
    static const char* const radioNames[8] = {"rb_a", "rb_b", "rb_c", "rb_d", "rb_e", "rb_f", "rb_g", "rb_h"};
    static const int radioY[8] = {16, 35, 56, 77, 96, 115, 132, 152};
    for (int j = 1; j <= 8; ++j) {
        auto* r = new QRadioButton(tr("Answer %1").arg(QChar(u'A' + j - 1)), antworten);
        r->setObjectName(QLatin1String(radioNames[slot(j)]));
        r->setGeometry(16, radioY[slot(j)], 81, 17);
        // The button id equals the answer number, so the group's ids run 1 to 8 like the test's
        // answers.
        group->addButton(r, j);
        radios[slot(j)] = r;
        // Whoever ticks or unticks it: the test keeps every tick.
        connect(r, &QRadioButton::toggled, this, [this, j](bool on) { emit toggled(AnswerGroup::Radios, j, on); });
    }

    antworten1 = new AnswerGroupBox(tr("Answer"), parent);
    antworten1->setObjectName(QStringLiteral("antworten1"));
    antworten1->hide();
    static const char* const checkNames[8] = {"antworta", "Antwortb", "antwortc", "antwortd",
                                              "antworte", "antwortf", "antwortg", "antworth"};
    static const int checkY[8] = {19, 39, 63, 87, 111, 135, 155, 176};
    for (int j = 1; j <= 8; ++j) {
        auto* c = new QCheckBox(tr("Answer %1").arg(QChar(u'A' + j - 1)), antworten1);
        c->setObjectName(QLatin1String(checkNames[slot(j)]));
        c->setGeometry(j == 8 ? 15 : 16, checkY[slot(j)], 81, 17);
        checks[slot(j)] = c;
        connect(c, &QCheckBox::toggled, this, [this, j](bool on) { emit toggled(AnswerGroup::Checks, j, on); });
        // toggled reports every change, including those made by setTicks and clearTicks. clicked
        // fires only for a user click or click(), so checkClicked marks real user changes.
        connect(c, &QCheckBox::clicked, this, &AnswerControls::checkClicked);
    }

    certaintyBox = new AnswerGroupBox(tr("How sure?"), parent);
    certaintyBox->setObjectName(QStringLiteral("certaintyGroup"));
    certaintyBox->setAccessibleName(tr("How sure are you of this answer?"));
    certaintyBox->hide();
    certaintyButtons = new QButtonGroup(this);
    certaintyButtons->setObjectName(QStringLiteral("certaintyButtons"));
    certaintyButtons->setExclusive(true);
    // Levels 1 to 3 become Certainty values by cast. Each level is also the button's id in the
    // group and sits at sures[level - 1].
    for (int level = 1; level <= 3; ++level) {
        const auto c = static_cast<brimlow::Certainty>(level);
        auto* r = new QRadioButton(CertaintyTexts::levelName(c), certaintyBox);
        r->setObjectName(QStringLiteral("sure%1").arg(level));
        r->setGeometry(10, 18 + 20 * (level - 1), 112, 18);
        r->setToolTip(tr("Key %1").arg(level));
        certaintyButtons->addButton(r, level);
        sures[static_cast<std::size_t>(level - 1)] = r;
        // Only the button turning on emits a pick. The one an exclusive group turns off is
        // ignored, so one choice gives one certaintyPicked.
        connect(r, &QRadioButton::toggled, this, [this, c](bool on) {
            if (on)
                emit certaintyPicked(c);
        });
    }
}

QRadioButton* AnswerControls::sure(int level) const
{
    // Out-of-range levels go to the nearest end: 0 gives the level-1 button, 5 the level-3 button.
    return sures[static_cast<std::size_t>(std::clamp(level, 1, 3) - 1)];
}

void AnswerControls::showCertainty(bool shown)
{
    certaintyBox->setVisible(shown);
}

void AnswerControls::setCertainty(brimlow::Certainty c)
{
    const int level = static_cast<int>(c);
    // NotAsked, or any value below 1, clears all three buttons. The buttons turning off emit
    // toggled(false), which the lambda above drops, so no pick is reported.
    if (level < 1) {
        // An exclusive group keeps one on: off for as long as it takes to clear it.
        certaintyButtons->setExclusive(false);
        for (QRadioButton* r : sures)
            r->setChecked(false);
        certaintyButtons->setExclusive(true);
        return;
    }
    sure(level)->setChecked(true);
}

QRadioButton* AnswerControls::radio(int answer) const
{
    return radios[slot(answer)];
}

QCheckBox* AnswerControls::check(int answer) const
{
    return checks[slot(answer)];
}

// isVisibleTo asks whether the box would show inside its parent, even while the window itself is
// hidden. When both boxes are shown the radios win; when neither is, there is no control.
QAbstractButton* AnswerControls::shownControl(int answer) const
{
    const QWidget* top = antworten->parentWidget();
    if (antworten->isVisibleTo(top))
        return radio(answer);
    if (antworten1->isVisibleTo(top))
        return check(answer);
    return nullptr;
}

void AnswerControls::clearTicks()
{
    // Without this the checked radio would refuse to turn off.
    group->setExclusive(false);
    for (int j = 8; j >= 1; --j)
        radio(j)->setChecked(false);
    group->setExclusive(true);
    for (QCheckBox* c : checks)
        c->setChecked(false);
}

void AnswerControls::setTicks(AnswerGroup which, const AnswerTicks& ticks)
{
    if (which == AnswerGroup::Radios) {
        // Off first, so turning one on never finds another still on.
        group->setExclusive(false);
        for (int j = 8; j >= 1; --j)
            if (!ticks[slot(j)])
                radio(j)->setChecked(false);
        // If more than one tick is set, each radio turned on unticks the one before. For example,
        // ticks at 2 and 5 leave only 5 on.
        group->setExclusive(true);
        for (int j = 1; j <= 8; ++j)
            if (ticks[slot(j)])
                radio(j)->setChecked(true);
    } else if (which == AnswerGroup::Checks) {
        // Check boxes are independent, so each takes its tick directly.
        for (int j = 1; j <= 8; ++j)
            check(j)->setChecked(ticks[slot(j)]);
    }
}

void AnswerControls::showRadios(int n)
{
    antworten->show();
    showFirst(radios, n);
}

void AnswerControls::showChecks(int n)
{
    antworten1->show();
    showFirst(checks, n);
}

void AnswerControls::hideGroups()
{
    antworten->hide();
    antworten1->hide();
    // Clearing the descriptions keeps screen readers from reading the last question's answers on
    // hidden controls.
    setDescriptions({});
}

void AnswerControls::setDescriptions(const QStringList& answers)
{
    for (int j = 1; j <= 8; ++j) {
        // Controls beyond the list get an empty description; list entries past the eighth are
        // ignored.
        const QString text = j <= answers.size() ? answers[j - 1] : QString();
        // Each change is announced on the accessibility bus, so only real changes are made.
        for (QWidget* control : {static_cast<QWidget*>(radio(j)), static_cast<QWidget*>(check(j))}) {
            if (control->accessibleDescription() != text)
                control->setAccessibleDescription(text);
        }
    }
}
