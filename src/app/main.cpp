// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <cstdio>

#include "app/commandline.h"
#include "app/mainwindow.h"
#include "app/settings.h"
#include "app/startupprobe.h"
#include "app/translations.h"
#include "editor/pooleditor.h"
#include "history/classreport.h"
#include "history/historydb.h"
#include "history/historyprint.h"
#include "widgets/icons.h"

namespace {

void setApplicationNames()
{
    QCoreApplication::setOrganizationName(QStringLiteral("brimlow"));
    QCoreApplication::setApplicationName(QStringLiteral("brimlow"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRIMLOW_VERSION));
}

void printError(const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
}

// `brimlow --history`: needs the application's names for its data folder, but no display.
// `brimlow --due` likewise.
int listHistory(int argc, char** argv, bool json, bool due, const std::string& pool)
{
    QCoreApplication app(argc, argv);
    setApplicationNames();
    // The name the history window asked for; never asked here.
    const QString learner = json && !due ? brimlow::Settings().learnerName().value_or(QString()) : QString();
    HistoryDb db;
    QObject::connect(&db, &HistoryDb::notice, [](const HistoryNotice& n) {
        const QByteArray text = n.text.toLocal8Bit() + '\n';
        std::fwrite(text.constData(), 1, std::size_t(text.size()), stderr);
    });
    QString error;
    const std::string out = due ? dueListing(db, json, QDateTime::currentMSecsSinceEpoch(), &error)
                                : historyListing(db, json, &error, QString::fromLocal8Bit(pool.c_str()), learner);
    if (!error.isEmpty()) {
        const QByteArray text = "brimlow: " + error.toLocal8Bit() + '\n';
        std::fwrite(text.constData(), 1, std::size_t(text.size()), stderr);
        return 2;
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 2;
}

// `brimlow --class-report`: the PDF and the histogram's picture need fonts, hence a GUI
// application, but never a display.
int classReport(int argc, char** argv, const CommandLine& cl)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    setApplicationNames();
    const brimlow::Translations translations;
    QStringList inputs;
    for (const std::string& f : cl.resultFiles)
        inputs << QString::fromLocal8Bit(f.c_str());
    const QString out = QString::fromLocal8Bit(cl.reportFile.c_str());
    using brimlow::classstats::Pick;
    const Pick pick = cl.reportPick == 1 ? Pick::Best : cl.reportPick == 2 ? Pick::Last : Pick::First;
    const brimlow::classstats::ClassFigures figures = brimlow::classFigures(inputs, pick);
    for (const brimlow::classstats::SkippedFile& s : figures.skipped)
        printError(QStringLiteral("brimlow: ") + brimlow::skippedText(s));
    if (figures.empty()) {
        printError(
            QStringLiteral("brimlow: no result file holds a test of the whole pool; no report written"));
        return 2;
    }
    brimlow::ClassReportFormat format = brimlow::ClassReportFormat::Pdf;
    brimlow::classReportFormat(out, &format);
    QString error;
    if (!brimlow::saveClassReport(figures, out, format, &error)) {
        printError(QStringLiteral("brimlow: %1: %2").arg(QDir::toNativeSeparators(out), error));
        return 2;
    }
    return figures.skipped.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // --help, --version and --check run before any window, so they need no display.
    const CommandLine cl = ParseCommandLine(argc, argv);
    if (cl.listHistory || cl.listDue)
        return listHistory(argc, argv, cl.json, cl.listDue, cl.historyPool);
    if (cl.classReport)
        return classReport(argc, argv, cl);
    if (!cl.runWindow)
        return cl.exitCode;

    QApplication app(argc, argv);
    const brimlow::Translations translations;
    QApplication::setStyle(new brimlow::LeanStyle);
    setApplicationNames();
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.brimlow"));  // icon and name on Wayland

    // Every control of the window has the window's font; built under the application's font, the
    // question box would load and lay out that font as well, only to drop it at once.
    const QFont applicationFont = QApplication::font();
    QApplication::setFont(TForm1::windowFont());
    TForm1 form;
    form.setHistoryRecording(cl.recordHistory);
    if (!cl.editFile.empty()) {
        // The editor alone; the program ends when it is closed.
        QApplication::setFont(applicationFont);
        const QString file = QString::fromLocal8Bit(cl.editFile.c_str());
        if (QFileInfo::exists(file)) {
            if (!form.editPool(file))
                return 1;
        } else {
            form.newPoolClick(file);
        }
        QObject::connect(form.poolEditor(), &PoolEditor::closed, &app, &QApplication::quit,
                         Qt::QueuedConnection);
        return QApplication::exec();
    }
    brimlow::installStartupProbe(&form);
    // After the first paint, in this order: the boxes in the application's font, the pool's own
    // box, the offer to resume a test that was cut off, then the count of due questions.
    brimlow::runAfterFirstPaint(&form, [applicationFont] { QApplication::setFont(applicationFont); });
    if (!cl.poolFile.empty())
        form.openPoolAtStart(QString::fromLocal8Bit(cl.poolFile.c_str()));
    form.enableResume();
    form.enableDueNote();
    form.show();
    brimlow::prepareFirstPaint(&form);
    return QApplication::exec();
}
