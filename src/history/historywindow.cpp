// SPDX-License-Identifier: MIT
#include "history/historywindow.h"

#include <QAbstractTableModel>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>
#include <iterator>

#include "files/savefile.h"
#include "history/classreportwindow.h"
#include "history/historyprint.h"
#include "history/progresschart.h"
#include "testrun/certaintytext.h"
#include "widgets/accessibility.h"
#include "widgets/dialogs.h"

using brimlow::PoolKind;

namespace {

QString dateTimeText(qint64 ms)
{
    return QLocale().toString(QDateTime::fromMSecsSinceEpoch(ms), QLocale::ShortFormat);
}

// One decimal in the user's locale: 87.5 might show as "87.5%" or "87,5 %", depending on the
// locale and the translation.
QString percentText(double percent)
{
    return THistory::tr("%1%").arg(QLocale().toString(percent, 'f', 1));
}

// A zero or negative span gives an empty cell rather than "0:00". For example, 3 725 000 ms is
// 3725 s and shows as "1:02:05"; 95 000 ms shows as "1:35".
QString durationText(qint64 ms)
{
    if (ms <= 0)
        return {};
    const qint64 s = ms / 1000;
    if (s >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(s / 3600)
            .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(s % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString optionsText(const AttemptRow& r)
{
    QStringList parts;
    // A whole-pool attempt adds no kind label; the time limit, or "no limit", always appears.
    if (r.kind == PoolKind::Retake)
        parts << THistory::tr("retake");
    else if (r.kind == PoolKind::Practice)
        parts << THistory::tr("practice");
    else if (r.kind == PoolKind::DuePractice)
        parts << THistory::tr("due practice");
    parts << (r.limitMinutes > 0 ? THistory::tr("%n min", nullptr, r.limitMinutes)
                                 : THistory::tr("no limit"));
    if (r.testingMode)
        parts << THistory::tr("testing mode");
    if (r.randomOrder)
        parts << THistory::tr("random order");
    if (r.showInterim)
        parts << THistory::tr("interim result");
    return parts.join(QStringLiteral(", "));
}

} // namespace

// The attempts, newest first, read a page at a time as the list is scrolled: a long history opens
// as fast as a short one. Each line also reads as one sentence to a screen reader.
class AttemptsModel : public QAbstractTableModel {
public:
    // The enumerators are the column indices, and ColumnCount, being last, is their number.
    // Questions to TimeTaken must stay next to each other, because data() right-aligns that range.
    enum Column { When, Pool, Questions, Right, Percentage, TimeTaken, Options, ColumnCount };
    static constexpr int PageSize = 200;

    AttemptsModel(HistoryDb* db, QObject* parent) : QAbstractTableModel(parent), db_(db) {}

    // Reads the first page of the attempts of `poolPath` (every pool when empty).
    void load(const QString& poolPath)
    {
        // A reset rather than row inserts, because the pool and every row may change.
        beginResetModel();
        poolPath_ = poolPath;
        rows_ = db_->attempts(poolPath_, PageSize, 0);
        // A first page shorter than PageSize means there is nothing more: 150 rows leave the list
        // complete, while exactly 200 leave it open, and one more fetch then comes back empty.
        complete_ = rows_.size() < std::size_t(PageSize);
        endResetModel();
    }

    // Views call this as the list is scrolled towards its end; fetchMore then reads the next page.
    bool canFetchMore(const QModelIndex& parent) const override { return !parent.isValid() && !complete_; }
    void fetchMore(const QModelIndex& parent) override
    {
        if (parent.isValid() || complete_)
            return;
        // The offset is the number of rows already held, so pages follow one another in the same
        // newest-first order.
        std::vector<AttemptRow> more = db_->attempts(poolPath_, PageSize, int(rows_.size()));
        // complete_ is set before the early return, so an empty page also stops further fetching.
        complete_ = more.size() < std::size_t(PageSize);
        if (more.empty())
            return;
        beginInsertRows({}, int(rows_.size()), int(rows_.size() + more.size()) - 1);
        std::move(more.begin(), more.end(), std::back_inserter(rows_));
        endInsertRows();
    }

    // A flat table: only the invisible root has rows, and rows have no children.
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : ColumnCount;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        switch (section) {
        case When:
            return THistory::tr("Date and time");
        case Pool:
            return THistory::tr("Pool");
        case Questions:
            return THistory::tr("Questions");
        case Right:
            return THistory::tr("Right");
        case Percentage:
            return THistory::tr("Percentage");
        case TimeTaken:
            return THistory::tr("Time taken");
        case Options:
            return THistory::tr("Options");
        default:
            return {};
        }
    }

    // Display and accessible text share this, so a screen reader hears the same words that are
    // shown.
    QString text(const AttemptRow& r, int column) const
    {
        switch (column) {
        case When:
            return dateTimeText(r.evaluatedAtMs);
        case Pool:
            return r.poolTitle;
        case Questions:
            return QString::number(r.questionCount);
        case Right:
            return QString::number(r.right);
        case Percentage:
            return percentText(r.percent);
        case TimeTaken:
            return durationText(r.evaluatedAtMs - r.startedAtMs);
        case Options:
            return optionsText(r);
        default:
            return {};
        }
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= int(rows_.size()))
            return {};
        const AttemptRow& r = rows_[std::size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole:
            return text(r, index.column());
        // The Pool column's tooltip gives the full file path in native separators; the Options
        // column repeats its text.
        case Qt::ToolTipRole:
            if (index.column() == Pool)
                return QDir::toNativeSeparators(r.poolPath);
            return index.column() == Options ? optionsText(r) : QVariant();
        case Qt::TextAlignmentRole:
            return index.column() >= Questions && index.column() <= TimeTaken
                       ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                       : QVariant();
        // The first cell reads the whole attempt as one sentence; every other cell reads as
        // "header: value".
        case Qt::AccessibleTextRole:
            if (index.column() == When)
                return THistory::tr("%1, %2: %3 of %4 right, %5")
                    .arg(text(r, When), r.poolTitle, QString::number(r.right),
                         QString::number(r.questionCount), percentText(r.percent));
            return headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString() +
                   QStringLiteral(": ") + text(r, index.column());
        default:
            return {};
        }
    }

private:
    // Not owned here; the window that creates the model passes its HistoryDb in.
    HistoryDb* db_;
    QString poolPath_;
    std::vector<AttemptRow> rows_;
    // This starts as true, so nothing is fetched before the first load().
    bool complete_ = true;
};

// The pool's questions by miss rate. "No." is the question's number in the pool as it is now.
class HardestModel : public QAbstractTableModel {
public:
    enum Column { Number, Question, Asked, Missed, Rate, LastMiss, Recall, NextDue, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<QuestionStats> rows, const QList<QuestionIdentity>& identities)
    {
        beginResetModel();
        rows_ = std::move(rows);
        numbers_.clear();
        // Going from the last position to the first means that, when two questions of the pool
        // share an identity, the lowest number is written last and wins: an identity at positions
        // 3 and 7 shows as 3.
        for (int i = identities.size() - 1; i >= 0; --i)
            numbers_[identities[i]] = i + 1;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : ColumnCount;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        switch (section) {
        case Number:
            return THistory::tr("No.");
        case Question:
            return THistory::tr("Question");
        case Asked:
            return THistory::tr("Asked");
        case Missed:
            return THistory::tr("Wrong");
        case Rate:
            return THistory::tr("Miss rate");
        case LastMiss:
            return THistory::tr("Last miss");
        case Recall:
            return THistory::tr("Recall now");
        case NextDue:
            return THistory::tr("Next due");
        default:
            return {};
        }
    }

