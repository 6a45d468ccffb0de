// SPDX-License-Identifier: MIT
// Certainty-based marking: a mark per answer that pays only honest certainty, the mean of those
// marks as a score, and how well the learner's certainty matched how often they were right.
#pragma once

#include <array>
#include <vector>

#include "learning/certainty.h"

namespace brimlow {

// The lowest and highest mark one question can earn.
inline constexpr int LowestCertaintyMark = -6;
inline constexpr int HighestCertaintyMark = 3;

// Right at certainty 1/2/3: +1/+2/+3; wrong: 0/-2/-6; not answered: 0. An answer without a
// certainty is marked as "not sure".
constexpr int certaintyMark(bool answered, bool right, Certainty c)
{
    if (!answered)
        return 0;
    switch (c) {
    case Certainty::FairlySure:
        return right ? 2 : -2;
    case Certainty::Sure:
        return right ? 3 : -6;
    case Certainty::NotAsked:
    case Certainty::NotSure:
        break;
    }
    return right ? 1 : 0;
}

// One question as the marks see it.
struct MarkedAnswer {
    bool answered = false;
    bool right = false;
    Certainty certainty = Certainty::NotAsked;
};

// The answers at one certainty: how many were given, how many were right.
struct CertaintyTally {
    int answered = 0;
    int right = 0;
    // The share right, 0 to 1; 0 when none was given.
    double accuracy() const { return answered > 0 ? double(right) / answered : 0; }
};

struct CertaintyScore {
    int questions = 0; // every question, answered or not
    int total = 0;     // the sum of the marks
    // The tallies at "not sure", "fairly sure" and "sure" ([0] to [2]).
    std::array<CertaintyTally, 3> levels{};
    // The mean mark per question, from -6 to +3; 0 without questions.
    double mean() const { return questions > 0 ? double(total) / questions : 0; }
    const CertaintyTally& at(Certainty c) const;
};

CertaintyScore scoreCertainty(const std::vector<MarkedAnswer>& answers);

// How the share right at one certainty compares with the range where that certainty pays best:
// "not sure" below 2/3, "fairly sure" from 2/3 to 4/5, "sure" above 4/5 (the borders pay the same
// either way and count as calibrated).
enum class Calibration {
    NoAnswers,      // none given at this certainty
    Calibrated,     // in its range
    OverConfident,  // right less often than this certainty needs
    UnderConfident, // right so often that a higher certainty would have paid more
};

Calibration calibrationAt(Certainty level, const CertaintyTally& tally);

// The range of the share right (in per cent) where `level` pays best: [low, high].
struct PercentRange {
    int low = 0;
    int high = 100;
};
PercentRange bestRange(Certainty level);

} // namespace brimlow
