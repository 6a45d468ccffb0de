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

// The print dialog, then the pages. Qt's printing lives in the module brimlow_print, loaded here
// on first use; when it cannot be loaded, an error box says so. True when the job was printed.
bool printDocument(QWidget* parent, Dialogs& dialogs, const PrintJob& job);

// Qt's print dialog for `printer`, from the print module; true when the user chose to print.
// When the module cannot be loaded, an error box through `dialogs` says so.
bool runPrintDialog(QWidget* parent, QPrinter& printer, Dialogs& dialogs);

// The same on a printer the caller set up (the print dialog still decides whether to print).
// Part of the static library brimlow_printing, which the module and the tests link.
bool printJobOn(QWidget* parent, Dialogs& dialogs, const PrintJob& job, QPrinter& printer);

} // namespace brimlow

// What the print module exports.
using BrimlowPrint = bool (*)(QWidget* parent, Dialogs* dialogs, const brimlow::PrintJob* job);
using BrimlowChoosePrinter = bool (*)(QWidget* parent, QPrinter* printer);
