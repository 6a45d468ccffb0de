// SPDX-License-Identifier: MIT
#include "app/mainwindow.h"

#include <QCloseEvent>

#include "app/dialogs.h"
#include "testrun/wronganswers.h"

TForm1::TForm1(std::unique_ptr<Dialogs> dialogs, QWidget* parent)
    : QMainWindow(parent), st(std::make_unique<brimlow::PoolState>()),
      dlg(dialogs ? std::move(dialogs) : std::make_unique<QtDialogs>())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("BRIMLOW Version 1.03 beta"));
    falsche = new Tfalsche(this);
    FormCreate();
    setupDesktopIntegration();
}

TForm1::~TForm1() = default;

void TForm1::setPanel(int index, const QString& text) { (void)index; (void)text; }
QString TForm1::panelText(int index) const { (void)index; return {}; }
void TForm1::openPool(const QString& path) { (void)path; }
bool TForm1::RandomOrder() const { return false; }
void TForm1::setRandomOrder(bool on) { (void)on; }
QRect TForm1::screenArea() const { return {}; }
void TForm1::FormCreate() { brimlow::ResetPool(*st); }
void TForm1::openClick() {}
void TForm1::fontClick() {}
void TForm1::closenClick() {}
void TForm1::infopoolClick() {}
void TForm1::closeEvent(QCloseEvent* event) { QMainWindow::closeEvent(event); }
void TForm1::buildControls() {}
bool TForm1::loadPool(const QString& path) { (void)path; return false; }
