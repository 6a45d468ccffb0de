// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QFont>

#include "app/commandline.h"
#include "app/mainwindow.h"
#include "app/startupprobe.h"
#include "app/translations.h"
#include "widgets/icons.h"

int main(int argc, char** argv)
{
    // --help, --version and --check run before any window, so they need no display.
    const CommandLine cl = ParseCommandLine(argc, argv);
    if (!cl.runWindow)
        return cl.exitCode;

    QApplication app(argc, argv);
    const brimlow::Translations translations;
    QApplication::setStyle(new brimlow::LeanStyle);
    QApplication::setOrganizationName(QStringLiteral("brimlow"));
    QApplication::setApplicationName(QStringLiteral("brimlow"));
    QApplication::setApplicationVersion(QStringLiteral(BRIMLOW_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.brimlow"));  // icon and name on Wayland

    // Every control of the window has the window's font; built under the application's font, the
    // question box would load and lay out that font as well, only to drop it at once.
    const QFont applicationFont = QApplication::font();
    QApplication::setFont(TForm1::windowFont());
    TForm1 form;
    brimlow::installStartupProbe(&form);
    brimlow::runAfterFirstPaint(&form, [applicationFont] { QApplication::setFont(applicationFont); });
    if (!cl.poolFile.empty())
        form.openPoolAtStart(QString::fromLocal8Bit(cl.poolFile.c_str()));
    form.show();
    return QApplication::exec();
}
