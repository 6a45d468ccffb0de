// SPDX-License-Identifier: MIT
// The class statistics against small classes worked out by hand, their edge cases, the pick of a
// learner's test, pools that changed or differ, and result files that cannot be read.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "classstats/classstats.h"

using namespace brimlow::classstats;

namespace {

// A test of the whole pool: verdicts[i] for question "q<i+1>" ('R' right, 'W' wrong, 'N' not
// answered); A is right, a wrong answer ticks B.
Attempt attempt(const std::string& learner, const std::string& verdicts, std::int64_t at = 0,
                const std::string& sha = "a", const std::vector<std::string>& ids = {})
{
    Attempt a;
    a.learner = learner;
    a.poolTitle = "Pool " + sha;
    a.poolSha256 = sha;
    a.kind = "whole";
    a.evaluatedMs = at;
    for (std::size_t i = 0; i < verdicts.size(); ++i) {
        Answer q;
        q.identity = ids.empty() ? "q" + std::to_string(i + 1) : ids[i];
        q.poolNumber = int(i + 1);
        q.question = "Question " + q.identity;
        q.right = "A";
        q.verdict = verdicts[i] == 'R'   ? Verdict::Right
                    : verdicts[i] == 'W' ? Verdict::Wrong
                                         : Verdict::NotAnswered;
        q.ticked = verdicts[i] == 'R' ? "A" : verdicts[i] == 'W' ? "B" : "";
        a.answers.push_back(q);
    }
    return a;
}

// One file per learner, named after the learner ("L1".."Ln").
std::vector<ResultFile> classOf(const std::vector<std::string>& rows)
{
    std::vector<ResultFile> files;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string name = "L" + std::to_string(i + 1);
        files.push_back({name + ".json", {attempt(name, rows[i])}});
    }
    return files;
}

void expectNear(const std::optional<double>& got, std::optional<double> want, const std::string& what)
{
    ASSERT_EQ(got.has_value(), want.has_value()) << what;
    if (want) {
        EXPECT_NEAR(*got, *want, 1e-4) << what;
    }
}

template <typename Case> std::string caseName(const testing::TestParamInfo<Case>& p)
{
    std::string name = p.param.name;
    for (char& ch : name)
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

struct HandClass {
    const char* name;
    std::vector<std::string> rows; // one learner each
    double mean, median;
    std::optional<double> sd, alpha;
    std::vector<double> facility;
    std::vector<std::optional<double>> discrimination; // corrected item-total correlation
    std::vector<std::optional<double>> upperLower;
    std::vector<bool> tooHard, tooEasy, lowDiscrimination;
};

class HandWorked : public testing::TestWithParam<HandClass> {};

const std::optional<double> none;

// Worked out by hand; the rest score is the right answers of the other questions.
const HandClass handClasses[] = {
    // Totals 3,2,1,0. SD: sqrt((50²+16.67²+16.67²+50²)/3) = 43.033. KR-20: Σpq = 3/16+4/16+3/16 =
    // 0.625, variance of totals 1.25, 3/2·(1−0.5) = 0.75. Q1: x 1110, rest 2100: r = 0.75 /
    // sqrt(0.75·2.75) = 0.5222; Q2: x 1100, rest 2110: r = 1/√2; Q3 like Q1. Groups of 1 (L1, L4).
    {"staircase",
     {"RRR", "RRW", "RWW", "WWW"},
     50,
     50,
     43.0331,
     0.75,
     {0.75, 0.5, 0.25},
     {0.52223, 0.70711, 0.52223},
     {1.0, 1.0, 1.0},
     {false, false, true},
     {false, false, false},
     {false, false, false}},
    // Totals 3,3,2,2,2 (75,75,50,50,50 %): Σpq = 0+.24+.24+.24 = .72, variance .24, alpha = 4/3·(1−3)
    // = −2.6667. Q1 right for all: no discrimination. Q2: x 11100, rest 22122: r = −.4/√.96 =
    // −.40825. Q3: rest 2,2,2,2,2 has no variance. Q4: x 00011, rest 33211: r = −2/√4.8 = −.91287.
    // Groups of round(1.35) = 1: L1 upper, L5 lower (ties by name).
    {"negative discrimination",
     {"RRRW", "RRRW", "RRWW", "RWWR", "RWWR"},
     60,
     50,
     13.6931,
     -2.66667,
     {1.0, 0.6, 0.4, 0.4},
     {none, -0.40825, none, -0.91287},
     {0.0, 1.0, 1.0, -1.0},
     {false, false, false, false},
     {true, false, false, false},
     {false, true, false, true}},
    // Two learners, opposite: Σpq = .5, variance 1, alpha = 2·(1−.5) = 1; each question with the
    // other: x 10, rest 10, r = 1. SD of 100 and 0: 70.711.
    {"two opposite",
     {"RR", "WN"},
     50,
     50,
     70.7107,
     1.0,
     {0.5, 0.5},
     {1.0, 1.0},
     {1.0, 1.0},
     {false, false},
     {false, false},
     {false, false}},
};

} // namespace

