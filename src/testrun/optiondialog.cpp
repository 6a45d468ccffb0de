// SPDX-License-Identifier: MIT
#include "app/mainwindow.h"
