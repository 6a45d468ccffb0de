// SPDX-License-Identifier: MIT
#include "app/mainwindow.h"

void TForm1::aboutClick() {}
