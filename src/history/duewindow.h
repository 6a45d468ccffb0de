// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "history/duesettings.h"
#include "history/historydb.h"
#include "history/progresschart.h"

class Dialogs;
class DueModel;
class QLabel;
class QPushButton;
class QTableView;

// The due window: each pool with scheduled questions, what of it is due now and in the coming
// week, what was never answered and how well it is likely recalled now; a chart of the questions
// falling due over the next 30 days. Non-modal; reads the database only while it is shown.
class TDue : public QWidget {
    Q_OBJECT
public:
    TDue(HistoryDb* db, Dialogs* dialogs, QWidget* parent = nullptr);
    ~TDue() override;

    // The values the Settings button starts from.
    void setPracticeSettings(const DuePracticeSettings& values) { settings_ = values; }
    DuePracticeSettings practiceSettings() const { return settings_; }
    // Shows the window with fresh contents, raises it and gives it the keyboard focus.
    void showDue();
    // Reads the database again.
    void refresh();
    // The clock (UTC milliseconds); tests set their own.
    void setClock(std::function<qint64()> now) { now_ = std::move(now); }

    static QString forecastTitle();

signals:
    // The practice button: the selected pool's file.
    void practiseRequested(const QString& poolPath);
    // The settings dialog was accepted with other values (already handed to the database).
    void settingsChanged(const DuePracticeSettings& values);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void settingsClick();
    void selectionChanged();
    // The pool of the current row; empty when none.
    QString currentPool() const;

    HistoryDb* db_;
    Dialogs* dialogs_;
    DuePracticeSettings settings_;
    std::function<qint64()> now_;
    bool stale_ = true;
    bool refreshing_ = false;

    QLabel* problem_ = nullptr; // why the list is empty or may be incomplete
    QTableView* table_ = nullptr;
    DueModel* model_ = nullptr;
    std::unique_ptr<brimlow::DueChart> chart_; // nothing when the chart module is missing
    QWidget* chartView_ = nullptr;             // the chart, or a label saying why there is none
    QPushButton* practise_ = nullptr;
    QPushButton* settingsButton_ = nullptr;
};
