// SPDX-License-Identifier: MIT
#include "history/progresschart.h"

#include <QCoreApplication>

#include "widgets/plugins.h"

namespace brimlow {

namespace {

struct ChartTexts {
    Q_DECLARE_TR_FUNCTIONS(THistory)
};

} // namespace

std::unique_ptr<ProgressChart> makeProgressChart(QWidget* parent, const ProgressChartNames& names,
                                                 QString& error)
{
    QString why;
    ProgressChartPlugin* plugin = loadPlugin<ProgressChartPlugin>(QStringLiteral("brimlow_chart"), why);
    if (!plugin) {
        error = ChartTexts::tr("The chart cannot be shown: %1").arg(why);
        return nullptr;
    }
    return plugin->makeChart(parent, names);
}

std::unique_ptr<DueChart> makeDueChart(QWidget* parent, const QString& seriesName, QString& error)
{
    QString why;
    ProgressChartPlugin* plugin = loadPlugin<ProgressChartPlugin>(QStringLiteral("brimlow_chart"), why);
    if (!plugin) {
        error = ChartTexts::tr("The chart cannot be shown: %1").arg(why);
        return nullptr;
    }
    return plugin->makeDueChart(parent, seriesName);
}

std::unique_ptr<CalibrationChart> makeCalibrationChart(QWidget* parent, const CalibrationChartNames& names,
                                                       QString& error)
{
    QString why;
    ProgressChartPlugin* plugin = loadPlugin<ProgressChartPlugin>(QStringLiteral("brimlow_chart"), why);
    if (!plugin) {
        error = ChartTexts::tr("The chart cannot be shown: %1").arg(why);
        return nullptr;
    }
    return plugin->makeCalibrationChart(parent, names);
}

} // namespace brimlow
