// SPDX-License-Identifier: MIT
// The print plugin: the only code of the program that loads Qt's printing.
#include <QObject>
#include <QPrintDialog>
#include <QPrinter>

#include "widgets/printing.h"

class QtPrintSupportPlugin final : public QObject, public brimlow::PrintPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BRIMLOW_PRINT_PLUGIN_IID)
    Q_INTERFACES(brimlow::PrintPlugin)

public:
    bool print(QWidget* parent, Dialogs& dialogs, const brimlow::PrintJob& job) override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(job.layout);
        return brimlow::printJobOn(parent, dialogs, job, printer);
    }

    bool choosePrinter(QWidget* parent, QPrinter& printer) override
    {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }
};

#include "printplugin.moc"
