// SPDX-License-Identifier: MIT
#include "history/duewindow.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QPalette>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

#include "widgets/accessibility.h"
#include "widgets/dialogs.h"

namespace {

// The forecast's length in days; selectionChanged pads the forecast to it, and its 7-day sum needs
// at least 8 entries, today plus seven.
constexpr int ForecastDays = 30;

// A negative recall means there is none to show and gives an empty text; otherwise 0.876 rounds to
// 88 and reads as 88%, in the locale's digits.
QString recallText(double recall)
{
    return recall < 0 ? QString() : TDue::tr("%1%").arg(QLocale().toString(std::round(100 * recall), 'f', 0));
}

} // namespace

// The pools with scheduled questions, one per row; each row also reads as one sentence.
class DueModel : public QAbstractTableModel {
public:
    // ColumnCount follows the last real column, so it equals the number of columns, six.
    enum Column { Title, File, DueNow, Next7, New, Recall, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // The rows are taken by value and moved in inside a model reset, so attached views drop their
    // indexes and read every row again.
    void setRows(std::vector<DueSummary> rows)
    {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    // Null for any row outside the list, including the -1 of an invalid index, so callers test the
    // pointer and not the index.
    const DueSummary* row(int r) const
    {
        return r >= 0 && r < int(rows_.size()) ? &rows_[std::size_t(r)] : nullptr;
    }
    // A linear search by pool path; -1 when the pool is not listed.
    int rowOf(const QString& poolPath) const
    {
        for (std::size_t r = 0; r < rows_.size(); ++r)
            if (rows_[r].poolPath == poolPath)
                return int(r);
        return -1;
    }

    // A flat table: only the invisible root has rows and columns.
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : ColumnCount;
    }

    // Only the horizontal header has text, and tooltips exist just for the four count and recall
    // columns.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal)
            return {};
        if (role == Qt::ToolTipRole) {
            switch (section) {
            case DueNow:
                return TDue::tr("Questions due today or earlier");
            case Next7:
                return TDue::tr("Questions falling due in the 7 days after today");
            case New:
                return TDue::tr("Questions of the pool file never answered yet");
            case Recall:
                return TDue::tr("The mean predicted chance of recalling an answered question now");
            default:
                return {};
            }
        }
        if (role != Qt::DisplayRole)
            return {};
        switch (section) {
        case Title:
            return TDue::tr("Pool");
        case File:
            return TDue::tr("File");
        case DueNow:
            return TDue::tr("Due now");
        case Next7:
            return TDue::tr("Next 7 days");
        case New:
            return TDue::tr("New");
        case Recall:
            return TDue::tr("Recall now");
        default:
            return {};
        }
    }

    // One source of cell text for the display, the tooltip and the accessible text; for a missing
    // file the path gets a note and the New cell stays blank.
    static QString text(const DueSummary& d, int column)
    {
        switch (column) {
        case Title:
            return d.poolTitle;
        case File: {
            const QString name = QDir::toNativeSeparators(d.poolPath);
            return d.fileMissing ? TDue::tr("%1 (file not found)").arg(name) : name;
        }
        case DueNow:
            return QString::number(d.dueNow);
        case Next7:
            return QString::number(d.dueNext7);
        case New:
            return d.fileMissing ? QString() : QString::number(d.newCount);
        case Recall:
            return recallText(d.meanRecall);
        default:
            return {};
        }
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // An invalid index has row -1, for which row() gives null, so the order of these two tests
        // is harmless.
        const DueSummary* d = row(index.row());
        if (!index.isValid() || !d)
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return text(*d, index.column());
        case Qt::ToolTipRole:
            // The title and file cells both show the full native path as their tooltip, so a
            // cut-off path can still be read.
            return index.column() == File || index.column() == Title ? text(*d, File) : QVariant();
        case Qt::TextAlignmentRole:
            // Columns from DueNow onward hold numbers and are right aligned.
            return index.column() >= DueNow ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
        case Qt::ForegroundRole:
            // A pool that cannot be practised any more reads as faded.
            return d->fileMissing ? QVariant(QPalette().brush(QPalette::Disabled, QPalette::Text))
                                  : QVariant();
        // The title cell speaks the whole row as one sentence, for example Maths: 3 due now, 5 in
        // the next 7 days, 2 new, predicted recall 80%; any other cell gives its header and its
        // text, such as Due now: 3.
        case Qt::AccessibleTextRole:
            if (index.column() == Title) {
                const QString recall = d->meanRecall < 0
                                           ? QString()
                                           : TDue::tr(", predicted recall %1").arg(recallText(d->meanRecall));
                if (d->fileMissing)
                    return TDue::tr("%1: the file is not found; %2 due now%3")
                        .arg(d->poolTitle, QString::number(d->dueNow), recall);
                return TDue::tr("%1: %2 due now, %3 in the next 7 days, %4 new%5")
                    .arg(d->poolTitle, QString::number(d->dueNow), QString::number(d->dueNext7),
                         QString::number(d->newCount), recall);
            }
            return headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString() +
                   QStringLiteral(": ") + text(*d, index.column());
        default:
            return {};
        }
    }

