// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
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

// The names of the two series, in the user's language.
struct ProgressChartNames {
    QString whole;
    QString smaller;
};

// What the chart plugin offers.
class ProgressChartPlugin {
public:
    virtual ~ProgressChartPlugin() = default;
    virtual std::unique_ptr<ProgressChart> makeChart(QWidget* parent, const ProgressChartNames& names) = 0;
};

// Makes a chart as a child of `parent`; nothing when the chart plugin cannot be loaded, and then
// `error` tells why.
std::unique_ptr<ProgressChart> makeProgressChart(QWidget* parent, const ProgressChartNames& names,
                                                 QString& error);

} // namespace brimlow

// The revision goes up whenever the interface or the types it passes change, so that a plugin
// built against an older one is refused.
#define BRIMLOW_PROGRESS_CHART_PLUGIN_IID "org.example.brimlow.ProgressChartPlugin/2"
Q_DECLARE_INTERFACE(brimlow::ProgressChartPlugin, BRIMLOW_PROGRESS_CHART_PLUGIN_IID)
