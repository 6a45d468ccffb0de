// SPDX-License-Identifier: MIT
#pragma once

#include <QSize>

// The main window's designed client size: it opens at this size and the evaluation brings it back to it.
inline constexpr QSize DesignedWindowSize(732, 594);