    QString text(const QuestionStats& q, int column) const
    {
        switch (column) {
        case Number: {
            // QHash::value gives 0 for an identity that is no longer in the pool; such rows show
            // an en dash instead of a number.
            const int n = numbers_.value(q.identity);
            return n > 0 ? QString::number(n) : QStringLiteral("\u2013");
        }
        case Question:
            return q.firstLine;
        case Asked:
            return QString::number(q.asked);
        case Missed:
            return QString::number(q.missed);
        case Rate:
            return percentText(100.0 * q.missRate());
        case LastMiss:
            // A lastMissMs of 0 means never missed, and the cell is left empty; otherwise only the
            // date of the last miss is shown.
            return q.lastMissMs > 0 ? QLocale().toString(QDateTime::fromMSecsSinceEpoch(q.lastMissMs).date(),
                                                         QLocale::ShortFormat)
                                    : QString();
        case Recall:
            // A negative recall means that the question has no memory state, so both the recall
            // and the next due cells stay empty.
            return q.recall < 0 ? QString() : percentText(100.0 * q.recall);
        case NextDue:
            return q.recall < 0 ? QString() : QLocale().toString(dueDate(q.dueDay), QLocale::ShortFormat);
        default:
            return {};
        }
    }

    // A learner's day runs from 04:00 to 04:00 local time; day 0 began on 1 January 1970.
    static QDate dueDate(qint64 dueDay) { return QDate(1970, 1, 1).addDays(dueDay); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= int(rows_.size()))
            return {};
        const QuestionStats& q = rows_[std::size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole:
            return text(q, index.column());
        case Qt::ToolTipRole:
            return index.column() == Question ? q.text : QVariant();
        case Qt::TextAlignmentRole:
            // Every column except the question text holds a number or a date and is right-aligned.
            return index.column() != Question ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
        case Qt::AccessibleTextRole:
            // The number cell carries the row's sentence, naming a question that is gone in place
            // of a number.
            if (index.column() == Number) {
                const int n = numbers_.value(q.identity);
                const QString head = n > 0 ? THistory::tr("Question %1").arg(n)
                                           : THistory::tr("A question no longer in the pool");
                return THistory::tr("%1, wrong %2 of %3 times: %4")
                    .arg(head, QString::number(q.missed), QString::number(q.asked), q.firstLine);
            }
            return headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString() +
                   QStringLiteral(": ") + text(q, index.column());
        default:
            return {};
        }
    }

private:
    std::vector<QuestionStats> rows_;
    // Maps identity to the 1-based number in the pool on show; see setRows.
    QHash<QuestionIdentity, int> numbers_;
};

