// SPDX-License-Identifier: MIT
#include "history/classreportwindow.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "history/classreport.h"
#include "widgets/accessibility.h"
#include "widgets/dialogs.h"

using namespace brimlow::classstats;

// Builds the widgets, connects them and fills the report. Every widget that update() touches, and
// the pick box's items, must exist before the update() at the end.
TClassReport::TClassReport(Dialogs* dialogs, QWidget* parent) : QWidget(parent, Qt::Window), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("classReport"));
    setWindowTitle(tr("Class report"));
    setAccessibleName(tr("Class report"));
    setAccessibleDescription(tr("The figures of a class's result files: scores, reliability and each "
                                "question's facility and discrimination"));

    auto* filesLabel = new QLabel(tr("Result &files:"), this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("classFiles"));
    list_->setAccessibleName(tr("Result files"));
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    filesLabel->setBuddy(list_);
    auto* add = new QPushButton(tr("&Add files..."), this);
    add->setObjectName(QStringLiteral("classAddFiles"));
    add->setToolTip(tr("Add the result files your learners sent"));
    pressFromEventLoop(add);
    remove_ = new QPushButton(tr("Re&move"), this);
    remove_->setObjectName(QStringLiteral("classRemoveFiles"));
    auto* pickLabel = new QLabel(tr("Co&unt:"), this);
    pick_ = new QComboBox(this);
    pick_->setObjectName(QStringLiteral("classPick"));
    pick_->addItem(tr("First test of each learner"), int(Pick::First));
    pick_->addItem(tr("Best test of each learner"), int(Pick::Best));
    pick_->addItem(tr("Last test of each learner"), int(Pick::Last));
    pick_->setAccessibleName(tr("Test counted for each learner"));
    pickLabel->setBuddy(pick_);

    // When no chart can be made, a label showing the chart's error takes its place, so
    // histogramView_ is never null. histogram_ stays null in that case, and update() checks it.
    QString chartError;
    histogram_ = brimlow::makeScoreHistogram(this, chartError);
    if (histogram_) {
        histogramView_ = histogram_->widget();
    } else {
        auto* missing = new QLabel(chartError, this);
        missing->setAlignment(Qt::AlignCenter);
        missing->setWordWrap(true);
        histogramView_ = missing;
    }
    histogramView_->setObjectName(QStringLiteral("classHistogram"));
    histogramView_->setAccessibleName(tr("Histogram of the scores"));
    histogramView_->setMinimumHeight(200);

    text_ = new QTextBrowser(this);
    text_->setObjectName(QStringLiteral("classReportText"));
    text_->setAccessibleName(tr("Figures"));
    // Clicking a link in the report does not replace the page that is shown.
    text_->setOpenLinks(false);

    save_ = new QPushButton(tr("&Save report..."), this);
    save_->setObjectName(QStringLiteral("classSave"));
    save_->setToolTip(tr("Save the report as PDF, as a web page or as JSON"));
    pressFromEventLoop(save_);
    auto* close = new QPushButton(tr("&Close"), this);
    close->setObjectName(QStringLiteral("classClose"));

    auto* fileButtons = new QVBoxLayout;
    fileButtons->addWidget(add);
    fileButtons->addWidget(remove_);
    fileButtons->addStretch(1);
    fileButtons->addWidget(pickLabel);
    fileButtons->addWidget(pick_);
    auto* filesBox = new QWidget(this);
    auto* filesLayout = new QGridLayout(filesBox);
    filesLayout->setContentsMargins(0, 0, 0, 0);
    filesLayout->addWidget(filesLabel, 0, 0);
    filesLayout->addWidget(list_, 1, 0);
    filesLayout->addLayout(fileButtons, 1, 1);
    auto* top = new QSplitter(Qt::Horizontal, this);
    top->addWidget(filesBox);
    top->addWidget(histogramView_);
    top->setChildrenCollapsible(false);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(top);
    split->addWidget(text_);
    // The report text gets twice the share of the vertical space that the files and the chart get.
    split->setStretchFactor(1, 2);
    split->setChildrenCollapsible(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save_);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, &TClassReport::addClick);
    connect(remove_, &QPushButton::clicked, this, &TClassReport::removeClick);
    connect(save_, &QPushButton::clicked, this, &TClassReport::saveClick);
    // Changing which test counts rereads every file and recomputes all the figures.
    connect(pick_, &QComboBox::currentIndexChanged, this, &TClassReport::update);
    // Remove is enabled only while some file is selected.
    connect(list_, &QListWidget::itemSelectionChanged, this,
            [this] { remove_->setEnabled(!list_->selectedItems().isEmpty()); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* escape = new QShortcut(QKeySequence::Cancel, this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    exposeAsWindow(this, list_);

    // The first update shows the help text and turns Save off while no files are listed.
    update();
    resize(1000, 760);
}

// Paths are made absolute and cleaned, so that "a/../r.json" and "r.json" named from the same
// folder are kept once. A whole batch costs one update.
void TClassReport::addFiles(const QStringList& paths)
{
    for (const QString& path : paths) {
        const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        if (!files_.contains(clean))
            files_ << clean;
    }
    update();
}

// The dialog opens in the documents folder, or in the folder of the last file added.
void TClassReport::addClick()
{
    const QString folder = files_.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                               : QFileInfo(files_.constLast()).absolutePath();
    const QStringList picked = dialogs_->openFileNames(this, tr("Add result files"), folder,
                                                       {tr("Result files (*.json)"), tr("All files (*)")});
    if (!picked.isEmpty())
        addFiles(picked);
}

// Rows match indexes in files_ because update() lists the files in that order. Removing from the
// highest row down keeps the lower rows valid: removing rows 1 and 3 from [a, b, c, d] leaves [a,
// c].
void TClassReport::removeClick()
{
    QList<int> rows;
    for (const QListWidgetItem* item : list_->selectedItems())
        rows << list_->row(item);
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (int row : rows)
        files_.removeAt(row);
    update();
}

void TClassReport::saveClick()
{
    const QStringList filters{tr("PDF (*.pdf)"), tr("Web page (*.html)"), tr("Figures for scripts (*.json)")};
    QString filter = filters.constFirst();
    const QString start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                          QStringLiteral("/class-report.pdf");
    QString path = dialogs_->saveFileName(this, tr("Save class report"), start, filters, &filter);
    if (path.isEmpty())
        return;
    brimlow::ClassReportFormat format = brimlow::ClassReportFormat::Pdf;
    // A known suffix decides the format whatever filter was chosen. Without one, the chosen filter
    // decides and its suffix is added, so "report" with the web-page filter becomes "report.html"
    // and "report.txt" with the PDF filter becomes "report.txt.pdf".
    if (!brimlow::classReportFormat(path, &format)) {
        // No suffix of ours: the filter decides, and its suffix is added.
        const qsizetype at = filters.indexOf(filter);
        // A filter not found in the list gives -1 here and falls through to PDF.
        format = at == 1   ? brimlow::ClassReportFormat::Html
                 : at == 2 ? brimlow::ClassReportFormat::Json
                           : brimlow::ClassReportFormat::Pdf;
        path += at == 1   ? QStringLiteral(".html")
                : at == 2 ? QStringLiteral(".json")
                          : QStringLiteral(".pdf");
    }
    QString error;
    // What is saved are the figures from the last update, which are the ones on screen.
    if (!brimlow::saveClassReport(figures_, path, format, &error))
        dialogs_->errorBox(this, tr("The class report could not be saved:\r\n%1").arg(error));
}

// Everything is rebuilt from files_: the list, the figures, which are read from disk again, the
// chart and the text. Rebuilding the list drops the selection, so Remove goes off.
void TClassReport::update()
{
    list_->clear();
    for (const QString& f : files_) {
        auto* item = new QListWidgetItem(QFileInfo(f).fileName(), list_);
        item->setToolTip(QDir::toNativeSeparators(f));
    }
    remove_->setEnabled(false);
    figures_ = brimlow::classFigures(files_, Pick(pick_->currentData().toInt()));
    // Save stays on whenever files are listed, even if none could be read; the saved report then
    // says so and lists the skipped files.
    save_->setEnabled(!files_.isEmpty());
    if (histogram_) {
        QList<int> counts(figures_.histogram.begin(), figures_.histogram.end());
        QStringList labels;
        // These labels repeat the bands that the report uses, 0–9 up to 90–100, and must stay in
        // step with them.
        for (int i = 0; i < 10; ++i)
            labels << (i == 9 ? QStringLiteral("90–100")
                              : QStringLiteral("%1–%2").arg(10 * i).arg(10 * i + 9));
        histogram_->setBins(counts, labels, tr("Scores (percentage right)"));
    }
    // With files listed, the page is shown with no picture URL, because the chart widget shows the
    // histogram beside it.
    if (files_.isEmpty())
        text_->setPlainText(
            tr("Add the result files your learners sent: each learner exports them from the "
               "history window (\"Export results...\") or with brimlow --history --json --pool "
               "FILE."));
    else
        text_->setHtml(brimlow::classReportHtml(figures_, {}));
}
