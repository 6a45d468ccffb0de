// SPDX-License-Identifier: MIT
#include <QApplication>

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

    TForm1 form;
    form.enableResume();
    brimlow::installStartupProbe(&form);
    form.show();
    if (!cl.poolFile.empty())
        form.openPool(QString::fromLocal8Bit(cl.poolFile.c_str()));
    return QApplication::exec();
}
