// SPDX-License-Identifier: MIT
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>

#include "app/mainwindow.h"

void TForm1::setupDesktopIntegration() {}
void TForm1::dragEnterEvent(QDragEnterEvent* event) { QMainWindow::dragEnterEvent(event); }
void TForm1::dropEvent(QDropEvent* event) { QMainWindow::dropEvent(event); }
void TForm1::keyPressEvent(QKeyEvent* event) { QMainWindow::keyPressEvent(event); }
