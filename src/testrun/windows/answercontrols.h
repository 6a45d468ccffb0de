// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QStringList>
#include <array>

#include "testrun/testview.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QRadioButton;
class QWidget;

// The two answer groups: radio buttons for a question with one right answer, check boxes for one
// with several. Answers are numbered 1 to 8 here as in the pool; the conversion to the arrays
// lives in radio() and check() only.
class AnswerControls : public QObject {
    Q_OBJECT
public:
    // Creates both groups, hidden, as children of `parent`; the window places them.
    explicit AnswerControls(QWidget* parent);

    QGroupBox* radioGroupBox() const { return antworten; }
    QGroupBox* checkGroupBox() const { return antworten1; }
    QButtonGroup* radioGroup() const { return group; }
    // Our addition: how sure the learner is, "not sure" to "sure" (sure1 to sure3).
    QGroupBox* certaintyGroupBox() const { return certaintyBox; }
    QRadioButton* sure(int level) const; // 1 to 3
    void showCertainty(bool shown);
    // Ticks the control of `c`; NotAsked unticks all three.
    void setCertainty(brimlow::Certainty c);

    QRadioButton* radio(int answer) const;  // answer 1 to 8
    QCheckBox* check(int answer) const;     // answer 1 to 8
    // The control of `answer` in the group on show, or nullptr when neither group is on show.
    QAbstractButton* shownControl(int answer) const;

    // Unticks every control of both groups (an exclusive radio group needs its exclusivity off).
    void clearTicks();
    // Ticks the controls of `group` as given, unticking the others.
    void setTicks(AnswerGroup which, const AnswerTicks& ticks);
    // Shows controls 1 to n of the group and hides the rest; n < 1 leaves the group as it is.
    void showRadios(int n);
    void showChecks(int n);
    // Hides both groups; their controls lose their descriptions until the next question.
    void hideGroups();

    // Each control's accessible description is the text of its answer line (`answers[0]` for A),
    // so a screen reader reads the answer with the control; controls beyond the list get none.
    void setDescriptions(const QStringList& answers);

signals:
    // A control of `group` was ticked or unticked (answer 1 to 8), by the user or by code.
    void toggled(AnswerGroup group, int answer, bool on);
    // A check box was clicked (by the user, or by code as a user would).
    void checkClicked();
    // A certainty control was turned on, by the user or by code.
    void certaintyPicked(brimlow::Certainty c);

private:
    QGroupBox* antworten = nullptr;
    QGroupBox* antworten1 = nullptr;
    QButtonGroup* group = nullptr;
    std::array<QRadioButton*, 8> radios{};
    std::array<QCheckBox*, 8> checks{};
    QGroupBox* certaintyBox = nullptr;
    QButtonGroup* certaintyButtons = nullptr;
    std::array<QRadioButton*, 3> sures{};
};
