// SPDX-License-Identifier: MIT
// Copied into an installed tree's bin folder by tests/install: asks for the chart plugin as the
// history window does, from where the program lies, and prints "loaded" or what the window shows.
#include <QApplication>
#include <QWidget>
#include <cstdio>

#include "history/progresschart.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget parent;
    QString error;
    const auto chart = brimlow::makeProgressChart(&parent, {}, error);
    const QByteArray out = chart ? QByteArray("loaded") : error.toLocal8Bit();
    std::puts(out.constData());
    return 0;
}
