// SPDX-License-Identifier: MIT
// The chart plugin: the only code of the program that uses Qt Charts.
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLegend>
#include <QLineSeries>
#include <QObject>
#include <QScatterSeries>
#include <QValueAxis>

#include "history/progresschart.h"
#include "history/scorehistogram.h"

namespace {

class ChartsProgressChart final : public brimlow::ProgressChart {
public:
    ChartsProgressChart(QWidget* parent, const brimlow::ProgressChartNames& names)
    {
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
        percentAxis_->setTickType(QValueAxis::TicksDynamic);
        percentAxis_->setTickAnchor(0);
        percentAxis_->setTickInterval(20);
        percentAxis_->setLabelFormat(QStringLiteral("%d%%"));
        chart_->addAxis(percentAxis_, Qt::AlignLeft);
        for (QXYSeries* s : {static_cast<QXYSeries*>(whole_), static_cast<QXYSeries*>(smaller_)}) {
            s->attachAxis(timeAxis_);
            s->attachAxis(percentAxis_);
        }
        view_ = new QChartView(chart_, parent);
        view_->setRenderHint(QPainter::Antialiasing);
    }

    QWidget* widget() override { return view_; }

    void setPoints(const QList<QPointF>& whole, const QList<QPointF>& smaller, const QString& title, qint64 fromMs,
                   qint64 toMs, const QString& dateFormat) override
    {
        whole_->replace(whole);
        smaller_->replace(smaller);
        // Dots help with a few points and only clutter a long history.
        whole_->setPointsVisible(whole.size() <= 60);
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

// The class report's scores: one bar per band of percentages.
class ChartsScoreHistogram final : public brimlow::ScoreHistogram {
public:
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

    void setBins(const QList<int>& counts, const QStringList& labels, const QString& title) override
    {
        set_->remove(0, set_->count());
        int most = 0;
        for (int c : counts) {
            set_->append(c);
            most = std::max(most, c);
        }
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

} // namespace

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
        return std::make_unique<ChartsProgressChart>(parent, names);
    }

    std::unique_ptr<brimlow::ScoreHistogram> makeScoreHistogram(QWidget* parent) override
    {
        return std::make_unique<ChartsScoreHistogram>(parent);
    }
};

#include "chartplugin.moc"
