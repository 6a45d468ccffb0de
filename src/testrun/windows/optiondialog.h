// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class TSpinEdit;

// The option dialog of Start: time limit, testing mode, random order and the Intermediate result
// button. Created afresh for every Start, so it always opens with its initial states.
class Toption : public QDialog {
    Q_OBJECT
public:
    explicit Toption(QWidget* parent);

    // Minutes typed; text that is no whole number (or lies beyond a 32-bit range) counts as 0.
    int minutes() const;

    bool testingMode() const;

    // Our additions below the designed controls, for the dialog of Start: asking how sure the
    // learner is, and study mode, which testing mode excludes. Unticked until then.
    void addOurOptions();
    bool certaintyAsked() const;
    bool studyModeOn() const;

    // Its own handlers: Random tells the owner at once; the interim box and the closing tell it
    // whether to show the Intermediate result button.
    void chanceClick();
    void zwischenClick();
    void FormClose();

    TSpinEdit* SpinEdit1 = nullptr;
    QLabel* Label1 = nullptr;
    QCheckBox* testingmode = nullptr;
    QLabel* Label2 = nullptr;
    QCheckBox* chance = nullptr;
    QLabel* Label3 = nullptr;
    QCheckBox* zwischen = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QCheckBox* certainty = nullptr; // made by addOurOptions
    QCheckBox* studyMode = nullptr;
    QLabel* studyModeNote = nullptr;

signals:
    void randomChanged(bool on);
    void interimChanged(bool on);
};