namespace {

// A plain QWidget reads as a client area; screen readers should meet a window of its own.
QAccessibleInterface* historyAccessibleFactory(const QString& className, QObject* object)
{
    // Only THistory widgets get the Window role; returning nullptr leaves every other class to
    // Qt's remaining factories.
    if (className == QLatin1String(THistory::staticMetaObject.className()) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

QTableView* makeTable(QWidget* parent, const QString& name, QAbstractItemModel* model)
{
    auto* t = new QTableView(parent);
    t->setObjectName(name);
    t->setModel(model);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setAlternatingRowColors(true);
    t->setWordWrap(false);
    // Tab leaves the table instead of moving from cell to cell, so the buttons stay reachable by
    // keyboard.
    t->setTabKeyNavigation(false);
    t->verticalHeader()->hide();
    // Rows are one line each; measuring a few is enough with thousands of attempts.
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed row height is the font height plus 8 pixels, so rows need not be measured one by one.
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 8);
    // resizeColumnsToContents measures about 40 rows rather than every loaded row.
    t->horizontalHeader()->setResizeContentsPrecision(40);
    t->horizontalHeader()->setHighlightSections(false);
    return t;
}

} // namespace

// Qt::Window makes this a top-level window of its own, even though it has a parent.
THistory::THistory(HistoryDb* db, Dialogs* dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), db_(db), dialogs_(dialogs)
{
    // The function-local static installs the accessibility factory once per process, however many
    // windows are built.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(historyAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setObjectName(QStringLiteral("history"));
    setWindowTitle(tr("History"));
    setAccessibleName(tr("History"));
    setAccessibleDescription(
        tr("Your recorded attempts, their percentage over time and your hardest questions"));

    poolLabel_ = new QLabel(this);
    poolLabel_->setObjectName(QStringLiteral("historyPool"));
    poolLabel_->setTextFormat(Qt::PlainText);
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("historyProblem"));
    problem_->setTextFormat(Qt::PlainText);
    problem_->setWordWrap(true);
    problem_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The problem label stays hidden until refresh() finds a problem to show.
    problem_->hide();
    allPools_ = new QCheckBox(tr("&All pools"), this);
    allPools_->setObjectName(QStringLiteral("historyAllPools"));
    allPools_->setToolTip(tr("List the attempts of every pool, not only of the pool on show"));

