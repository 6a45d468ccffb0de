// SPDX-License-Identifier: MIT
// The words for certainty-based marking: the certainties, the marks, the score and the
// calibration, for the review window and the report alike.
#pragma once

#include <QCoreApplication>
#include <QString>

#include "learning/certaintymarks.h"
#include "pool/evaluation.h"

class CertaintyTexts {
    Q_DECLARE_TR_FUNCTIONS(CertaintyTexts)
public:
    // "Not sure", "Fairly sure", "Sure"; "Not given" for NotAsked.
    static QString levelName(brimlow::Certainty c);
    // A mark with its sign: "+3", "−6", "0".
    static QString markText(int mark);
    // The mean mark with its sign and two decimals: "+1.25".
    static QString scoreText(double mean);
    // "Certainty-based score: +1.25 (range −6 to +3)"
    static QString scoreLine(const brimlow::CertaintyScore& score);
    // Where `level` pays best: "below 67 %", "67–80 %", "above 80 %".
    static QString rangeText(brimlow::Certainty level);
    // "3 of 5 right (60 %)", or "none" when no answer was given at this certainty.
    static QString accuracyText(const brimlow::CertaintyTally& tally);
    // The verdict in words, e.g. "Sure, but right only 60 % of the time: you were over-confident".
    static QString calibrationText(brimlow::Certainty level, const brimlow::CertaintyTally& tally);

    // The marks of an evaluation; every question counts, answered or not.
    static brimlow::CertaintyScore scoreOf(const brimlow::EvaluationSnapshot& e);
    // The mark of one question of it.
    static int markOf(const brimlow::QuestionOutcome& q);
    // Certain, and wrong: the most telling questions to look at again.
    static bool confidentWrong(const brimlow::QuestionOutcome& q);
};
