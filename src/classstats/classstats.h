// SPDX-License-Identifier: MIT
// Item statistics of a class: the learners' result files of one pool merged, the test's figures
// and each question's facility, discrimination and answer counts. Pure functions, no Qt.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "classstats/resultfile.h"

namespace brimlow::classstats {

// Which of a learner's tests of the whole pool counts.
enum class Pick { First, Best, Last };

// Below and above these a question is flagged.
constexpr double HardFacility = 0.30;
constexpr double EasyFacility = 0.90;
constexpr double LowDiscrimination = 0.25;
// The share of learners in each of the upper and lower groups.
constexpr double GroupShare = 0.27;

// A file left out of the report, and why.
struct SkippedFile {
    enum class Why {
        Damaged,   // unreadable: `detail` says what is wrong
        NoAnswers, // its tests carry no answers per question (an older version wrote it)
        NoTest,    // no test of the whole pool in it
        OtherPool, // its tests share no question with the pool of the report; `detail`: their title
    };
    std::string file;
    Why why = Why::Damaged;
    std::string detail;
};

// A version of the pool the learners' tests were taken of (told apart by the pool file's hash).
struct PoolVersion {
    std::string title;
    std::string sha256;
    int learners = 0;
    bool main = false; // the version most learners took: its questions come first
};

struct ChoiceCount {
    char letter = 'A';
    bool right = false;
    int total = 0; // learners who ticked it
    int upper = 0; // of them, in the upper group
    int lower = 0;
    bool checkKey = false; // a wrong answer ticked by more of the upper group than of the lower
};

struct QuestionFigures {
    std::string identity;
    int poolNumber = 0; // in the version it was taken from (the main one when it is there)
    std::string question;
    std::string right;
    int learners = 0;     // who were asked it
    bool inMain = true;   // part of the main version of the pool
    bool everyone = true; // asked of every learner in the report
    int rightCount = 0;
    double facility = 0; // share right, 0..1
    // The corrected item-total correlation: the question against the rest of the test. Nothing
    // when either has no variance or fewer than two learners were asked.
    std::optional<double> discrimination;
    // The share right in the upper group minus that in the lower one; nothing without both.
    std::optional<double> upperLower;
    std::vector<ChoiceCount> choices; // A up to the last letter anyone ticked or that is right
    int unanswered = 0, unansweredUpper = 0, unansweredLower = 0;
    bool tooHard = false; // facility below HardFacility
    bool tooEasy = false; // facility above EasyFacility
    bool lowDiscrimination = false;
    bool checkKey = false; // any choice has checkKey
    bool flagged() const { return tooHard || tooEasy || lowDiscrimination || checkKey; }
};

// Why there is no reliability figure.
enum class AlphaMissing { None, FewLearners, FewQuestions, NoVariance };

struct Learner {
    std::string name; // the learner's name, or the file's name when none was given
    std::string file;
    int asked = 0;
    int right = 0;
    double percent = 0;
    int attempts = 0; // tests of the whole pool in the files, of which one counts
    bool upper = false, lower = false;
};

struct ClassFigures {
    Pick pick = Pick::First;
    std::vector<Learner> learners;           // by name
    int attempts = 0;                        // every test of the whole pool read for them
    int otherAttempts = 0;                   // retakes and practice: not counted
    double mean = 0, median = 0;             // of the percentages
    std::optional<double> standardDeviation; // sample (n - 1); nothing for one learner
    std::optional<double> alpha;             // KR-20 over the questions everyone was asked
    AlphaMissing alphaMissing = AlphaMissing::FewLearners;
    int alphaQuestions = 0;                 // the questions everyone was asked
    int groupSize = 0;                      // learners in each of the upper and lower groups
    std::array<int, 10> histogram{};        // 0-9 %, 10-19 %, ..., 90-100 %
    std::vector<QuestionFigures> questions; // main version in pool order, then the others
    std::vector<PoolVersion> versions;
    std::vector<SkippedFile> skipped;
    bool empty() const { return learners.empty(); }
};

// The figures of the readable files; `skipped` is added to the report's list as it is.
ClassFigures computeClassFigures(const std::vector<ResultFile>& files, Pick pick,
                                 std::vector<SkippedFile> skipped = {});

// The figures as JSON numbers for scripts (keys in English, no NaN: missing figures are null).
std::string figuresAsJson(const ClassFigures& figures);

const char* pickName(Pick pick);

} // namespace brimlow::classstats