    attemptsModel_ = new AttemptsModel(db_, this);
    table_ = makeTable(this, QStringLiteral("historyTable"), attemptsModel_);
    table_->setAccessibleName(tr("Attempts"));
    table_->horizontalHeader()->setStretchLastSection(true);
    hardestModel_ = new HardestModel(this);
    hardest_ = makeTable(this, QStringLiteral("hardestTable"), hardestModel_);
    hardest_->setAccessibleName(tr("Hardest questions"));
    hardest_->horizontalHeader()->setStretchLastSection(false);

    QString chartError;
    // The two series names follow fillChart's split: whole-pool attempts, and every other kind.
    // When the chart cannot be made, a label with the reason takes its place, so chartView_ is
    // never null for the code below.
    chart_ = brimlow::makeProgressChart(this, {tr("Whole pool"), tr("Retake or practice")}, chartError);
    if (chart_) {
        chartView_ = chart_->widget();
    } else {
        auto* missing = new QLabel(chartError, this);
        missing->setAlignment(Qt::AlignCenter);
        missing->setWordWrap(true);
        chartView_ = missing;
    }
    chartView_->setObjectName(QStringLiteral("historyChart"));
    chartView_->setMinimumHeight(220);
    chartView_->setAccessibleName(tr("Percentage over time"));

    calibration_ = brimlow::makeCalibrationChart(this,
                                                 {{CertaintyTexts::levelName(brimlow::Certainty::NotSure),
                                                   CertaintyTexts::levelName(brimlow::Certainty::FairlySure),
                                                   CertaintyTexts::levelName(brimlow::Certainty::Sure)},
                                                  tr("All shown attempts"),
                                                  tr("One attempt"),
                                                  tr("Pays best")},
                                                 chartError);
    if (calibration_)
        calibrationView_ = calibration_->widget();
    else
        calibrationView_ = new QLabel(chartError, this);
    calibrationView_->setObjectName(QStringLiteral("calibrationChart"));
    calibrationView_->setAccessibleName(tr("Accuracy at each certainty"));
    // Hidden until fillCalibration finds an attempt that asked for certainty.
    calibrationView_->hide();

    practise_ = new QPushButton(tr("&Practise weakest..."), this);
    practise_->setObjectName(QStringLiteral("practiseWeakest"));
    practise_->setToolTip(tr("Start a test of the questions you miss most often"));
    export_ = new QPushButton(tr("&Export CSV..."), this);
    export_->setObjectName(QStringLiteral("exportCsv"));
    exportResults_ = new QPushButton(tr("Export &results..."), this);
    exportResults_->setObjectName(QStringLiteral("exportResults"));
    exportResults_->setToolTip(tr("Save your tests with your answers as a file to send to your teacher"));
    pressFromEventLoop(exportResults_);
    auto* classReport = new QPushButton(tr("Cla&ss report..."), this);
    classReport->setObjectName(QStringLiteral("openClassReport"));
    classReport->setToolTip(tr("For teachers: the figures of the result files a class sent"));
    forgetPool_ = new QPushButton(tr("&Forget this pool..."), this);
    forgetPool_->setObjectName(QStringLiteral("forgetPool"));
    forgetAll_ = new QPushButton(tr("Forget a&ll..."), this);
    forgetAll_->setObjectName(QStringLiteral("forgetAll"));
    auto* close = new QPushButton(tr("&Close"), this);
    close->setObjectName(QStringLiteral("historyClose"));

