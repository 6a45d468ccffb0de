// SPDX-License-Identifier: MIT
#include "app/mainwindow.h"

void TForm1::Timer1Timer() {}
void TForm1::Timer2Timer() {}
