// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>

#include "pool/evaluation.h"
#include "widgets/printing.h"

class Dialogs;
class QPagedPaintDevice;
class QTextDocument;
class QWidget;

enum class ReportFormat { Pdf, Html };

// The evaluation report, built with Qt's text document from a snapshot. Pictures are decoded one at a
// time, scaled down and kept compressed, so a pool full of pictures is never held decoded at once.
class EvaluationReport {
    Q_DECLARE_TR_FUNCTIONS(EvaluationReport)
public:
    // Keeps a reference: the snapshot must outlive the report.
    explicit EvaluationReport(const brimlow::EvaluationSnapshot& snapshot) : s(snapshot) {}

    // The report laid out for `device`'s pages (a PDF writer or a printer, with the room for the
    // page numbers taken off), or for a web page when `device` is null.
    std::unique_ptr<QTextDocument> document(QPagedPaintDevice* device = nullptr) const;
    // Paints pages `firstPage` to `lastPage` (counted from 1; 0 is the last page), each with its
    // page number. Returns the number of pages painted, 0 when the device cannot be painted on.
    int paint(QPagedPaintDevice& device, int firstPage = 1, int lastPage = 0) const;
    // Writes the report to `path` through a temporary file that replaces it at the end, so `path`
    // is either whole or as it was. On failure returns false and sets `error` to the reason.
    bool write(const QString& path, ReportFormat format, QString* error, int* pages = nullptr) const;

    // The save dialog's filters: PDF first, then HTML.
    static QStringList fileFilters();
    // "BRIMLOW Version <version> beta", as the main window's title names the program.
    static QString programName();
    static QString verdictText(brimlow::Verdict verdict);
    static QColor verdictColor(brimlow::Verdict verdict);
    static QColor rightColor();
    // Text that marks a right answer for screen readers and in the report.
    static QString rightAnswerText();

private:
    const brimlow::EvaluationSnapshot& s;
};

// Where a question's picture is looked for: a relative name is relative to the pool's folder.
QString reportPicturePath(const std::string& poolFolder, const std::string& picture);

// "Save report...": asks for the file (its filter chooses PDF or HTML) and writes it; an error box
// names the file and the reason. True when a report was written.
bool saveReport(QWidget* parent, Dialogs& dialogs, const brimlow::EvaluationSnapshot& snapshot);
// "Print...": the print dialog, then the pages. True when the report was printed.
bool printReport(QWidget* parent, Dialogs& dialogs, const brimlow::EvaluationSnapshot& snapshot);
// What "Print..." prints; the snapshot must outlive the job.
brimlow::PrintJob reportPrintJob(const brimlow::EvaluationSnapshot& snapshot);
