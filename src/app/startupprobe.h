// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

class QWidget;

namespace brimlow {

// Runs `task` once, as soon as `window` has been painted and put on the screen for the first
// time: for work the first sight of the window does not need (a box over it, a resume question).
// Nothing runs if the window is destroyed before its first paint.
void runAfterFirstPaint(QWidget* window, std::function<void()> task);

// Prepares the pixel buffer of the shown `window` for its first paint: that paint writes every
// pixel, and taking the buffer's pages from the system in one call is much cheaper than a page
// fault for each of them (several hundred for a window of this size). Only a speed-up: where the
// system cannot, the paint takes the pages as before.
void prepareFirstPaint(QWidget* window);

// For the start-up benchmark: when the environment variable BRIMLOW_EXIT_AFTER_SHOW is "1",
// the process prints "shown <CLOCK_MONOTONIC nanoseconds>" on its standard output and ends right
// after `window` has been painted and put on the screen for the first time, before any task of
// runAfterFirstPaint and skipping every destructor. Does nothing otherwise.
void installStartupProbe(QWidget* window);

} // namespace brimlow
