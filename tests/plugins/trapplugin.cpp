// SPDX-License-Identifier: MIT
// A chart plugin that leaves a mark when its library is loaded, before any of its code is asked
// for: planted where the program must not look, or built to be refused. BRIMLOW_TRAP_MARK names
// the file that gets the line TRAP_NAME at each load.
#include <QObject>
#include <cstdio>
#include <cstdlib>

#include "history/progresschart.h"

namespace {

[[maybe_unused]] const bool marked = [] {
    if (const char* mark = std::getenv("BRIMLOW_TRAP_MARK")) {
        if (std::FILE* f = std::fopen(mark, "a")) {
            std::fputs(TRAP_NAME "\n", f);
            std::fclose(f);
        }
    }
    return true;
}();

} // namespace

#ifdef TRAP_NO_INTERFACE
// Claims the chart's interface id in its metadata but does not implement the interface.
class TrapPlugin final : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TRAP_IID)
};
#else
class TrapPlugin final : public QObject, public brimlow::ProgressChartPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TRAP_IID)
    Q_INTERFACES(brimlow::ProgressChartPlugin)

public:
    std::unique_ptr<brimlow::ProgressChart> makeChart(QWidget*, const brimlow::ProgressChartNames&) override
    {
        return nullptr;
    }
    std::unique_ptr<brimlow::DueChart> makeDueChart(QWidget*, const QString&) override { return nullptr; }
    std::unique_ptr<brimlow::CalibrationChart>
    makeCalibrationChart(QWidget*, const brimlow::CalibrationChartNames&) override
    {
        return nullptr;
    }
};
#endif

#include "trapplugin.moc"
