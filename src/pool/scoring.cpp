// SPDX-License-Identifier: MIT
#include "pool/scoring.h"

namespace brimlow {

bool IsAnsweredRight(const PoolState& s, int k)
{
    const dbrec& q = s.Questions[k];
    const TAnswerRec& a = s.Answers[k];
    for (int j = 1; j <= MaxAnswerMarks; ++j) {
        if ((q.Right[j] == 1) != (a.Chosen[j] == 1))
            return false;
    }
    return true;
}

}  // namespace brimlow
