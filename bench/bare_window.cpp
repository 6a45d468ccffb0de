// SPDX-License-Identifier: MIT
// The yardstick of the start-up benchmark: the least a Qt Widgets program does to show a window.
#include <QApplication>
#include <QLabel>

#include "app/startupprobe.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Hello"));
    // For comparing like with like: BRIMLOW_BARE_SIZE=732x594 gives the label the main window's size.
    const QStringList size = qEnvironmentVariable("BRIMLOW_BARE_SIZE").split(QLatin1Char('x'));
    if (size.size() == 2)
        label.resize(size.at(0).toInt(), size.at(1).toInt());
    label.show();
    brimlow::installStartupProbe(&label);
    return QApplication::exec();
}
