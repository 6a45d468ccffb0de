// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

#include "pool/pool.h"

class QDoubleSpinBox;
class QSpinBox;

// What the practice of due questions may be set to. The values themselves are kept by the
// program's settings, which hand them in.
struct DuePracticeSettings {
    static constexpr double MinRetention = 0.70;
    static constexpr double MaxRetention = 0.99;
    static constexpr double DefaultRetention = 0.90;
    static constexpr int DefaultQuestionsPerPractice = 50;
    static constexpr int MaxQuestionsPerPractice = brimlow::MaxQuestions;

    double retention = DefaultRetention;
    int questionsPerPractice = DefaultQuestionsPerPractice;
};

// The small dialog of the due window's Settings button: the desired retention, as a percentage,
// and the questions per practice.
class TDueSettings : public QDialog {
    Q_OBJECT
public:
    TDueSettings(const DuePracticeSettings& values, QWidget* parent = nullptr);

    // What the fields hold now.
    DuePracticeSettings values() const;

    QDoubleSpinBox* retention = nullptr;
    QSpinBox* perPractice = nullptr;
};
