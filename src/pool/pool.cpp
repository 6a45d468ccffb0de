// SPDX-License-Identifier: MIT
#include "pool/pool.h"

namespace brimlow {

bool FormattedQuestion::formatted() const
{
    const auto any = [](const std::vector<FormattedText>& texts) {
        for (const FormattedText& t : texts)
            if (t.formatted())
                return true;
        return false;
    };
    return text.formatted() || generalFeedback.formatted() || any(answers) || any(feedback);
}

void ResetPool(PoolState& s)
{
    s.Progress = 0;
    s.ShowInterim = false;
    s.TimeOver = false;
    s.NoLimit = false;
    s.OrderPos = 0;
    s.Started = false;
    s.EvaluationShown = false;
    s.PoolCopyright.clear();
    s.PoolName.clear();
    s.PoolTime.clear();
    s.CurQuestion = 0;
    for (int i = 1; i <= MaxQuestions; ++i) {
        dbrec& q = s.Questions[i];
        q.Text.clear();
        s.Order[i] = 0;
        q.Right.fill(0);
        s.Answers[i].Chosen.fill(0);
        q.Remark.clear();
        q.Picture.clear();
        q.Formatted.reset();
        s.Answers[i].Answered = 0;
    }
}

} // namespace brimlow
