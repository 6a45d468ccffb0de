// SPDX-License-Identifier: MIT
// The yardstick of the start-up benchmark: the least a Qt Widgets program does to show a window.
#include <QApplication>
#include <QLabel>

#include "app/startupprobe.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Hello"));
    label.show();
    brimlow::installStartupProbe(&label);
    return QApplication::exec();
}
