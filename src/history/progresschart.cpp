// SPDX-License-Identifier: MIT
#include "history/progresschart.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QStringList>

namespace brimlow {

namespace {

struct ChartTexts {
    Q_DECLARE_TR_FUNCTIONS(THistory)
};

// Where the module is looked for: beside the program, where it is installed, and in the build tree
// (for the tests and benchmarks, which are programs of their own).
QStringList moduleCandidates()
{
    const QString app = QCoreApplication::applicationDirPath();
    QStringList names = {app + QStringLiteral("/brimlow_chart"),
                         app + QStringLiteral("/../") + QStringLiteral(BRIMLOW_INSTALL_LIBDIR) +
                             QStringLiteral("/brimlow/brimlow_chart")};
#ifdef BRIMLOW_BUILD_MODULE_DIR
    names.append(QStringLiteral(BRIMLOW_BUILD_MODULE_DIR) + QStringLiteral("/brimlow_chart"));
#endif
    return names;
}

BrimlowMakeProgressChart loadMaker(QString& error)
{
    static BrimlowMakeProgressChart maker = nullptr;
    static QString failure;
    if (maker || !failure.isEmpty()) {
        error = failure;
        return maker;
    }
    QString firstError;
    for (const QString& name : moduleCandidates()) {
        QLibrary module(name);
        // The module stays loaded: the charts it made live on after the QLibrary object.
        if (!module.load()) {
            if (firstError.isEmpty())
                firstError = module.errorString();
            continue;
        }
        maker = reinterpret_cast<BrimlowMakeProgressChart>(module.resolve("brimlow_make_progress_chart"));
        if (maker)
            return maker;
        firstError = module.errorString();
    }
    failure = ChartTexts::tr("The chart cannot be shown: %1").arg(firstError);
    error = failure;
    return nullptr;
}

} // namespace

std::unique_ptr<ProgressChart> makeProgressChart(QWidget* parent, const ProgressChartNames& names, QString& error)
{
    const BrimlowMakeProgressChart maker = loadMaker(error);
    if (!maker)
        return nullptr;
    return std::unique_ptr<ProgressChart>(maker(parent, &names));
}

} // namespace brimlow
