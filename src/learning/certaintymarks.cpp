// SPDX-License-Identifier: MIT
#include "learning/certaintymarks.h"

namespace brimlow {

namespace {

std::size_t levelIndex(Certainty c)
{
    switch (c) {
    case Certainty::FairlySure:
        return 1;
    case Certainty::Sure:
        return 2;
    case Certainty::NotAsked:
    case Certainty::NotSure:
        break;
    }
    return 0;
}

} // namespace

const CertaintyTally& CertaintyScore::at(Certainty c) const
{
    return levels[levelIndex(c)];
}

CertaintyScore scoreCertainty(const std::vector<MarkedAnswer>& answers)
{
    CertaintyScore s;
    for (const MarkedAnswer& a : answers) {
        ++s.questions;
        s.total += certaintyMark(a.answered, a.right, a.certainty);
        if (!a.answered)
            continue;
        CertaintyTally& t = s.levels[levelIndex(a.certainty)];
        ++t.answered;
        t.right += a.right ? 1 : 0;
    }
    return s;
}

// The expected mark at a share p right is p at "not sure", 4p - 2 at "fairly sure" and 9p - 6 at
// "sure": they meet at p = 2/3 and p = 4/5. Compared in whole numbers, so the borders are exact.
Calibration calibrationAt(Certainty level, const CertaintyTally& t)
{
    if (t.answered <= 0)
        return Calibration::NoAnswers;
    const long long r = t.right;
    const long long n = t.answered;
    const bool belowTwoThirds = 3 * r < 2 * n;
    const bool aboveTwoThirds = 3 * r > 2 * n;
    const bool belowFourFifths = 5 * r < 4 * n;
    const bool aboveFourFifths = 5 * r > 4 * n;
    switch (level) {
    case Certainty::FairlySure:
        return belowTwoThirds    ? Calibration::OverConfident
               : aboveFourFifths ? Calibration::UnderConfident
                                 : Calibration::Calibrated;
    case Certainty::Sure:
        return belowFourFifths ? Calibration::OverConfident : Calibration::Calibrated;
    case Certainty::NotAsked:
    case Certainty::NotSure:
        break;
    }
    return aboveTwoThirds ? Calibration::UnderConfident : Calibration::Calibrated;
}

PercentRange bestRange(Certainty level)
{
    switch (level) {
    case Certainty::FairlySure:
        return {67, 80};
    case Certainty::Sure:
        return {80, 100};
    case Certainty::NotAsked:
    case Certainty::NotSure:
        break;
    }
    return {0, 67};
}

} // namespace brimlow
