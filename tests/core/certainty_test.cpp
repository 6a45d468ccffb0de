// SPDX-License-Identifier: MIT
// Certainty-based marks, the score they add up to, the calibration verdicts at the borders of each
// certainty's range, and the scheduler's grades.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "learning/certainty.h"
#include "learning/certaintymarks.h"

using brimlow::Calibration;
using brimlow::Certainty;
using brimlow::CertaintyTally;
using brimlow::MarkedAnswer;

namespace {

struct MarkCase {
    bool answered;
    bool right;
    Certainty certainty;
    int mark;
    brimlow::fsrs::Grade grade;
};

class CertaintyMarks : public testing::TestWithParam<MarkCase> {};

TEST_P(CertaintyMarks, MarkAndGrade)
{
    const MarkCase& c = GetParam();
    EXPECT_EQ(brimlow::certaintyMark(c.answered, c.right, c.certainty), c.mark);
    if (c.answered) {
        EXPECT_EQ(brimlow::gradeFor(c.right, c.certainty), c.grade);
    }
}

using G = brimlow::fsrs::Grade;
INSTANTIATE_TEST_SUITE_P(
    Table, CertaintyMarks,
    testing::Values(MarkCase{true, true, Certainty::NotSure, 1, G::Hard},
                    MarkCase{true, true, Certainty::FairlySure, 2, G::Good},
                    MarkCase{true, true, Certainty::Sure, 3, G::Easy},
                    MarkCase{true, false, Certainty::NotSure, 0, G::Again},
                    MarkCase{true, false, Certainty::FairlySure, -2, G::Again},
                    MarkCase{true, false, Certainty::Sure, -6, G::Again},
                    // Answered without a certainty: marked as "not sure", graded as before.
                    MarkCase{true, true, Certainty::NotAsked, 1, G::Good},
                    MarkCase{true, false, Certainty::NotAsked, 0, G::Again},
                    // Not answered: nothing, whatever certainty was picked.
                    MarkCase{false, false, Certainty::Sure, 0, G::Again},
                    MarkCase{false, false, Certainty::NotAsked, 0, G::Again}));

TEST(CertaintyScore, MeanOverEveryQuestionAndTalliesPerLevel)
{
    const std::vector<MarkedAnswer> answers = {
        {true, true, Certainty::Sure},       // +3
        {true, false, Certainty::Sure},      // -6
        {true, true, Certainty::FairlySure}, // +2
        {true, false, Certainty::NotAsked},  //  0, counts at "not sure"
        {true, true, Certainty::NotSure},    // +1
        {false, false, Certainty::Sure},     //  0, not answered: in no tally
    };
    const brimlow::CertaintyScore s = brimlow::scoreCertainty(answers);
    EXPECT_EQ(s.questions, 6);
    EXPECT_EQ(s.total, 0);
    EXPECT_DOUBLE_EQ(s.mean(), 0.0);
    EXPECT_EQ(s.at(Certainty::NotSure).answered, 2);
    EXPECT_EQ(s.at(Certainty::NotSure).right, 1);
    EXPECT_EQ(s.at(Certainty::FairlySure).answered, 1);
    EXPECT_EQ(s.at(Certainty::Sure).answered, 2);
    EXPECT_DOUBLE_EQ(s.at(Certainty::Sure).accuracy(), 0.5);

    EXPECT_DOUBLE_EQ(brimlow::scoreCertainty({}).mean(), 0.0);
    EXPECT_DOUBLE_EQ(brimlow::scoreCertainty({{true, true, Certainty::Sure}}).mean(), 3.0);
    EXPECT_DOUBLE_EQ(brimlow::scoreCertainty({{true, false, Certainty::Sure}}).mean(), -6.0);
}

struct CalibrationCase {
    Certainty level;
    int answered;
    int right;
    Calibration verdict;
};

class CertaintyCalibration : public testing::TestWithParam<CalibrationCase> {};

TEST_P(CertaintyCalibration, Verdict)
{
    const CalibrationCase& c = GetParam();
    EXPECT_EQ(brimlow::calibrationAt(c.level, CertaintyTally{c.answered, c.right}), c.verdict)
        << c.right << " of " << c.answered;
}

// The borders 2/3 and 4/5 pay the same at both certainties beside them: calibrated either way.
INSTANTIATE_TEST_SUITE_P(
    Borders, CertaintyCalibration,
    testing::Values(CalibrationCase{Certainty::Sure, 0, 0, Calibration::NoAnswers},
                    CalibrationCase{Certainty::Sure, 5, 3, Calibration::OverConfident}, // 60 %
                    CalibrationCase{Certainty::Sure, 5, 4, Calibration::Calibrated},    // 80 %
                    CalibrationCase{Certainty::Sure, 100, 79, Calibration::OverConfident},
                    CalibrationCase{Certainty::Sure, 4, 4, Calibration::Calibrated},
                    CalibrationCase{Certainty::FairlySure, 3, 1, Calibration::OverConfident},
                    CalibrationCase{Certainty::FairlySure, 3, 2, Calibration::Calibrated}, // 2/3
                    CalibrationCase{Certainty::FairlySure, 5, 4, Calibration::Calibrated}, // 4/5
                    CalibrationCase{Certainty::FairlySure, 100, 81, Calibration::UnderConfident},
                    CalibrationCase{Certainty::FairlySure, 100, 66, Calibration::OverConfident},
                    CalibrationCase{Certainty::NotSure, 3, 2, Calibration::Calibrated},
                    CalibrationCase{Certainty::NotSure, 100, 67, Calibration::UnderConfident},
                    CalibrationCase{Certainty::NotSure, 4, 0, Calibration::Calibrated},
                    CalibrationCase{Certainty::NotAsked, 1, 1, Calibration::UnderConfident}));

TEST(CertaintyCalibration, RangesMeetAtTheBorders)
{
    EXPECT_EQ(brimlow::bestRange(Certainty::NotSure).high, brimlow::bestRange(Certainty::FairlySure).low);
    EXPECT_EQ(brimlow::bestRange(Certainty::FairlySure).high, brimlow::bestRange(Certainty::Sure).low);
    EXPECT_EQ(brimlow::bestRange(Certainty::FairlySure).low, 67);
    EXPECT_EQ(brimlow::bestRange(Certainty::Sure).low, 80);
}

} // namespace
