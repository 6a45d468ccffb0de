// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace brimlow {

struct PoolState;

// The text of the pool information box (caption "Information"): the three header values, or
// "Copyright: not available." unless all three are set. Translated like every text of the window.
QString PoolInfoText(const PoolState& s);

} // namespace brimlow
