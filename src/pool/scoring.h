// SPDX-License-Identifier: MIT
#pragma once

#include "pool/pool.h"

namespace brimlow {

// True when question k's stored answer equals its right marks for all eight answers.
// A question without right marks is right while nothing is chosen. k must be 1 to 500.
bool IsAnsweredRight(const PoolState& s, int k);

}  // namespace brimlow
