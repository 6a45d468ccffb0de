// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace brimlow {

// For the start-up benchmark: when the environment variable BRIMLOW_EXIT_AFTER_SHOW is "1",
// the process ends right after `window` has been painted and put on the screen for the first
// time, skipping every destructor, so a run measures the start and nothing after it.
// Does nothing otherwise.
void installStartupProbe(QWidget* window);

}  // namespace brimlow
