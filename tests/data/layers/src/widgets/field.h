// SPDX-License-Identifier: MIT
#pragma once

#include "pool/other.h"
