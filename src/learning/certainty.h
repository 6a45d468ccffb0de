// SPDX-License-Identifier: MIT
// How sure the learner said they were of an answer, and what that makes of a review.
#pragma once

#include "learning/fsrs.h"

namespace brimlow {

// 0: not asked (the option was off, or a file from before it existed).
enum class Certainty { NotAsked = 0, NotSure = 1, FairlySure = 2, Sure = 3 };

// The scheduler's grade of one answered question: wrong or not answered is Again; right is Good
// without a certainty, and Hard, Good or Easy at certainty 1, 2 or 3.
constexpr fsrs::Grade gradeFor(bool right, Certainty c)
{
    if (!right)
        return fsrs::Grade::Again;
    switch (c) {
    case Certainty::NotSure:
        return fsrs::Grade::Hard;
    case Certainty::Sure:
        return fsrs::Grade::Easy;
    case Certainty::NotAsked:
    case Certainty::FairlySure:
        break;
    }
    return fsrs::Grade::Good;
}

} // namespace brimlow
