// SPDX-License-Identifier: MIT
#include "app/mainwindow.h"

void TForm1::ShowAnswerControls() {}
void TForm1::RestoreAnswers() {}
void TForm1::rb_aClick() {}
void TForm1::StoreCheckAnswers() {}
