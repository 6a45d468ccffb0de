// SPDX-License-Identifier: MIT
#pragma once
#include "testrun/windows/box.h"
