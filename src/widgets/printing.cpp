// SPDX-License-Identifier: MIT
#include "widgets/printing.h"

#include <QCoreApplication>

#include "widgets/dialogs.h"
#include "widgets/modules.h"

namespace brimlow {

namespace {

struct PrintTexts {
    Q_DECLARE_TR_FUNCTIONS(Printing)
};

// A function of the print module; nothing, after an error box, when the module cannot be loaded.
template <typename Function>
Function printFunction(const char* symbol, QWidget* parent, Dialogs& dialogs)
{
    QString error;
    const auto f = reinterpret_cast<Function>(moduleFunction(QStringLiteral("brimlow_print"), symbol, error));
    if (!f)
        dialogs.errorBox(parent, PrintTexts::tr("Printing is not available: %1").arg(error));
    return f;
}

} // namespace

bool printDocument(QWidget* parent, Dialogs& dialogs, const PrintJob& job)
{
    const auto print = printFunction<BrimlowPrint>("brimlow_print", parent, dialogs);
    return print && print(parent, &dialogs, &job);
}

bool runPrintDialog(QWidget* parent, QPrinter& printer, Dialogs& dialogs)
{
    const auto choose = printFunction<BrimlowChoosePrinter>("brimlow_choose_printer", parent, dialogs);
    return choose && choose(parent, &printer);
}

} // namespace brimlow
