// SPDX-License-Identifier: MIT
// The chart plugin: the only code of the program that uses Qt Charts.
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

    void setPoints(const QList<QPointF>& whole, const QList<QPointF>& smaller, const QString& title,
                   qint64 fromMs, qint64 toMs, const QString& dateFormat) override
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

// Bars over a numeric day axis: thirty dated category labels would not fit side by side.
class ChartsDueChart final : public brimlow::DueChart {
public:
    ChartsDueChart(QWidget* parent, const QString& seriesName)
    {
        chart_ = new QChart;
        chart_->legend()->hide();
        chart_->setMargins(QMargins(4, 4, 4, 4));
        series_ = new QBarSeries(chart_);
        set_ = new QBarSet(seriesName, series_);
        set_->setColor(QColor(0x1f, 0x5f, 0xbf));
        set_->setBorderColor(QColor(0x0b, 0x2f, 0x6b));
        series_->append(set_);
        series_->setBarWidth(0.8);
        chart_->addSeries(series_);
        dayAxis_ = new QValueAxis(chart_);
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

    void setCounts(const QList<int>& counts, const QString& title, const QString& axisTitle) override
    {
        QList<qreal> values;
        int most = 0;
        for (int c : counts) {
            values << c;
            most = std::max(most, c);
        }
        set_->remove(0, set_->count());
        set_->append(values);
        chart_->setTitle(title);
        dayAxis_->setTitleText(axisTitle);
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

class QtChartsPlugin final : public QObject, public brimlow::ProgressChartPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BRIMLOW_PROGRESS_CHART_PLUGIN_IID)
    Q_INTERFACES(brimlow::ProgressChartPlugin)

public:
    std::unique_ptr<brimlow::ProgressChart> makeChart(QWidget* parent,
                                                      const brimlow::ProgressChartNames& names) override
    {
        return std::make_unique<ChartsProgressChart>(parent, names);
    }

    std::unique_ptr<brimlow::DueChart> makeDueChart(QWidget* parent, const QString& seriesName) override
    {
        return std::make_unique<ChartsDueChart>(parent, seriesName);
    }
};

#include "chartplugin.moc"
