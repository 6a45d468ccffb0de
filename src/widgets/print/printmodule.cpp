// SPDX-License-Identifier: MIT
// The print module: the only code of the program that loads Qt's printing.
#include <QPrintDialog>
#include <QPrinter>

#include "widgets/printing.h"

extern "C" Q_DECL_EXPORT bool brimlow_print(QWidget* parent, Dialogs* dialogs, const brimlow::PrintJob* job)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(job->layout);
    return brimlow::printJobOn(parent, *dialogs, *job, printer);
}

extern "C" Q_DECL_EXPORT bool brimlow_choose_printer(QWidget* parent, QPrinter* printer)
{
    QPrintDialog dialog(printer, parent);
    return dialog.exec() == QDialog::Accepted;
}
