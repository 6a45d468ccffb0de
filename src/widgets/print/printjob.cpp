// SPDX-License-Identifier: MIT
// The part of printing that needs Qt's printer: linked into the print plugin and the tests only.
#include <QPrinter>

#include "widgets/dialogs.h"
#include "widgets/printing.h"

namespace brimlow {

bool printJobOn(QWidget* parent, Dialogs& dialogs, const PrintJob& job, QPrinter& printer)
{
    printer.setDocName(job.docName);
    printer.setCreator(job.creator);
    if (!dialogs.choosePrinter(parent, printer))
        return false;
    // Pages the print dialog chose; 0 is the last page.
    const bool range = printer.printRange() == QPrinter::PageRange;
    if (job.paint(printer, range ? printer.fromPage() : 1, range ? printer.toPage() : 0) == 0) {
        dialogs.errorBox(parent, job.failure(printer.printerName().isEmpty() ? printer.outputFileName()
                                                                             : printer.printerName()));
        return false;
    }
    return true;
}

} // namespace brimlow
