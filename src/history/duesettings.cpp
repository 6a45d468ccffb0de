// SPDX-License-Identifier: MIT
#include "history/duesettings.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "widgets/accessibility.h"

// Fills the fields from the given values; the dialog keeps no copy of them, so values() reads the
// spin boxes back once the dialog is accepted.
TDueSettings::TDueSettings(const DuePracticeSettings& values, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dueSettings"));
    setWindowTitle(tr("Practice settings"));

    // A percentage reads more plainly than a fraction; whole percents are fine enough.
    retention = new QDoubleSpinBox(this);
    retention->setObjectName(QStringLiteral("desiredRetention"));
    retention->setDecimals(0);
    // The bounds are the fractions times 100, so the allowed 0.70 to 0.99 shows as 70 % to 99 %.
    retention->setRange(DuePracticeSettings::MinRetention * 100, DuePracticeSettings::MaxRetention * 100);
    retention->setSingleStep(1);
    retention->setSuffix(QStringLiteral(" %"));
    // Rounded to a whole percent to match setDecimals(0): a retention of 0.874 shows as 87 %.
    retention->setValue(std::round(values.retention * 100));
    retention->setToolTip(tr("The chance of still knowing a question when it comes due again. Higher means "
                             "more practice."));
    perPractice = new QSpinBox(this);
    perPractice->setObjectName(QStringLiteral("questionsPerPractice"));
    // At least one question per practice; the upper bound is the pool's question limit
    // brimlow::MaxQuestions.
    perPractice->setRange(1, DuePracticeSettings::MaxQuestionsPerPractice);
    perPractice->setValue(values.questionsPerPractice);
    perPractice->setToolTip(tr("The most questions one practice of due questions takes"));

    auto* form = new QFormLayout;
    // The & marks each label's shortcut letter; QFormLayout makes the label the buddy of its
    // field, so Alt+D and Alt+Q move the focus into it.
    form->addRow(tr("&Desired retention:"), retention);
    form->addRow(tr("&Questions per practice:"), perPractice);
    // The labels name their fields for screen readers too.
    retention->setAccessibleName(tr("Desired retention"));
    perPractice->setAccessibleName(tr("Questions per practice"));

    auto* note =
        new QLabel(tr("Changing the retention schedules every question again from your answers."), this);
    note->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("dueSettingsButtons"));
    // The texts are set here so that the buttons read through this class's translations.
    buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    keepFocusVisible(buttons->button(QDialogButtonBox::Ok));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);
    retention->setFocus();
}

DuePracticeSettings TDueSettings::values() const
{
    // The percentage is turned back into a fraction: 90 in the field gives a retention of 0.90.
    return {retention->value() / 100, perPractice->value()};
}