    auto* top = new QHBoxLayout;
    top->addWidget(poolLabel_, 1);
    top->addWidget(allPools_);

    auto* attemptsBox = new QGroupBox(tr("Attempts"), this);
    auto* attemptsLayout = new QVBoxLayout(attemptsBox);
    attemptsLayout->addWidget(table_);
    auto* hardestBox = new QGroupBox(tr("Hardest questions"), this);
    auto* hardestLayout = new QVBoxLayout(hardestBox);
    hardestLayout->addWidget(hardest_);
    auto* lower = new QSplitter(Qt::Horizontal, this);
    lower->addWidget(attemptsBox);
    lower->addWidget(hardestBox);
    lower->setStretchFactor(0, 1);
    lower->setStretchFactor(1, 1);
    // These are the starting widths of the two lists; the stretch factors share any extra space
    // equally.
    lower->setSizes({620, 500});
    lower->setChildrenCollapsible(false);
    auto* split = new QSplitter(Qt::Vertical, this);
    auto* charts = new QSplitter(Qt::Horizontal, this);
    charts->addWidget(chartView_);
    charts->addWidget(calibrationView_);
    charts->setChildrenCollapsible(false);
    split->addWidget(charts);
    split->addWidget(lower);
    split->setStretchFactor(0, 2);
    // The vertical splitter gives the charts two parts of the height and the lists three.
    split->setStretchFactor(1, 3);
    split->setChildrenCollapsible(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(practise_);
    buttons->addWidget(export_);
    buttons->addWidget(exportResults_);
    buttons->addWidget(classReport);
    buttons->addWidget(forgetPool_);
    buttons->addWidget(forgetAll_);
    buttons->addStretch(1);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(problem_);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);

    connect(allPools_, &QCheckBox::toggled, this, &THistory::refresh);
    connect(practise_, &QPushButton::clicked, this, &THistory::practiseWeakestClick);
    connect(export_, &QPushButton::clicked, this, &THistory::exportCsvClick);
    connect(exportResults_, &QPushButton::clicked, this, &THistory::exportResultsClick);
    // The class report window is made at the first click and reused afterwards, so it keeps its
    // state between openings.
    connect(classReport, &QPushButton::clicked, this, [this] {
        TClassReport* w = this->classReport();
        w->show();
        w->raise();
        w->activateWindow();
    });
    connect(forgetPool_, &QPushButton::clicked, this, &THistory::forgetPoolClick);
    connect(forgetAll_, &QPushButton::clicked, this, &THistory::forgetAllClick);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* escape = new QShortcut(QKeySequence::Cancel, this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    // Kept current while shown; otherwise read again when next shown.
    connect(db_, &HistoryDb::changed, this, [this] {
        if (isVisible())
            refresh();
        else
            stale_ = true;
    });

    // The window is still hidden here, so this only marks it stale; nothing is read from the
    // history during construction.
    setPool({}, {}, {});
    resize(1140, 720);
}

void THistory::setPool(const QString& path, const QString& title, const QList<QuestionIdentity>& identities)
{
    // Normalized so it equals the form stored with each attempt; an empty path stays empty and
    // means that no pool is open.
    poolPath_ = HistoryDb::normalPoolPath(path);
    poolTitle_ = title;
    // These identities number the hardest questions and are the choice for practising weakest, so
    // they must be those of the pool as it is loaded now.
    identities_ = identities;
    poolLabel_->setText(poolPath_.isEmpty() ? tr("No pool is open: the attempts of every pool are listed.")
                                            : tr("Pool: %1").arg(title.isEmpty() ? poolPath_ : title));
    // Tooltips guess rich text: a folder named like markup must show as its name and load nothing.
    const QString shownPath = QDir::toNativeSeparators(poolPath_);
    // With white-space:pre a long path stays on one line in the tooltip.
    poolLabel_->setToolTip(
        shownPath.isEmpty()
            ? QString()
            : QStringLiteral("<p style='white-space:pre'>%1</p>").arg(shownPath.toHtmlEscaped()));
    // "All pools" only matters while a pool is open; with none, every pool is listed anyway.
    allPools_->setEnabled(!poolPath_.isEmpty());
    if (isVisible())
        refresh();
    else
        stale_ = true;
}

void THistory::showHistory()
{
    // A hidden window is always read again, even when it is not stale; refresh clears stale_, so
    // the showEvent that follows does not read it a second time.
    if (stale_ || !isVisible())
        refresh();
    show();
    raise();
    activateWindow();
    table_->setFocus(Qt::ActiveWindowFocusReason);
}

// This covers shows that do not go through showHistory, such as a plain show() call.
void THistory::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (stale_)
        refresh();
}

