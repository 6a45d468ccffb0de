// SPDX-License-Identifier: MIT
#include "app/mainwindow.h"

void TForm1::nextClick() {}
void TForm1::previewClick() {}
void TForm1::SpinEdit1Change(bool byUser) { (void)byUser; }
void TForm1::ShowQuestion() {}
void TForm1::hidingStep() {}
