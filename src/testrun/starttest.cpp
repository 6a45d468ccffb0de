// SPDX-License-Identifier: MIT
#include "app/mainwindow.h"

void TForm1::StartClick() {}
void TForm1::chanceClick() {}
