// SPDX-License-Identifier: MIT
// The chart plugin: the only code of the program that uses Qt Charts.
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QObject>
#include <QScatterSeries>
#include <QValueAxis>

#include "history/progresschart.h"
#include "history/scorehistogram.h"

namespace {

// Shows progress over time. Whole-pool results form a joined line, smaller retakes form separate
// square marks, and both sit on a date axis and a percentage axis.
class ChartsProgressChart final : public brimlow::ProgressChart {
public:
    ChartsProgressChart(QWidget* parent, const brimlow::ProgressChartNames& names)
    {
        // The chart is built without a parent. The series and axes are parented to it, and it is
        // handed to the view only at the end of the constructor.
        chart_ = new QChart;
        chart_->legend()->setAlignment(Qt::AlignBottom);
        chart_->setMargins(QMargins(4, 4, 4, 4));
        whole_ = new QLineSeries(chart_);
        whole_->setName(names.whole);
        QPen pen(QColor(0x1f, 0x5f, 0xbf));
        pen.setWidthF(2);
        whole_->setPen(pen);
        chart_->addSeries(whole_);
        // A retake of a few questions says little about the whole pool: shown, but not joined up.
        smaller_ = new QScatterSeries(chart_);
        smaller_->setName(names.smaller);
        smaller_->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
        smaller_->setMarkerSize(8);
        smaller_->setColor(QColor(0xe0, 0x8a, 0x1e));
        smaller_->setBorderColor(QColor(0x8a, 0x4f, 0x00));
        chart_->addSeries(smaller_);
        timeAxis_ = new QDateTimeAxis(chart_);
        timeAxis_->setTickCount(6);
        chart_->addAxis(timeAxis_, Qt::AlignBottom);
        percentAxis_ = new QValueAxis(chart_);
        // A little room beyond 0 and 100 keeps the points there whole; the labels stay on the tens.
        percentAxis_->setRange(-4, 104);
        // Dynamic ticks anchored at 0 with an interval of 20 put labels at 0, 20, 40, 60, 80 and
        // 100, though the range runs from -4 to 104.
        percentAxis_->setTickType(QValueAxis::TicksDynamic);
        percentAxis_->setTickAnchor(0);
        percentAxis_->setTickInterval(20);
        percentAxis_->setLabelFormat(QStringLiteral("%d%%"));
        chart_->addAxis(percentAxis_, Qt::AlignLeft);
        // Each series is attached to both axes. This needs the series and the axes already added
        // to the chart, which the lines above do first.
        for (QXYSeries* s : {static_cast<QXYSeries*>(whole_), static_cast<QXYSeries*>(smaller_)}) {
            s->attachAxis(timeAxis_);
            s->attachAxis(percentAxis_);
        }
        // The view is parented to the caller's widget, and widget() returns this view.
        view_ = new QChartView(chart_, parent);
        view_->setRenderHint(QPainter::Antialiasing);
    }

    QWidget* widget() override { return view_; }

