// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>
#include <QWidget>
#include <memory>

#include "classstats/classstats.h"
#include "history/scorehistogram.h"

class Dialogs;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTextBrowser;

// The class report: the learners' result files of one pool, merged, with the test's figures, a
// histogram of the scores and each question's statistics; saved as PDF, HTML or JSON.
class TClassReport : public QWidget {
    Q_OBJECT
public:
    explicit TClassReport(Dialogs* dialogs, QWidget* parent = nullptr);

    // Adds result files (a file already listed is not added twice) and reports again.
    void addFiles(const QStringList& paths);
    QStringList files() const { return files_; }
    const brimlow::classstats::ClassFigures& figures() const { return figures_; }

private:
    void addClick();
    void removeClick();
    void saveClick();
    void update();

    Dialogs* dialogs_;
    QStringList files_;
    brimlow::classstats::ClassFigures figures_;

    QListWidget* list_ = nullptr;
    QComboBox* pick_ = nullptr;
    QTextBrowser* text_ = nullptr;
    std::unique_ptr<brimlow::ScoreHistogram> histogram_; // nothing when the chart plugin is missing
    QWidget* histogramView_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* save_ = nullptr;
};
