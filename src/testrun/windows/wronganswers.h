// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class QListWidget;
class QPushButton;

// The wrong-answer window: lists the wrongly answered question numbers after an evaluation.
// Lives for the whole run, hidden until an evaluation shows it.
class Tfalsche : public QWidget {
    Q_OBJECT
public:
    explicit Tfalsche(QWidget* parent = nullptr);

    void clearList();
    void addLine(const QString& line, int question = 0);
    QStringList lines() const;

    QListWidget* ListBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* reviewButton = nullptr;  // our addition: opens the review

signals:
    // The window closed (its close box or BitBtn1).
    void FormClose();
    // Review... or a line activated (double-click, Enter); `question` is that line's question, or
    // the selected line's, 0 when none is selected.
    void reviewRequested(int question);

protected:
    void closeEvent(QCloseEvent* event) override;
};
