// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

#include "history/historydb.h"
#include "history/progresschart.h"

class Dialogs;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;
class AttemptsModel;
class TClassReport;
class HardestModel;

// The history window: every recorded attempt, the percentage over time and the hardest questions
// of the pool on show. Non-modal; reads the database only while it is shown.
class THistory : public QWidget {
    Q_OBJECT
public:
    THistory(HistoryDb* db, Dialogs* dialogs, QWidget* parent = nullptr);

    // The pool on show: its file, its title and the identity of each of its questions
    // (HistoryDb::poolIdentities; index 0 is question 1). An empty path: no pool.
    void setPool(const QString& path, const QString& title, const QList<QuestionIdentity>& identities);
    // Shows the window with fresh contents, raises it and gives it the keyboard focus.
    void showHistory();
    // Reads the database again.
    void refresh();
    // Where the learner's name for "Export results..." is kept: `get` gives nothing until it has
    // been asked once. Without a store the name is asked at every export.
    void setLearnerNameStore(std::function<std::optional<QString>()> get,
                             std::function<void(const QString&)> set);
    // The class report window, made at its first use.
    TClassReport* classReport();

signals:
    // "Practise weakest...": the numbers (1-based, into the identities given to setPool) of the
    // questions to practise, highest miss rate first.
    void practiseRequested(const QList<int>& numbers);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void practiseWeakestClick();
    void exportCsvClick();
    void exportResultsClick();
    void forgetPoolClick();
    void forgetAllClick();
    void fillChart(const std::vector<ProgressPoint>& progress);
    void updateButtons();

    HistoryDb* db_;
    Dialogs* dialogs_;
    QString poolPath_;
    QString poolTitle_;
    QList<QuestionIdentity> identities_;
    bool stale_ = true;

    QLabel* poolLabel_ = nullptr;
    QLabel* problem_ = nullptr; // what of the history cannot be read or recorded
    QCheckBox* allPools_ = nullptr;
    QTableView* table_ = nullptr;
    QTableView* hardest_ = nullptr;
    std::unique_ptr<brimlow::ProgressChart> chart_; // nothing when the chart module is missing
    QWidget* chartView_ = nullptr;                   // the chart, or a label saying why there is none
    // Ours: accuracy against certainty, shown beside the other chart when the pool has attempts
    // that asked how sure the learner was.
    std::unique_ptr<brimlow::CalibrationChart> calibration_;
    QWidget* calibrationView_ = nullptr;
    void fillCalibration();
    QPushButton* practise_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* exportResults_ = nullptr;
    QPushButton* forgetPool_ = nullptr;
    QPushButton* forgetAll_ = nullptr;
    AttemptsModel* attemptsModel_ = nullptr;
    HardestModel* hardestModel_ = nullptr;
    TClassReport* classReport_ = nullptr;
    std::function<std::optional<QString>()> getLearner_;
    std::function<void(const QString&)> setLearner_;
};

// Shows what the history has to tell the user, through the dialog seam. Connect it once, to
// HistoryDb::notice, in the window that owns the database.
void showHistoryNotice(Dialogs& dialogs, QWidget* parent, const HistoryNotice& notice);
