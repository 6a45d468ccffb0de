// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFont>
#include <cstdio>

#include "app/commandline.h"
#include "app/mainwindow.h"
#include "app/startupprobe.h"
#include "app/translations.h"
#include "editor/pooleditor.h"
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

// `brimlow --history`: needs the application's names for its data folder, but no display.
// `brimlow --due` likewise.
int listHistory(int argc, char** argv, bool json, bool due)
{
    QCoreApplication app(argc, argv);
    setApplicationNames();
    HistoryDb db;
    QObject::connect(&db, &HistoryDb::notice, [](const HistoryNotice& n) {
        const QByteArray text = n.text.toLocal8Bit() + '\n';
        std::fwrite(text.constData(), 1, std::size_t(text.size()), stderr);
    });
    QString error;
    const std::string out = due ? dueListing(db, json, QDateTime::currentMSecsSinceEpoch(), &error)
                                : historyListing(db, json, &error);
    if (!error.isEmpty()) {
        const QByteArray text = "brimlow: " + error.toLocal8Bit() + '\n';
        std::fwrite(text.constData(), 1, std::size_t(text.size()), stderr);
        return 2;
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 2;
}

} // namespace

int main(int argc, char** argv)
{
    // --help, --version and --check run before any window, so they need no display.
    const CommandLine cl = ParseCommandLine(argc, argv);
    if (cl.listHistory || cl.listDue)
        return listHistory(argc, argv, cl.json, cl.listDue);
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
