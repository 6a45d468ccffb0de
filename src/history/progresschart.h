// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

namespace brimlow {

// The history window's chart of percentages over time. Qt Charts, and the OpenGL libraries it
// brings, are loaded only when a chart is first made: they live in a plugin of their own
// (chart/chartplugin.cpp), so a start of the program never pays for them.
class ProgressChart {
public:
    virtual ~ProgressChart() = default;

    // The chart's widget, a child of the parent it was made for.
    virtual QWidget* widget() = 0;

    // Points are (milliseconds since the epoch, percent): `whole` for tests of the whole pool,
    // joined by a line; `smaller` for retakes and practice, shown as marks. The time axis runs
    // from `fromMs` to `toMs` with labels in `dateFormat`.
    virtual void setPoints(const QList<QPointF>& whole, const QList<QPointF>& smaller, const QString& title,
                           qint64 fromMs, qint64 toMs, const QString& dateFormat) = 0;
};

// Ours: the history window's chart of how often the learner was right at each certainty, over the
// last attempts that asked, with the range where each certainty pays best shaded.
class CalibrationChart {
public:
    virtual ~CalibrationChart() = default;
    virtual QWidget* widget() = 0;
    // `attempts`: per attempt (oldest first), the share right (0 to 100) at "not sure", "fairly
    // sure" and "sure"; below 0 where none was answered at that certainty. `overall`: the same for
    // all of them together.
    virtual void setAccuracy(const QList<QList<double>>& attempts, const QList<double>& overall,
                             const QString& title) = 0;
};

struct CalibrationChartNames {
    QStringList levels; // "Not sure", "Fairly sure", "Sure"
    QString overall;    // the series of all attempts together
    QString attempts;   // the marks of single attempts
    QString bestRange;  // the shaded ranges
};

// The names of the two series, in the user's language.
struct ProgressChartNames {
    QString whole;
    QString smaller;
};

// The due window's chart: how many questions fall due on each of the coming days.
class DueChart {
public:
    virtual ~DueChart() = default;

    // The chart's widget, a child of the parent it was made for.
    virtual QWidget* widget() = 0;

    // counts[0] is today (overdue questions included), counts[1] tomorrow, and so on. `axisTitle`
    // names the day axis, whose labels are days from today.
    virtual void setCounts(const QList<int>& counts, const QString& title, const QString& axisTitle) = 0;
};

// What the chart plugin offers.
class ProgressChartPlugin {
public:
    virtual ~ProgressChartPlugin() = default;
    virtual std::unique_ptr<ProgressChart> makeChart(QWidget* parent, const ProgressChartNames& names) = 0;
    // `seriesName` names the bars.
    virtual std::unique_ptr<DueChart> makeDueChart(QWidget* parent, const QString& seriesName) = 0;
    virtual std::unique_ptr<CalibrationChart> makeCalibrationChart(QWidget* parent,
                                                                   const CalibrationChartNames& names) = 0;
};

// Makes a chart as a child of `parent`; nothing when the chart plugin cannot be loaded, and then
// `error` tells why.
std::unique_ptr<ProgressChart> makeProgressChart(QWidget* parent, const ProgressChartNames& names,
                                                 QString& error);
// The same for the due window's chart.
std::unique_ptr<DueChart> makeDueChart(QWidget* parent, const QString& seriesName, QString& error);
std::unique_ptr<CalibrationChart> makeCalibrationChart(QWidget* parent, const CalibrationChartNames& names,
                                                       QString& error);

} // namespace brimlow

// The revision goes up whenever the interface or the types it passes change, so that a plugin
// built against an older one is refused.
#define BRIMLOW_PROGRESS_CHART_PLUGIN_IID "org.example.brimlow.ProgressChartPlugin/4"
Q_DECLARE_INTERFACE(brimlow::ProgressChartPlugin, BRIMLOW_PROGRESS_CHART_PLUGIN_IID)
