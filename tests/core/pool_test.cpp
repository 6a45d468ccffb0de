// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <memory>

#include "pool/pool.h"
#include "pool/scoring.h"

using namespace brimlow;

TEST(Pool, InitialState)
{
    auto s = std::make_unique<PoolState>();
    EXPECT_EQ(s->QuestionCount, 0);
    EXPECT_EQ(s->SecondsLeft, 59);
    EXPECT_EQ(s->MinutesLeft, 0);
    EXPECT_FALSE(s->Started);
    EXPECT_EQ(s->SavedBounds, Bounds{});
    EXPECT_EQ(s->currentQuestion(), nullptr);
}

TEST(Pool, ResetEmptiesTablesAndKeepsTheListedState)
{
    auto s = std::make_unique<PoolState>();
    for (int i : {1, 250, 500}) {
        s->Questions[i].Text = "x";
        s->Questions[i].Right[8] = 1;
        s->Questions[i].Remark = "r";
        s->Questions[i].Picture = "p.png";
        s->Questions[i].AnswerCount = 9;
        s->Answers[i].Answered = 1;
        s->Answers[i].Chosen[1] = 1;
        s->Order[i] = i;
        s->WrongList[i] = i;
    }
    s->QuestionCount = 3;
    s->PoolCopyright = s->PoolName = s->PoolTime = "h";
    s->CurQuestion = 2;
    s->Progress = s->OrderPos = 4;
    s->StepCount = 5;
    s->WrongCount = 6;
    s->Started = s->TestingMode = s->ShowInterim = s->TimeOver = s->NoLimit = s->EvaluationShown = true;
    s->MinutesLeft = 9;
    s->SecondsLeft = 3;
    s->SavedBounds = {1, 2, 3, 4};

    ResetPool(*s);

    for (int i : {1, 250, 500}) {
        EXPECT_TRUE(s->Questions[i].Text.empty());
        EXPECT_EQ(s->Questions[i].Right[8], 0);
        EXPECT_TRUE(s->Questions[i].Remark.empty());
        EXPECT_TRUE(s->Questions[i].Picture.empty());
        EXPECT_EQ(s->Answers[i].Answered, 0);
        EXPECT_EQ(s->Answers[i].Chosen[1], 0);
        EXPECT_EQ(s->Order[i], 0);
        // left alone
        EXPECT_EQ(s->Questions[i].AnswerCount, 9);
        EXPECT_EQ(s->WrongList[i], i);
    }
    EXPECT_EQ(s->CurQuestion, 0);
    EXPECT_EQ(s->Progress, 0);
    EXPECT_EQ(s->OrderPos, 0);
    EXPECT_TRUE(s->PoolCopyright.empty() && s->PoolName.empty() && s->PoolTime.empty());
    EXPECT_FALSE(s->Started || s->ShowInterim || s->TimeOver || s->NoLimit || s->EvaluationShown);
    EXPECT_EQ(s->QuestionCount, 3);
    EXPECT_EQ(s->StepCount, 5);
    EXPECT_EQ(s->WrongCount, 6);
    EXPECT_TRUE(s->TestingMode);
    EXPECT_EQ(s->MinutesLeft, 9);
    EXPECT_EQ(s->SecondsLeft, 3);
    EXPECT_EQ(s->SavedBounds, (Bounds{1, 2, 3, 4}));
}

struct ScoringCase {
    const char* name;
    std::array<int, 8> right;
    int answered;
    std::array<int, 8> chosen;
    bool expected;
};

class Scoring : public testing::TestWithParam<ScoringCase> {};

TEST_P(Scoring, IsAnsweredRight)
{
    const ScoringCase& c = GetParam();
    auto s = std::make_unique<PoolState>();
    s->QuestionCount = 1;
    for (int j = 1; j <= 8; ++j) {
        s->Questions[1].Right[j] = static_cast<std::uint8_t>(c.right[j - 1]);
        s->Answers[1].Chosen[j] = static_cast<std::uint8_t>(c.chosen[j - 1]);
    }
    s->Answers[1].Answered = static_cast<std::uint8_t>(c.answered);
    EXPECT_EQ(IsAnsweredRight(*s, 1), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Scoring,
    testing::Values(ScoringCase{"single_right", {0, 1}, 1, {0, 1}, true},
                    ScoringCase{"single_wrong", {0, 1}, 1, {1, 0}, false},
                    ScoringCase{"single_unanswered", {0, 1}, 0, {}, false},
                    ScoringCase{"multi_exact", {1, 0, 1}, 1, {1, 0, 1}, true},
                    ScoringCase{"multi_one_missing", {1, 0, 1}, 1, {1}, false},
                    ScoringCase{"multi_one_extra", {1, 0, 1}, 1, {1, 1, 1}, false},
                    ScoringCase{"no_marks_nothing_chosen", {}, 0, {}, true},
                    ScoringCase{"no_marks_something_chosen", {}, 1, {0, 0, 0, 0, 0, 0, 0, 1}, false},
                    ScoringCase{"answer_h", {0, 0, 0, 0, 0, 0, 0, 1}, 1, {0, 0, 0, 0, 0, 0, 0, 1}, true}),
    [](const testing::TestParamInfo<ScoringCase>& row) { return std::string(row.param.name); });
