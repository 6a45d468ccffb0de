// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include "pool/pool.h"

// The main window's designed client size: it opens at this size and the evaluation brings it back to it.
inline constexpr QSize DesignedWindowSize(732, 594);

namespace brimlow {

// Where Evaluate puts the window: centred on the free area of its screen at the designed size,
// and where it goes back to when the evaluation ends (the current size, centred too). Sizes are
// client sizes; `border` is what the window manager adds, which counts for the centring.
struct EvaluationPlacement {
    Bounds saved; // the bounds restored after the evaluation
    Bounds shown; // the bounds while the evaluation is on show
};
EvaluationPlacement placeForEvaluation(const QRect& area, const QSize& border, const QSize& client,
                                       const QSize& designed);

// The wrong-answer list's top left corner: beside a window of client width `clientWidth` centred on
// `area`, 187 pixels below the area's top.
QPoint wrongAnswerPosition(const QRect& area, const QSize& border, int clientWidth);

} // namespace brimlow