    // The points' x values are milliseconds since the epoch, as a date axis reads them. Only
    // points between fromMs and toMs fall inside the shown range.
    void setPoints(const QList<QPointF>& whole, const QList<QPointF>& smaller, const QString& title,
                   qint64 fromMs, qint64 toMs, const QString& dateFormat) override
    {
        // replace swaps in the whole list, so nothing from an earlier call remains.
        whole_->replace(whole);
        smaller_->replace(smaller);
        // Dots help with a few points and only clutter a long history.
        whole_->setPointsVisible(whole.size() <= 60);
        // A legend is only needed when two kinds of point must be told apart. A history of
        // whole-pool runs alone shows none.
        chart_->legend()->setVisible(!smaller.isEmpty());
        chart_->setTitle(title);
        timeAxis_->setRange(QDateTime::fromMSecsSinceEpoch(fromMs), QDateTime::fromMSecsSinceEpoch(toMs));
        timeAxis_->setFormat(dateFormat);
    }

private:
    QChartView* view_ = nullptr; // owns the chart, which owns the series and axes
    QChart* chart_ = nullptr;
    QLineSeries* whole_ = nullptr;
    QScatterSeries* smaller_ = nullptr;
    QDateTimeAxis* timeAxis_ = nullptr;
    QValueAxis* percentAxis_ = nullptr;
};

// Bars over a numeric day axis: thirty dated category labels would not fit side by side.
class ChartsDueChart final : public brimlow::DueChart {
public:
    // One bar per day, counted from day 0, with no legend since there is only one set.
    ChartsDueChart(QWidget* parent, const QString& seriesName)
    {
        chart_ = new QChart;
        chart_->legend()->hide();
        chart_->setMargins(QMargins(4, 4, 4, 4));
        series_ = new QBarSeries(chart_);
        // The set is parented to the series and then appended to it.
        set_ = new QBarSet(seriesName, series_);
        set_->setColor(QColor(0x1f, 0x5f, 0xbf));
        set_->setBorderColor(QColor(0x0b, 0x2f, 0x6b));
        series_->append(set_);
        series_->setBarWidth(0.8);
        chart_->addSeries(series_);
        dayAxis_ = new QValueAxis(chart_);
        // Labels fall on every seventh day from 0: 0, 7, 14 and so on.
        dayAxis_->setTickType(QValueAxis::TicksDynamic);
        dayAxis_->setTickAnchor(0);
        dayAxis_->setTickInterval(7);
        dayAxis_->setLabelFormat(QStringLiteral("%d"));
        dayAxis_->setGridLineVisible(false);
        chart_->addAxis(dayAxis_, Qt::AlignBottom);
        countAxis_ = new QValueAxis(chart_);
        countAxis_->setLabelFormat(QStringLiteral("%d"));
        chart_->addAxis(countAxis_, Qt::AlignLeft);
        series_->attachAxis(dayAxis_);
        series_->attachAxis(countAxis_);
        view_ = new QChartView(chart_, parent);
        view_->setRenderHint(QPainter::Antialiasing);
    }

    QWidget* widget() override { return view_; }

    // counts[0] is day 0 at x = 0, and each later day sits one unit further right.
    void setCounts(const QList<int>& counts, const QString& title, const QString& axisTitle) override
    {
        QList<qreal> values;
        int most = 0;
        for (int c : counts) {
            values << c;
            most = std::max(most, c);
        }
        // Empties the set before the new values go in, so bars from an earlier call do not remain.
        set_->remove(0, set_->count());
        set_->append(values);
        chart_->setTitle(title);
        dayAxis_->setTitleText(axisTitle);
        // A range from -0.5 to size - 0.5 centres each bar on its day number. An empty list still
        // gets a range of -0.5 to 0.5.
        dayAxis_->setRange(-0.5, std::max<qsizetype>(counts.size(), 1) - 0.5);
        // Whole numbers on the count axis, about five of them.
        const int step = std::max(1, (most + 4) / 5);
        countAxis_->setTickType(QValueAxis::TicksDynamic);
        countAxis_->setTickAnchor(0);
        countAxis_->setTickInterval(step);
        countAxis_->setRange(0, std::max(step, (most + step - 1) / step * step));
    }

private:
    QChartView* view_ = nullptr; // owns the chart, which owns the series and axes
    QChart* chart_ = nullptr;
    QBarSeries* series_ = nullptr;
    QBarSet* set_ = nullptr;
    QValueAxis* dayAxis_ = nullptr;
    QValueAxis* countAxis_ = nullptr;
};

} // namespace