TEST_P(HandWorked, Figures)
{
    const HandClass& c = GetParam();
    const ClassFigures f = computeClassFigures(classOf(c.rows), Pick::First);
    ASSERT_EQ(f.learners.size(), c.rows.size());
    EXPECT_NEAR(f.mean, c.mean, 1e-9);
    EXPECT_NEAR(f.median, c.median, 1e-9);
    expectNear(f.standardDeviation, c.sd, "standard deviation");
    expectNear(f.alpha, c.alpha, "alpha");
    ASSERT_EQ(f.questions.size(), c.facility.size());
    for (std::size_t i = 0; i < f.questions.size(); ++i) {
        const QuestionFigures& q = f.questions[i];
        const std::string what = "question " + std::to_string(i + 1);
        EXPECT_EQ(q.poolNumber, int(i + 1)) << what;
        EXPECT_NEAR(q.facility, c.facility[i], 1e-9) << what;
        expectNear(q.discrimination, c.discrimination[i], what + " discrimination");
        expectNear(q.upperLower, c.upperLower[i], what + " upper-lower");
        EXPECT_EQ(q.tooHard, c.tooHard[i]) << what;
        EXPECT_EQ(q.tooEasy, c.tooEasy[i]) << what;
        EXPECT_EQ(q.lowDiscrimination, c.lowDiscrimination[i]) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(ClassStats, HandWorked, testing::ValuesIn(handClasses), caseName<HandClass>);

struct EdgeCase {
    const char* name;
    std::vector<std::string> rows;
    AlphaMissing missing;
    bool sd; // a standard deviation is given
    int groupSize;
};

class Edges : public testing::TestWithParam<EdgeCase> {};

const EdgeCase edgeCases[] = {
    {"one learner", {"RWR"}, AlphaMissing::FewLearners, false, 0},
    {"all right", {"RRR", "RRR", "RRR"}, AlphaMissing::NoVariance, true, 1},
    {"all wrong", {"WWN", "WNW", "NWW"}, AlphaMissing::NoVariance, true, 1},
    {"same score, different questions", {"RW", "WR"}, AlphaMissing::NoVariance, true, 1},
    {"one question", {"R", "W", "R"}, AlphaMissing::FewQuestions, true, 1},
};

// No figure is NaN: a figure that cannot be worked out is missing and said so, in the JSON too.
TEST_P(Edges, MissingFiguresAreSaid)
{
    const EdgeCase& c = GetParam();
    const ClassFigures f = computeClassFigures(classOf(c.rows), Pick::First);
    EXPECT_FALSE(f.alpha.has_value());
    EXPECT_EQ(f.alphaMissing, c.missing);
    EXPECT_EQ(f.standardDeviation.has_value(), c.sd);
    EXPECT_EQ(f.groupSize, c.groupSize);
    EXPECT_TRUE(std::isfinite(f.mean) && std::isfinite(f.median));
    for (const QuestionFigures& q : f.questions) {
        EXPECT_TRUE(std::isfinite(q.facility));
        EXPECT_TRUE(!q.discrimination || std::isfinite(*q.discrimination));
        EXPECT_TRUE(!q.upperLower || std::isfinite(*q.upperLower));
    }
    const auto doc = nlohmann::json::parse(figuresAsJson(f));
    EXPECT_TRUE(doc["alpha"].is_null());
    EXPECT_TRUE(doc["alphaMissing"].is_string());
    for (std::size_t i = 0; i < f.questions.size(); ++i)
        EXPECT_EQ(doc["questions"][i]["discrimination"].is_null(),
                  !f.questions[i].discrimination.has_value());
}

INSTANTIATE_TEST_SUITE_P(ClassStats, Edges, testing::ValuesIn(edgeCases), caseName<EdgeCase>);

TEST(ClassStats, OneLearnerHasNoGroupsNorDiscrimination)
{
    const ClassFigures f = computeClassFigures(classOf({"RWR"}), Pick::First);
    EXPECT_NEAR(f.mean, 200.0 / 3, 1e-9);
    EXPECT_NEAR(f.median, 200.0 / 3, 1e-9);
    EXPECT_EQ(f.histogram[6], 1);
    for (const QuestionFigures& q : f.questions) {
        EXPECT_FALSE(q.discrimination.has_value());
        EXPECT_FALSE(q.upperLower.has_value());
        EXPECT_FALSE(q.checkKey);
    }
}

// Answer counts by group, and the wrong answer the upper group prefers: "check the key".
TEST(ClassStats, ChoicesByGroupAndCheckTheKey)
{
    // Seven learners: groups of round(1.89) = 2. The stronger learners (by the other questions)
    // tick C on question 1, whose key says A.
    std::vector<ResultFile> files = classOf({"WRRR", "WRRR", "RRRW", "RRWW", "RWWW", "RWWW", "NWWW"});
    for (int i : {0, 1})
        files[std::size_t(i)].attempts[0].answers[0].ticked = "C";
    files[3].attempts[0].answers[0].ticked = "AD"; // a multiple answer counts for each letter
    const ClassFigures f = computeClassFigures(files, Pick::First);
    ASSERT_EQ(f.groupSize, 2);
    const QuestionFigures& q = f.questions[0];
    ASSERT_EQ(q.choices.size(), 4u); // A to D: D is the last letter ticked
    // Upper: L1, L2 (75 %, before L3 by name); lower: L7 (0 %) and L6 (25 %, after L5 by name).
    EXPECT_EQ(q.choices[0].total, 4); // A: L3, L4, L5, L6
    EXPECT_TRUE(q.choices[0].right);
    EXPECT_EQ(q.choices[2].total, 2); // C: L1, L2
    EXPECT_EQ(q.choices[2].upper, 2);
    EXPECT_EQ(q.choices[2].lower, 0);
    EXPECT_TRUE(q.choices[2].checkKey);
    EXPECT_EQ(q.choices[3].total, 1);
    EXPECT_FALSE(q.choices[1].checkKey);
    EXPECT_EQ(q.unanswered, 1);
    EXPECT_EQ(q.unansweredLower, 1);
    EXPECT_TRUE(q.checkKey);
    EXPECT_TRUE(q.lowDiscrimination);
}

TEST(ClassStats, PickFirstBestLast)
{
    // One learner over two files: 50 % first, 100 % in the middle, 0 % last, and 100 % again later.
    std::vector<ResultFile> files{{"a.json", {attempt("Ann", "RW", 10), attempt("Ann", "WW", 30)}},
                                  {"b.json", {attempt("Ann", "RR", 20), attempt("Ann", "RR", 40)}},
                                  {"c.json", {attempt("Bo", "WW", 5)}}};
    files[0].attempts.push_back(attempt("Ann", "R", 1));
    files[0].attempts.back().kind = "retake"; // never counted
    const struct {
        Pick pick;
        double percent;
        std::int64_t file;
    } cases[] = {{Pick::First, 50, 0}, {Pick::Best, 100, 1}, {Pick::Last, 100, 1}};
    for (const auto& c : cases) {
        const ClassFigures f = computeClassFigures(files, c.pick);
        ASSERT_EQ(f.learners.size(), 2u);
        EXPECT_EQ(f.learners[0].name, "Ann");
        EXPECT_EQ(f.learners[0].percent, c.percent) << pickName(c.pick);
        EXPECT_EQ(f.learners[0].attempts, 4);
        EXPECT_EQ(f.attempts, 5);
        EXPECT_EQ(f.otherAttempts, 1);
    }
    // Best with a tie: the earlier of the two full scores.
    const ClassFigures best = computeClassFigures(files, Pick::Best);
    EXPECT_EQ(best.learners[0].file, "b.json");
}

// A learner without a name is known by the file's name; two files with one name are one learner.
TEST(ClassStats, LearnersByNameOrFile)
{
    std::vector<ResultFile> files{{"x.json", {attempt("", "RR", 1)}},
                                  {"y.json", {attempt("", "WW", 1)}},
                                  {"z1.json", {attempt("Zoe", "RW", 1)}},
                                  {"z2.json", {attempt("Zoe", "RR", 2)}}};
    const ClassFigures f = computeClassFigures(files, Pick::First);
    ASSERT_EQ(f.learners.size(), 3u);
    EXPECT_EQ(f.learners[0].name, "Zoe");
    EXPECT_EQ(f.learners[0].percent, 50);
    EXPECT_EQ(f.learners[1].name, "x.json");
    EXPECT_EQ(f.learners[2].name, "y.json");
}

// A changed pool is matched question by question, and said; other pools and files without a
// usable test are named, never mixed in.
TEST(ClassStats, ChangedPoolPerQuestion)
{
    std::vector<ResultFile> files{
        {"a1.json", {attempt("A1", "RRW", 1, "v1", {"q1", "q2", "q3"})}},
        {"a2.json", {attempt("A2", "RWW", 1, "v1", {"q1", "q2", "q3"})}},
        {"b1.json", {attempt("B1", "RRR", 1, "v2", {"q1", "q2", "q4"})}},
        {"other.json", {attempt("O", "RR", 1, "zz", {"x1", "x2"})}},
        {"retake.json", {attempt("R", "R", 1)}},
        {"old.json", {attempt("Old", "", 1)}},
    };
    files[4].attempts[0].kind = "retake";
    const ClassFigures f =
        computeClassFigures(files, Pick::First, {{"bad.json", SkippedFile::Why::Damaged, "x"}});
    ASSERT_EQ(f.learners.size(), 3u);
    ASSERT_EQ(f.versions.size(), 2u);
    EXPECT_TRUE(f.versions[0].main);
    EXPECT_EQ(f.versions[0].sha256, "v1");
    EXPECT_EQ(f.versions[0].learners, 2);
    EXPECT_EQ(f.versions[1].learners, 1);
    ASSERT_EQ(f.questions.size(), 4u);
    const std::vector<std::string> order{"q1", "q2", "q3", "q4"};
    const std::vector<int> asked{3, 3, 2, 1};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(f.questions[i].identity, order[i]);
        EXPECT_EQ(f.questions[i].learners, asked[i]);
        EXPECT_EQ(f.questions[i].everyone, asked[i] == 3);
    }
    EXPECT_FALSE(f.questions[3].inMain);
    EXPECT_NEAR(f.questions[2].facility, 0, 1e-12); // q3: wrong for both who were asked
    EXPECT_EQ(f.alphaQuestions, 2);
    ASSERT_EQ(f.skipped.size(), 4u);
    EXPECT_EQ(f.skipped[0].file, "bad.json");
    EXPECT_EQ(f.skipped[1].file, "other.json");
    EXPECT_EQ(f.skipped[1].why, SkippedFile::Why::OtherPool);
    EXPECT_EQ(f.skipped[1].detail, "Pool zz");
    EXPECT_EQ(f.skipped[2].why, SkippedFile::Why::NoTest);
    EXPECT_EQ(f.skipped[3].why, SkippedFile::Why::NoAnswers);
}

TEST(ClassStats, HistogramBands)
{
    // 0 %, 10 %, 90 %, 100 % of ten questions: the bands are 0-9, 10-19, ..., 90-100.
    const ClassFigures f = computeClassFigures(
        classOf({"WWWWWWWWWW", "RWWWWWWWWW", "RRRRRRRRRW", "RRRRRRRRRR", "RRRRRRRWWW"}), Pick::First);
    EXPECT_EQ(f.histogram[0], 1);
    EXPECT_EQ(f.histogram[1], 1);
    EXPECT_EQ(f.histogram[7], 1);
    EXPECT_EQ(f.histogram[9], 2);
}

struct Damaged {
    const char* name;
    const char* text;
    const char* error;
};

class DamagedFile : public testing::TestWithParam<Damaged> {};

const Damaged damagedFiles[] = {
    {"cut short", R"([{"evaluatedMs": 1, "answers": [)", "not valid JSON"},
    {"an object", R"({"evaluatedMs": 1})", "not a list of attempts"},
    {"no time", R"([{"kind": "whole"}])", "an attempt lacks its time of evaluation"},
    {"answers not a list", R"([{"evaluatedMs": 1, "answers": 3}])", "an attempt's answers are not a list"},
    {"no identity", R"([{"evaluatedMs": 1, "answers": [{"verdict": "right"}]}])",
     "an answer lacks its question's identity"},
    {"bad verdict", R"([{"evaluatedMs": 1, "answers": [{"identity": "1", "verdict": "maybe"}]}])",
     "an answer has no verdict"},
    {"bad letters",
     R"([{"evaluatedMs": 1, "answers": [{"identity": 1, "verdict": "wrong", "ticked": "a<"}]}])",
     "an answer's letters are not A to Z"},
    {"not UTF-8", "[\xff]", "not valid JSON"},
};

TEST_P(DamagedFile, IsRefusedWithItsReason)
{
    const ParsedFile p = parseResultFile(GetParam().text, "f.json");
    EXPECT_FALSE(p.file.has_value());
    EXPECT_EQ(p.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(ClassStats, DamagedFile, testing::ValuesIn(damagedFiles), caseName<Damaged>);

TEST(ClassStats, ReadsAResultFile)
{
    const ParsedFile p = parseResultFile(
        R"([{"id": 3, "learner": "Ann", "poolTitle": "T", "poolSha256": "ab", "kind": "whole",
             "evaluatedMs": 1700000000000, "answers": [
               {"number": 1, "poolNumber": 4, "identity": "-9223372036854775807", "question": "Q?",
                "ticked": "AC", "right": "A", "verdict": "wrong"},
               {"identity": 12, "verdict": "not answered"}]},
            {"evaluatedMs": 1, "kind": "retake"}])",
        "ann.json");
    ASSERT_TRUE(p.file.has_value()) << p.error;
    ASSERT_EQ(p.file->attempts.size(), 2u);
    const Attempt& a = p.file->attempts[0];
    EXPECT_EQ(a.learner, "Ann");
    EXPECT_EQ(a.evaluatedMs, 1700000000000);
    ASSERT_EQ(a.answers.size(), 2u);
    EXPECT_EQ(a.answers[0].identity, "-9223372036854775807");
    EXPECT_EQ(a.answers[0].poolNumber, 4);
    EXPECT_EQ(a.answers[0].ticked, "AC");
    EXPECT_EQ(a.answers[0].verdict, Verdict::Wrong);
    EXPECT_EQ(a.answers[1].identity, "12");
    EXPECT_EQ(a.answers[1].verdict, Verdict::NotAnswered);
    EXPECT_TRUE(p.file->attempts[1].answers.empty());
}
