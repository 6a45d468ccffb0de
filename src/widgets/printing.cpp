// SPDX-License-Identifier: MIT
#include "widgets/printing.h"

#include <QCoreApplication>

#include "widgets/dialogs.h"
#include "widgets/plugins.h"

namespace brimlow {

namespace {

struct PrintTexts {
    Q_DECLARE_TR_FUNCTIONS(Printing)
};

// The print plugin; nothing, after an error box, when it cannot be loaded.
PrintPlugin* printPlugin(QWidget* parent, Dialogs& dialogs)
{
    QString error;
    PrintPlugin* plugin = loadPlugin<PrintPlugin>(QStringLiteral("brimlow_print"), error);
    if (!plugin)
        dialogs.errorBox(parent, PrintTexts::tr("Printing is not available: %1").arg(error));
    return plugin;
}

} // namespace

bool printDocument(QWidget* parent, Dialogs& dialogs, const PrintJob& job)
{
    PrintPlugin* plugin = printPlugin(parent, dialogs);
    return plugin && plugin->print(parent, dialogs, job);
}

bool runPrintDialog(QWidget* parent, QPrinter& printer, Dialogs& dialogs)
{
    PrintPlugin* plugin = printPlugin(parent, dialogs);
    return plugin && plugin->choosePrinter(parent, printer);
}

} // namespace brimlow