private:
    std::vector<DueSummary> rows_;
};

// Qt::Window makes this a top-level window of its own even with a parent; the clock defaults to
// the system time in UTC milliseconds until setClock replaces it.
TDue::TDue(HistoryDb* db, Dialogs* dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), db_(db), dialogs_(dialogs),
      now_([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    setObjectName(QStringLiteral("due"));
    setWindowTitle(tr("Due questions"));
    setAccessibleName(tr("Due questions"));
    setAccessibleDescription(tr("The questions of each pool that are due for practice"));

    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("dueProblem"));
    // Plain text, so a message or path holding markup characters shows literally.
    problem_->setTextFormat(Qt::PlainText);
    problem_->setWordWrap(true);
    problem_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    problem_->hide();

    model_ = new DueModel(this);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("dueTable"));
    table_->setModel(model_);
    table_->setAccessibleName(tr("Pools with scheduled questions"));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setAlternatingRowColors(true);
    table_->setWordWrap(false);
    table_->setTabKeyNavigation(false);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows get a fixed height of one line of text plus 8 pixels.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 8);
    table_->horizontalHeader()->setHighlightSections(false);
    // The file column takes whatever width is left.
    table_->horizontalHeader()->setSectionResizeMode(DueModel::File, QHeaderView::Stretch);

    QString chartError;
    // makeDueChart gives nothing when the chart cannot be made and puts the reason in chartError,
    // which a centred label then shows in the chart's place; chart_ is therefore tested before
    // each use.
    chart_ = brimlow::makeDueChart(this, tr("Questions due"), chartError);
    if (chart_) {
        chartView_ = chart_->widget();
    } else {
        auto* missing = new QLabel(chartError, this);
        missing->setAlignment(Qt::AlignCenter);
        missing->setWordWrap(true);
        chartView_ = missing;
    }
    chartView_->setObjectName(QStringLiteral("dueForecast"));
    chartView_->setMinimumHeight(200);
    chartView_->setAccessibleName(forecastTitle());

    practise_ = new QPushButton(tr("&Practise due questions"), this);
    practise_->setObjectName(QStringLiteral("practiseDue"));
    practise_->setToolTip(tr("Start a practice of the selected pool's due questions, the least likely "
                             "recalled first"));
    settingsButton_ = new QPushButton(tr("&Settings..."), this);
    settingsButton_->setObjectName(QStringLiteral("dueSettingsButton"));
    settingsButton_->setToolTip(tr("The desired retention and the number of questions per practice"));
    auto* close = new QPushButton(tr("&Close"), this);
    close->setObjectName(QStringLiteral("dueClose"));

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(table_);
    split->addWidget(chartView_);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    split->setChildrenCollapsible(false);
    split->setSizes({200, 320});

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(practise_);
    buttons->addWidget(settingsButton_);
    buttons->addStretch(1);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(problem_);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);

    connect(practise_, &QPushButton::clicked, this, [this] {
        // Without a current row the pool is empty and no practice is asked for.
        const QString pool = currentPool();
        if (!pool.isEmpty())
            emit practiseRequested(pool);
    });
    connect(settingsButton_, &QPushButton::clicked, this, &TDue::settingsClick);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TDue::selectionChanged);
    // Activating a row works as the practice button, but only while that button is enabled.
    connect(table_, &QTableView::activated, this, [this] {
        if (practise_->isEnabled())
            practise_->click();
    });
    auto* escape = new QShortcut(QKeySequence::Cancel, this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    // Kept current while shown (an evaluation changes the states); otherwise read when next shown.
    connect(db_, &HistoryDb::changed, this, [this] {
        if (isVisible())
            refresh();
        else
            stale_ = true;
    });
    exposeAsWindow(this, table_);
    pressFromEventLoop(practise_);
    pressFromEventLoop(settingsButton_);

    resize(900, 600);
}

TDue::~TDue() = default;

QString TDue::forecastTitle()
{
    return tr("Questions due in the next 30 days");
}

void TDue::showDue()
{
    // A hidden window is always read afresh, while a shown one is read only if a change came in
    // meanwhile; refresh clears stale_, so the showEvent that show() sends reads nothing a second
    // time.
    if (stale_ || !isVisible())
        refresh();
    show();
    raise();
    activateWindow();
    table_->setFocus(Qt::ActiveWindowFocusReason);
}

