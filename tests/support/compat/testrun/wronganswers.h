// SPDX-License-Identifier: MIT
// The window moved below src/testrun/windows; tests written before keep their include.
#pragma once
#include "testrun/windows/wronganswers.h"
