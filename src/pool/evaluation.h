// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "learning/certainty.h"
#include "pool/pool.h"

namespace brimlow {

// How a question came out in an evaluation.
enum class Verdict { Right, Wrong, NotAnswered };

// One question as it stood when the test was evaluated.
struct QuestionOutcome {
    int number = 0;      // its number in the pool on show (1 to QuestionCount)
    int poolNumber = 0;  // its number in the pool file (differs from number in a retake)
    dbrec question;      // a copy: text, right marks, answer count, remark, picture name
    TAnswerRec answer;   // a copy of the stored answer
    Verdict verdict = Verdict::NotAnswered;
    bool flagged = false;
    // How sure the learner said they were; NotAsked when the test did not ask. An answer given
    // without one counts as NotSure.
    Certainty certainty = Certainty::NotAsked;
};

// What kind of pool was on show.
// DuePractice: the due questions of a pool, as the scheduler chose them.
enum class PoolKind { Whole, Retake, Practice, DuePractice };

// The evaluation as it was when Evaluate (or the end of the time) ran. A value: later changes to
// the answers do not alter it.
struct EvaluationSnapshot {
    std::string poolPath;    // the pool file (the original one for a retake)
    std::string poolFolder;  // where its pictures are looked for
    std::string poolTitle;   // the pool's "#Pool" entry, else the file's name
    PoolKind kind = PoolKind::Whole;
    std::int64_t startedAtMs = 0;    // Start, milliseconds since the epoch (UTC)
    std::int64_t evaluatedAtMs = 0;  // the evaluation
    int limitMinutes = 0;            // 0: no limit
    bool testingMode = false;
    bool randomOrder = false;
    bool showInterim = false;
    bool certaintyAsked = false; // the test asked how sure the learner was of each answer
    bool studyMode = false;      // each answer's verdict was shown on moving on
    int questionCount = 0;
    int right = 0;
    std::string resultText;  // the evaluation box's text, e.g. "Your result are 66.67%"
    std::vector<QuestionOutcome> questions;  // in pool order
};

}  // namespace brimlow
