// SPDX-License-Identifier: MIT
#include "testrun/placement.h"

namespace brimlow {

namespace {

// The left or top edge that centres a client of `size` plus its frame in `extent` from `origin`.
int centred(int origin, int extent, int size, int frame)
{
    return origin + (extent - (size + frame)) / 2;
}

} // namespace

EvaluationPlacement placeForEvaluation(const QRect& area, const QSize& border, const QSize& client,
                                       const QSize& designed)
{
    const auto at = [&](const QSize& size) {
        return Bounds{centred(area.x(), area.width(), size.width(), border.width()),
                      centred(area.y(), area.height(), size.height(), border.height()), size.width(),
                      size.height()};
    };
    return {at(client), at(designed)};
}

QPoint wrongAnswerPosition(const QRect& area, const QSize& border, int clientWidth)
{
    return {area.x() + (area.width() + clientWidth + border.width()) / 2, area.y() + 187};
}

} // namespace brimlow
