// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

class QWidget;

namespace brimlow {

// Runs `task` once, as soon as `window` has been painted and put on the screen for the first
// time: for work the first sight of the window does not need (a box over it, a resume question).
// Nothing runs if the window is destroyed before its first paint.
void runAfterFirstPaint(QWidget* window, std::function<void()> task);

// For the start-up benchmark: when the environment variable BRIMLOW_EXIT_AFTER_SHOW is "1",
// the process ends right after `window` has been painted and put on the screen for the first
// time, before any task of runAfterFirstPaint and skipping every destructor, so a run measures
// the start and nothing after it. Does nothing otherwise.
void installStartupProbe(QWidget* window);

} // namespace brimlow
