// SPDX-License-Identifier: MIT
#pragma once

#include <QPageLayout>
#include <QString>
#include <functional>

class Dialogs;
class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace brimlow {

// A document to print: what the print dialog shows and how its pages are painted.
struct PrintJob {
    QString docName;
    QString creator;
    QPageLayout layout;
    // Paints pages `first` to `last` (from 1; 0 is the last page); the number of pages painted,
    // 0 when the printer cannot be painted on.
    std::function<int(QPagedPaintDevice& device, int first, int last)> paint;
    // The error box's text for a printer (its name, or its output file) that failed.
    std::function<QString(const QString& printer)> failure;
};

// The print dialog (through `dialogs`), then the pages. True when the job was printed.
bool printDocument(QWidget* parent, Dialogs& dialogs, const PrintJob& job);

// Qt's print dialog for `printer`; true when the user chose to print.
bool runPrintDialog(QWidget* parent, QPrinter& printer);

// The same as printDocument on a printer the caller set up (the print dialog still decides
// whether to print).
bool printJobOn(QWidget* parent, Dialogs& dialogs, const PrintJob& job, QPrinter& printer);

} // namespace brimlow