void THistory::refresh()
{
    stale_ = false;
    const bool everyPool = poolPath_.isEmpty() || allPools_->isChecked();
    // Captured before the load: columns are sized to their contents only when the list goes from
    // empty to filled, so widths the user set survive later refreshes.
    const bool hadRows = attemptsModel_->rowCount() > 0;
    attemptsModel_->load(everyPool ? QString() : poolPath_);
    // One pool's list needs no pool column.
    table_->setColumnHidden(AttemptsModel::Pool, !everyPool);
    // The chart follows the pool on show, whatever the list shows.
    fillChart(poolPath_.isEmpty() ? std::vector<ProgressPoint>() : db_->progress(poolPath_));
    fillCalibration();
    hardestModel_->setRows(poolPath_.isEmpty() ? std::vector<QuestionStats>() : db_->hardest(poolPath_),
                           identities_);
    if (!hadRows && attemptsModel_->rowCount() > 0) {
        table_->resizeColumnsToContents();
        hardest_->resizeColumnsToContents();
    }
    // Applied on every refresh, so the question text always takes the space that is left.
    hardest_->horizontalHeader()->setSectionResizeMode(HardestModel::Question, QHeaderView::Stretch);
    // A current row is set when there is none, so keyboard focus lands on a row rather than
    // nowhere.
    if (attemptsModel_->rowCount() > 0 && !table_->currentIndex().isValid())
        table_->setCurrentIndex(attemptsModel_->index(0, 0));
    updateButtons();
    // An empty or short list must not pass for the whole history.
    const QString problem = db_->problem();
    problem_->setText(problem);
    problem_->setVisible(!problem.isEmpty());
}

void THistory::fillChart(const std::vector<ProgressPoint>& progress)
{
    QList<QPointF> points;
    QList<QPointF> smaller;
    points.reserve(qsizetype(progress.size()));
    for (const ProgressPoint& p : progress)
        (p.kind == PoolKind::Whole ? points : smaller).append(QPointF(double(p.evaluatedAtMs), p.percent));
    QString title;
    if (poolPath_.isEmpty())
        title = tr("Open a pool to see its progress");
    else if (progress.empty())
        title = tr("No attempts of this pool yet");
    else
        title = tr("Percentage over time");

    // With no attempts, the axis shows the last seven days up to now.
    qint64 first = QDateTime::currentMSecsSinceEpoch() - 7 * 24 * 3600 * 1000LL;
    qint64 last = QDateTime::currentMSecsSinceEpoch();
    if (!progress.empty()) {
        // Progress comes oldest first, so its front and back are the first and last attempts.
        first = progress.front().evaluatedAtMs;
        last = progress.back().evaluatedAtMs;
    }
    // Some room on both sides so the first and last points are not on the frame; at least a day.
    const qint64 span = std::max<qint64>(last - first, 24 * 3600 * 1000LL);
    const qint64 pad = span / 20 + (last == first ? 12 * 3600 * 1000LL : 0);
    // Under three days of attempts, the labels show times as well as dates; an empty chart uses
    // dates only.
    const bool shortSpan = last - first < 3 * 24 * 3600 * 1000LL && !progress.empty();
    if (chart_)
        chart_->setPoints(points, smaller, title, first - pad, last + pad,
                          shortSpan ? QLocale().dateTimeFormat(QLocale::ShortFormat)
                                    : QLocale().dateFormat(QLocale::ShortFormat));

    if (progress.empty()) {
        chartView_->setAccessibleDescription(title);
    } else {
        chartView_->setAccessibleDescription(
            tr("%n attempt(s) from %1 to %2; the last one %3", nullptr, int(progress.size()))
                .arg(dateTimeText(first), dateTimeText(last), percentText(progress.back().percent)));
    }
}