// Catches showing by any path other than showDue, such as a plain show().
void TDue::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (stale_)
        refresh();
}

void TDue::refresh()
{
    // Cleared first, so that a change arriving during the read marks the window stale again.
    stale_ = false;
    // The selection is kept by pool path, because the rows are replaced and the pool's row number
    // may change.
    const QString kept = currentPool();
    QString error;
    // An error of this read goes into error; when there is none, the database's standing problem
    // is shown instead.
    std::vector<DueSummary> rows = db_->dueSummaries(now_(), &error);
    const bool hadRows = model_->rowCount() > 0;
    model_->setRows(std::move(rows));
    // Columns are fitted to their contents only when the table goes from empty to filled, so later
    // refreshes keep the widths the learner set.
    if (!hadRows && model_->rowCount() > 0)
        table_->resizeColumnsToContents();
    table_->horizontalHeader()->setSectionResizeMode(DueModel::File, QHeaderView::Stretch);
    // A pool no longer listed gives -1 from rowOf and falls back to the first row.
    const int row = std::max(0, model_->rowOf(kept));
    if (model_->rowCount() > 0) {
        // The forecast is read once, below.
        const QScopedValueRollback quiet(refreshing_, true);
        table_->setCurrentIndex(model_->index(row, 0));
    }

    // An empty list must say whether nothing is scheduled or the history cannot be read.
    QString problem = error.isEmpty() ? db_->problem() : error;
    // A filled list gets a note only when there is an error or a problem.
    if (problem.isEmpty() && model_->rowCount() == 0)
        problem = tr("No pool has scheduled questions yet. Every evaluated test schedules its questions.");
    problem_->setText(problem);
    problem_->setVisible(!problem.isEmpty());
    // Called directly because an empty list sends no current-row signal, and the one during
    // setCurrentIndex was silenced.
    selectionChanged();
}

QString TDue::currentPool() const
{
    // An invalid current index has row -1, which row() turns into null.
    const DueSummary* d = model_->row(table_->currentIndex().row());
    return d ? d->poolPath : QString();
}

void TDue::selectionChanged()
{
    if (refreshing_)
        return;
    const DueSummary* d = model_->row(table_->currentIndex().row());
    // Practice needs a pool whose file exists and that has something due or new; for example, 0
    // due and 4 new still enables the button.
    practise_->setEnabled(d && !d->fileMissing && d->dueNow + d->newCount > 0);

    // The forecast follows the selected pool; with none, that of every pool.
    const QString pool = d ? d->poolPath : QString();
    // An empty pool path asks for the forecast of all pools together.
    std::vector<int> forecast = db_->dueForecast(pool, now_(), ForecastDays);
    // Padded or cut to exactly 30 entries, so counts[0] through counts[7] exist even when the
    // database returns fewer.
    forecast.resize(ForecastDays, 0);
    QList<int> counts(forecast.begin(), forecast.end());
    const QString title =
        d ? tr("Questions of %1 due in the next 30 days").arg(d->poolTitle) : forecastTitle();
    if (chart_)
        chart_->setCounts(counts, title, tr("Days from today"));
    // The month sums all 30 days including today, while the week sums days 1 to 7 only; with 4 due
    // today, 1 on each of days 1 to 7 and none after, the text reads 4 today, 7 in the next 7
    // days, 11 in all.
    int month = 0;
    for (int c : counts)
        month += c;
    int week = 0;
    for (int i = 1; i <= 7; ++i)
        week += counts[i];
    // Screen readers get the chart's figures as text, even when only the label is shown in its
    // place.
    chartView_->setAccessibleDescription(
        tr("%1: %2 today, %3 in the next 7 days, %4 in all")
            .arg(title, QString::number(counts[0]), QString::number(week), QString::number(month)));
}

void TDue::settingsClick()
{
    // The dialog starts from the current settings; anything but acceptance leaves everything as it
    // was.
    TDueSettings dialog(settings_, this);
    if (dialogs_->exec(dialog) != QDialog::Accepted)
        return;
    const DuePracticeSettings chosen = dialog.values();
    // Retention is compared with a tolerance because it comes back as a percentage divided by 100;
    // 90/100 may differ from a stored 0.9 in its last bits.
    const bool retentionChanged = std::abs(chosen.retention - settings_.retention) > 1e-9;
    // With nothing changed, no signal is sent.
    if (!retentionChanged && chosen.questionsPerPractice == settings_.questionsPerPractice)
        return;
    settings_ = chosen;
    // Only a new retention goes to the database and needs a fresh read, since it schedules every
    // question again; a new question count is only reported through the signal.
    if (retentionChanged) {
        db_->setDesiredRetention(chosen.retention);
        refresh();
    }
    emit settingsChanged(chosen);
}
