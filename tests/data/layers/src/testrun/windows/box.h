// SPDX-License-Identifier: MIT
#pragma once
#include "testrun/model.h"
#include "widgets/field.h"
