// SPDX-License-Identifier: MIT
// The class report in the user's language: read the learners' result files, and the figures as
// a page (HTML, PDF) or as JSON. Needs a QGuiApplication for the PDF and the histogram's picture.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

#include "classstats/classstats.h"

namespace brimlow {

struct ReadResults {
    std::vector<classstats::ResultFile> files;
    std::vector<classstats::SkippedFile> skipped; // the damaged ones, with the reason in words
};

// Reads the files; one that cannot be read or parsed is named in `skipped` and the rest are read.
ReadResults readResultFiles(const QStringList& paths);

// The figures of those files.
classstats::ClassFigures classFigures(const QStringList& paths, classstats::Pick pick);

// The report as a web page, its histogram at `histogramUrl`.
QString classReportHtml(const classstats::ClassFigures& figures, const QString& histogramUrl);
// The scores' histogram as a picture, `width` pixels wide.
QImage classHistogramImage(const classstats::ClassFigures& figures, int width = 900);
// The PDF file's bytes.
QByteArray classReportPdf(const classstats::ClassFigures& figures);

enum class ClassReportFormat { Pdf, Html, Json };
// The format of an output file by its suffix (.pdf, .html/.htm, .json); false for another.
bool classReportFormat(const QString& path, ClassReportFormat* format);
// Writes the report to `path` in `format`, atomically; false with `error` set when it cannot.
bool saveClassReport(const classstats::ClassFigures& figures, const QString& path, ClassReportFormat format,
                     QString* error);

// The reasons a file was skipped, a figure is missing or a question is flagged, in words.
QString skippedText(const classstats::SkippedFile& skipped);
QString alphaMissingText(classstats::AlphaMissing missing);
QStringList flagTexts(const classstats::QuestionFigures& question);

} // namespace brimlow