void THistory::fillCalibration()
{
    constexpr int LastAttempts = 10;
    const std::vector<CalibrationRow> rows =
        poolPath_.isEmpty() ? std::vector<CalibrationRow>() : db_->calibration(poolPath_, LastAttempts);
    // The chart is shown only when at least one recent attempt asked for certainty.
    calibrationView_->setVisible(!rows.empty());
    if (rows.empty())
        return;
    QList<QList<double>> attempts;
    std::array<int, 3> answered{};
    std::array<int, 3> right{};
    for (const CalibrationRow& r : rows) {
        QList<double> shares;
        for (std::size_t i = 0; i < 3; ++i) {
            // The share of right answers at one level, in percent, or −1 when the attempt gave no
            // answer at that level; for example, 3 right out of 4 answered "sure" gives 75.
            shares << (r.answered[i] > 0 ? 100.0 * r.right[i] / r.answered[i] : -1);
            // Counts are added over all the attempts shown, so the overall shares weigh each
            // answer equally rather than each attempt.
            answered[i] += r.answered[i];
            right[i] += r.right[i];
        }
        attempts << shares;
    }
    QList<double> overall;
    QStringList said;
    for (std::size_t i = 0; i < 3; ++i) {
        overall << (answered[i] > 0 ? 100.0 * right[i] / answered[i] : -1);
        // Index i stands for the Certainty whose value is i + 1, so NotSure, FairlySure and Sure
        // must keep the values 1 to 3.
        said << CertaintyTexts::calibrationText(static_cast<brimlow::Certainty>(i + 1),
                                                {answered[i], right[i]});
    }
    const QString title = tr("Right at each certainty, last %n attempt(s)", nullptr, int(rows.size()));
    if (calibration_)
        calibration_->setAccuracy(attempts, overall, title);
    calibrationView_->setAccessibleDescription(title + QStringLiteral(": ") +
                                               said.join(QStringLiteral("; ")));
}

void THistory::updateButtons()
{
    const bool pool = !poolPath_.isEmpty();
    // canRecord may load the store. While nothing can be recorded, neither forget button is
    // enabled.
    const bool writable = db_->canRecord();
    // Practice needs an open pool and at least one question in the hardest list.
    practise_->setEnabled(pool && hardestModel_->rowCount() > 0);
    forgetPool_->setEnabled(pool && writable);
    forgetAll_->setEnabled(writable);
}

void THistory::practiseWeakestClick()
{
    if (poolPath_.isEmpty() || identities_.isEmpty())
        return;
    const int most = int(identities_.size());
    // std::min(10, most) keeps the proposed count within the pool, for example 6 for a
    // six-question pool, and the range passed runs from 1 to the pool size.
    const std::optional<int> n = dialogs_->askNumber(this, tr("Practise weakest"), tr("Number of questions:"),
                                                     std::min(10, most), 1, most);
    if (!n)
        return;
    const QList<int> numbers = db_->weakest(poolPath_, identities_, *n);
    // weakest leaves out questions that were never missed, so an empty result means there is
    // nothing to practise.
    if (numbers.isEmpty()) {
        dialogs_->informationBox(this, tr("No question of this pool has been answered wrongly yet."),
                                 tr("History"));
        return;
    }
    emit practiseRequested(numbers);
}