// Accuracy against certainty: each certainty is a column, its best range a shaded band; single
// attempts are small marks, all of them together a line.
class ChartsCalibrationChart final : public brimlow::CalibrationChart {
public:
    // Compares accuracy with certainty. The three certainty levels sit along the x axis, and
    // setAccuracy places their points at x = 1, 2 and 3.
    ChartsCalibrationChart(QWidget* parent, const brimlow::CalibrationChartNames& names)
    {
        chart_ = new QChart;
        chart_->legend()->setAlignment(Qt::AlignBottom);
        chart_->setMargins(QMargins(4, 4, 4, 4));
        levelAxis_ = new QCategoryAxis(chart_);
        levelAxis_->setRange(0.5, 3.5);
        levelAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
        for (int i = 0; i < 3; ++i)
            levelAxis_->append(names.levels.value(i), i + 1.5);
        chart_->addAxis(levelAxis_, Qt::AlignBottom);
        percentAxis_ = new QValueAxis(chart_);
        percentAxis_->setRange(-4, 104);
        percentAxis_->setTickType(QValueAxis::TicksDynamic);
        percentAxis_->setTickAnchor(0);
        percentAxis_->setTickInterval(20);
        percentAxis_->setLabelFormat(QStringLiteral("%d%%"));
        chart_->addAxis(percentAxis_, Qt::AlignLeft);

        // Where each certainty pays best: below 2/3, 2/3 to 4/5, above 4/5.
        const double bands[3][2] = {{0, 200.0 / 3}, {200.0 / 3, 80}, {80, 100}};
        // Each band is the area between two flat lines spanning one column, from i + 0.5 to i +
        // 1.5. For example, the first level's band runs from 0 to about 66.7 percent.
        for (int i = 0; i < 3; ++i) {
            auto* lower = new QLineSeries(chart_);
            auto* upper = new QLineSeries(chart_);
            lower->append({QPointF(i + 0.5, bands[i][0]), QPointF(i + 1.5, bands[i][0])});
            upper->append({QPointF(i + 0.5, bands[i][1]), QPointF(i + 1.5, bands[i][1])});
            // The area series takes the two line series as its edges. It is added to the chart
            // right after being built and then attached to both axes.
            auto* band = new QAreaSeries(upper, lower);
            band->setName(names.bestRange);
            band->setColor(QColor(0x4c, 0xaf, 0x50, 0x40));
            band->setBorderColor(QColor(0x4c, 0xaf, 0x50, 0x80));
            chart_->addSeries(band);
            band->attachAxis(levelAxis_);
            band->attachAxis(percentAxis_);
            // One legend entry for the three bands.
            if (i > 0)
                chart_->legend()->markers(band).value(0)->setVisible(false);
        }
        attempts_ = new QScatterSeries(chart_);
        attempts_->setName(names.attempts);
        attempts_->setMarkerSize(7);
        attempts_->setColor(QColor(0xe0, 0x8a, 0x1e, 0xb0));
        attempts_->setBorderColor(QColor(0x8a, 0x4f, 0x00));
        chart_->addSeries(attempts_);
        overall_ = new QLineSeries(chart_);
        overall_->setName(names.overall);
        QPen pen(QColor(0x1f, 0x5f, 0xbf));
        pen.setWidthF(2);
        overall_->setPen(pen);
        // Visible points mark each level's value, even when only one level has data and the line
        // has no segment to draw.
        overall_->setPointsVisible(true);
        chart_->addSeries(overall_);
        for (QXYSeries* s : {static_cast<QXYSeries*>(attempts_), static_cast<QXYSeries*>(overall_)}) {
            s->attachAxis(levelAxis_);
            s->attachAxis(percentAxis_);
        }
        view_ = new QChartView(chart_, parent);
        view_->setRenderHint(QPainter::Antialiasing);
    }

    QWidget* widget() override { return view_; }

    // attempts[a][i] is attempt a's accuracy in percent at level i, and overall[i] is the same for
    // all attempts together. Negative values mean no value and are skipped, as are levels beyond
    // the third.
    void setAccuracy(const QList<QList<double>>& attempts, const QList<double>& overall,
                     const QString& title) override
    {
        QList<QPointF> marks;
        for (qsizetype a = 0; a < attempts.size(); ++a) {
            // Side by side within each column, oldest on the left.
            const double offset =
                attempts.size() > 1 ? -0.3 + 0.6 * double(a) / double(attempts.size() - 1) : 0;
            for (qsizetype i = 0; i < attempts[a].size() && i < 3; ++i)
                if (attempts[a][i] >= 0)
                    marks.append(QPointF(double(i) + 1 + offset, attempts[a][i]));
        }
        QList<QPointF> line;
        // Overall values sit at the column centres. A skipped level leaves no point, so the line
        // joins the levels on either side of it.
        for (qsizetype i = 0; i < overall.size() && i < 3; ++i)
            if (overall[i] >= 0)
                line.append(QPointF(double(i) + 1, overall[i]));
        attempts_->replace(marks);
        overall_->replace(line);
        chart_->setTitle(title);
    }

private:
    QChartView* view_ = nullptr;
    QChart* chart_ = nullptr;
    QCategoryAxis* levelAxis_ = nullptr;
    QValueAxis* percentAxis_ = nullptr;
    QScatterSeries* attempts_ = nullptr;
    QLineSeries* overall_ = nullptr;
};

