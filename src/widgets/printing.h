// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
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

// The print dialog, then the pages. Qt's printing lives in the plugin brimlow_print, loaded here
// on first use; when it cannot be loaded, an error box says so. True when the job was printed.
bool printDocument(QWidget* parent, Dialogs& dialogs, const PrintJob& job);

// Qt's print dialog for `printer`, from the print plugin; true when the user chose to print.
// When the plugin cannot be loaded, an error box through `dialogs` says so.
bool runPrintDialog(QWidget* parent, QPrinter& printer, Dialogs& dialogs);

// The same on a printer the caller set up (the print dialog still decides whether to print).
// Part of the static library brimlow_printing, which the plugin and the tests link.
bool printJobOn(QWidget* parent, Dialogs& dialogs, const PrintJob& job, QPrinter& printer);

// What the print plugin offers: the two calls above, with Qt's printing.
class PrintPlugin {
public:
    virtual ~PrintPlugin() = default;
    virtual bool print(QWidget* parent, Dialogs& dialogs, const PrintJob& job) = 0;
    virtual bool choosePrinter(QWidget* parent, QPrinter& printer) = 0;
};

} // namespace brimlow

// The revision goes up whenever the interface or the types it passes change, so that a plugin
// built against an older one is refused.
#define BRIMLOW_PRINT_PLUGIN_IID "org.example.brimlow.PrintPlugin/1"
Q_DECLARE_INTERFACE(brimlow::PrintPlugin, BRIMLOW_PRINT_PLUGIN_IID)