void THistory::exportCsvClick()
{
    const QStringList filters{tr("Attempts (*.csv)"), tr("Attempts and their questions, two files (*.csv)")};
    // The two-file choice is preselected.
    QString filter = filters.constLast();
    const QString start =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/history.csv");
    QString file = dialogs_->saveFileName(this, tr("Export CSV"), start, filters, &filter);
    if (file.isEmpty())
        return;
    if (!file.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        file += QStringLiteral(".csv");
    QString questions;
    if (filter == filters.constLast())
        questions = file.left(file.size() - 4) + QStringLiteral("-questions.csv");
    // The export covers the same attempts as the list: one pool, or every pool when none is open
    // or "All pools" is checked.
    const bool everyPool = poolPath_.isEmpty() || allPools_->isChecked();
    QString error;
    if (!db_->exportCsv(file, questions, everyPool ? QString() : poolPath_, &error))
        dialogs_->errorBox(this, tr("The history could not be exported:\r\n%1").arg(error));
}

void THistory::setLearnerNameStore(std::function<std::optional<QString>()> get,
                                   std::function<void(const QString&)> set)
{
    getLearner_ = std::move(get);
    setLearner_ = std::move(set);
}

TClassReport* THistory::classReport()
{
    if (!classReport_)
        classReport_ = new TClassReport(dialogs_, this);
    return classReport_;
}

void THistory::exportResultsClick()
{
    // A learner name that was never stored comes back as nullopt, and only then is the user asked.
    // A stored empty name counts as an answer, so the question is not asked again.
    std::optional<QString> learner = getLearner_ ? getLearner_() : std::nullopt;
    if (!learner) {
        learner = dialogs_->askText(this, tr("Your name"),
                                    tr("Your name, as your teacher should see it in the result file (it may "
                                       "be left empty; it is asked only once):"),
                                    QString());
        if (!learner)
            return;
        *learner = learner->trimmed();
        if (setLearner_)
            setLearner_(*learner);
    }
    const bool everyPool = poolPath_.isEmpty() || allPools_->isChecked();
    const QString base = everyPool ? QStringLiteral("results") : QFileInfo(poolPath_).completeBaseName();
    // The suggested name is, for example, physics.json for a pool file physics.txt, or
    // physics-NAME.json once a name is given.
    const QString start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + u'/' + base +
                          (learner->isEmpty() ? QString() : u'-' + *learner) + QStringLiteral(".json");
    QString file = dialogs_->saveFileName(this, tr("Export results"), start, {tr("Results (*.json)")});
    if (file.isEmpty())
        return;
    // Only a missing suffix gets ".json"; any other suffix the user typed is kept.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".json");
    QString error;
    // This is the same JSON that the command line prints; the file is saved only when the listing
    // was read without error, so a failed read never leaves an empty results file.
    const std::string json = historyListing(*db_, true, &error, everyPool ? QString() : poolPath_, *learner);
    if (error.isEmpty())
        brimlow::saveFileAtomically(file, QByteArray::fromStdString(json), &error);
    if (!error.isEmpty())
        dialogs_->errorBox(this, tr("The results could not be exported:\r\n%1").arg(error));
}

void THistory::forgetPoolClick()
{
    if (poolPath_.isEmpty())
        return;
    const QString name = poolTitle_.isEmpty() ? QDir::toNativeSeparators(poolPath_) : poolTitle_;
    // The lists are not refreshed here; a successful forget emits changed, which refreshes them.
    if (dialogs_->askYesNo(this,
                           tr("Forget every recorded attempt of \"%1\"? This cannot be undone.").arg(name)))
        db_->forgetPool(poolPath_);
}

void THistory::forgetAllClick()
{
    if (dialogs_->askYesNo(this, tr("Forget every recorded attempt of every pool? This cannot be undone.")))
        db_->forgetAll();
}

void showHistoryNotice(Dialogs& dialogs, QWidget* parent, const HistoryNotice& notice)
{
    const QString caption = THistory::tr("History");
    // CannotWrite, ReadOnly and MissingTables get an error box. The other kinds, MovedAside and
    // NewerSchema, get an information box with the History caption.
    if (notice.kind == HistoryNotice::Kind::CannotWrite || notice.kind == HistoryNotice::Kind::ReadOnly ||
        notice.kind == HistoryNotice::Kind::MissingTables)
        dialogs.errorBox(parent, notice.text);
    else
        dialogs.informationBox(parent, notice.text, caption);
}
