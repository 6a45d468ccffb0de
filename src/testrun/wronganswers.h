// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <functional>

class QListWidget;
class QPushButton;

// The wrong-answer window: lists the wrongly answered question numbers after an evaluation.
// Lives for the whole run, hidden until an evaluation shows it.
class Tfalsche : public QWidget {
    Q_OBJECT
public:
    explicit Tfalsche(QWidget* parent = nullptr);

    void clearList();
    void addLine(const QString& line);
    QStringList lines() const;

    // Runs when the window closes (its close box or BitBtn1).
    std::function<void()> FormClose;

    QListWidget* ListBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
};