// The class report's scores: one bar per band of percentages.
class ChartsScoreHistogram final : public brimlow::ScoreHistogram {
public:
    // One bar per percentage band on a category axis, with a plain count axis for the number of
    // learners.
    explicit ChartsScoreHistogram(QWidget* parent)
    {
        chart_ = new QChart;
        chart_->legend()->hide();
        chart_->setMargins(QMargins(4, 4, 4, 4));
        series_ = new QBarSeries(chart_);
        set_ = new QBarSet(QString(), series_);
        set_->setColor(QColor(0x1f, 0x5f, 0xbf));
        series_->append(set_);
        series_->setBarWidth(0.9);
        chart_->addSeries(series_);
        bands_ = new QBarCategoryAxis(chart_);
        chart_->addAxis(bands_, Qt::AlignBottom);
        counts_ = new QValueAxis(chart_);
        counts_->setLabelFormat(QStringLiteral("%d"));
        chart_->addAxis(counts_, Qt::AlignLeft);
        series_->attachAxis(bands_);
        series_->attachAxis(counts_);
        view_ = new QChartView(chart_, parent);
        view_->setRenderHint(QPainter::Antialiasing);
    }

    QWidget* widget() override { return view_; }

    // Bar i is paired with labels[i], so counts and labels are taken in the same order.
    void setBins(const QList<int>& counts, const QStringList& labels, const QString& title) override
    {
        set_->remove(0, set_->count());
        int most = 0;
        for (int c : counts) {
            set_->append(c);
            most = std::max(most, c);
        }
        // The old labels are cleared before the new ones go in, so the axis never keeps bands from
        // an earlier call.
        bands_->clear();
        bands_->append(labels);
        // Whole learners only: ticks on whole numbers, and room above the highest bar.
        const int top = std::max(1, most);
        counts_->setRange(0, top);
        counts_->setTickCount(std::min(top, 10) + 1);
        chart_->setTitle(title);
    }

private:
    QChartView* view_ = nullptr;
    QChart* chart_ = nullptr;
    QBarSeries* series_ = nullptr;
    QBarSet* set_ = nullptr;
    QBarCategoryAxis* bands_ = nullptr;
    QValueAxis* counts_ = nullptr;
};

// One plugin object hands out all four chart kinds through the two interfaces it declares. Each
// call builds a new chart whose view is parented to the given widget.
class QtChartsPlugin final : public QObject,
                             public brimlow::ProgressChartPlugin,
                             public brimlow::ScoreHistogramPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BRIMLOW_PROGRESS_CHART_PLUGIN_IID)
    Q_INTERFACES(brimlow::ProgressChartPlugin brimlow::ScoreHistogramPlugin)

public:
    std::unique_ptr<brimlow::ProgressChart> makeChart(QWidget* parent,
                                                      const brimlow::ProgressChartNames& names) override
    {
        // Each call builds a new chart and view, so two charts never share series or axes.
        return std::make_unique<ChartsProgressChart>(parent, names);
    }

    std::unique_ptr<brimlow::DueChart> makeDueChart(QWidget* parent, const QString& seriesName) override
    {
        return std::make_unique<ChartsDueChart>(parent, seriesName);
    }

    std::unique_ptr<brimlow::CalibrationChart>
    makeCalibrationChart(QWidget* parent, const brimlow::CalibrationChartNames& names) override
    {
        return std::make_unique<ChartsCalibrationChart>(parent, names);
    }

    std::unique_ptr<brimlow::ScoreHistogram> makeScoreHistogram(QWidget* parent) override
    {
        return std::make_unique<ChartsScoreHistogram>(parent);
    }
};

#include "chartplugin.moc"
