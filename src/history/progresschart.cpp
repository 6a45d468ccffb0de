// SPDX-License-Identifier: MIT
#include "history/progresschart.h"

#include <QCoreApplication>

#include "widgets/modules.h"

namespace brimlow {

namespace {

struct ChartTexts {
    Q_DECLARE_TR_FUNCTIONS(THistory)
};

} // namespace

std::unique_ptr<ProgressChart> makeProgressChart(QWidget* parent, const ProgressChartNames& names, QString& error)
{
    QString why;
    const auto maker = reinterpret_cast<BrimlowMakeProgressChart>(
        moduleFunction(QStringLiteral("brimlow_chart"), "brimlow_make_progress_chart", why));
    if (!maker) {
        error = ChartTexts::tr("The chart cannot be shown: %1").arg(why);
        return nullptr;
    }
    return std::unique_ptr<ProgressChart>(maker(parent, &names));
}

} // namespace brimlow
