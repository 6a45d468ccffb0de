// SPDX-License-Identifier: MIT
#include "history/progresschart.h"

#include <QCoreApplication>

#include "widgets/plugins.h"

namespace brimlow {

namespace {

// ChartTexts exists only to give tr() the THistory translation context, so the chart's error text
// is translated with the history window's strings.
struct ChartTexts {
    Q_DECLARE_TR_FUNCTIONS(THistory)
};

} // namespace

namespace {

// The chart plugin, loaded at the first chart; nothing when it cannot be, and then `error` says why.
ProgressChartPlugin* chartPlugin(QString& error)
{
    QString why;
    ProgressChartPlugin* plugin = loadPlugin<ProgressChartPlugin>(QStringLiteral("brimlow_chart"), why);
    // `error` is written only on failure; when the plugin loads, the caller's string is left as it
    // was.
    if (!plugin)
        error = ChartTexts::tr("The chart cannot be shown: %1").arg(why);
    return plugin;
}

} // namespace

std::unique_ptr<ProgressChart> makeProgressChart(QWidget* parent, const ProgressChartNames& names,
                                                 QString& error)
{
    ProgressChartPlugin* plugin = chartPlugin(error);
    // A plugin that cannot be loaded gives a null chart, so callers must check the pointer and
    // show `error` in its place.
    return plugin ? plugin->makeChart(parent, names) : nullptr;
}

std::unique_ptr<DueChart> makeDueChart(QWidget* parent, const QString& seriesName, QString& error)
{
    // Each factory reaches the plugin through chartPlugin, so any of them can report the load
    // failure.
    ProgressChartPlugin* plugin = chartPlugin(error);
    return plugin ? plugin->makeDueChart(parent, seriesName) : nullptr;
}

std::unique_ptr<CalibrationChart> makeCalibrationChart(QWidget* parent, const CalibrationChartNames& names,
                                                       QString& error)
{
    ProgressChartPlugin* plugin = chartPlugin(error);
    return plugin ? plugin->makeCalibrationChart(parent, names) : nullptr;
}

} // namespace brimlow
