// SPDX-License-Identifier: MIT
#include "history/scorehistogram.h"

#include <QCoreApplication>

#include "history/progresschart.h"
#include "widgets/plugins.h"

namespace brimlow {

namespace {

struct HistogramTexts {
    Q_DECLARE_TR_FUNCTIONS(TClassReport)
};

} // namespace

std::unique_ptr<ScoreHistogram> makeScoreHistogram(QWidget* parent, QString& error)
{
    // The plugin's file names the progress chart's interface; the histogram is its second one.
    QString why;
    QObject* root = pluginObject(QStringLiteral("brimlow_chart"), BRIMLOW_PROGRESS_CHART_PLUGIN_IID, why);
    auto* plugin = qobject_cast<ScoreHistogramPlugin*>(root);
    if (!plugin) {
        if (root)
            why = QStringLiteral("no histogram in the chart plugin");
        error = HistogramTexts::tr("The histogram cannot be shown: %1").arg(why);
        return nullptr;
    }
    return plugin->makeScoreHistogram(parent);
}

} // namespace brimlow
