// SPDX-License-Identifier: MIT
#include "widgets/printing.h"

#include <QPrintDialog>
#include <QPrinter>

#include "widgets/dialogs.h"

namespace brimlow {

bool printDocument(QWidget* parent, Dialogs& dialogs, const PrintJob& job)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(job.layout);
    return printJobOn(parent, dialogs, job, printer);
}

bool runPrintDialog(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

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
