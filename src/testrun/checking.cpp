// SPDX-License-Identifier: MIT
#include "app/mainwindow.h"

void TForm1::loesungClick(QObject* sender) { (void)sender; }
void TForm1::remarkClick() {}
void TForm1::zwischenClick() {}
void TForm1::auswertungClick() {}
void TForm1::falscheFormClose() {}
