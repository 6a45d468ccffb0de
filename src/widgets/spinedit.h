// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// A numeric spin field with its own rules (unlike QSpinBox):
// - a value written from code is clamped into [MinValue, MaxValue] only when the two ends differ;
// - the arrows and the Up/Down keys write through that clamp; losing the focus clamps too;
// - value() gives the typed number unclamped, and text that is no whole number reads as MinValue;
// - every change of the text (keystroke, clamp, write from code that changes it) emits changed() at once.
class TSpinEdit : public QWidget {
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget* parent = nullptr);

    int MinValue() const { return minValue; }
    int MaxValue() const { return maxValue; }
    // Sets both ends; the number on show stays as it is.
    void setRange(int min, int max);

    int value() const;
    // Writes a number as code does: clamped when the ends differ; changed() runs only if the text changes.
    void setValue(int v);
    QString text() const;
    // Replaces the text as typing would (emits changed() with byUser = true when it differs).
    void setText(const QString& text);
    // What an arrow click or an Up/Down key does.
    void stepBy(int steps);

    QLineEdit* lineEdit() const { return edit; }

signals:
    // The text changed; byUser is false inside setValue() and the focus-out clamp.
    void changed(bool byUser);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void writeText(const QString& text, bool byUser);
    int clamp(int v) const;

    QLineEdit* edit = nullptr;
    QToolButton* up = nullptr;
    QToolButton* down = nullptr;
    int minValue = 0;
    int maxValue = 0;
};
