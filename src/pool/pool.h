// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace brimlow {

constexpr int MaxQuestions = 500;
constexpr int MaxAnswerMarks = 8; // answers A to H can be marked right

// A fixed table whose entries are numbered 1 to N, as question and answer numbers are.
// The off-by-one lives here and nowhere else.
template <typename T, int N> struct Table1 {
    std::array<T, N> entries{};

    static constexpr int size() { return N; }
    static constexpr bool valid(int i) { return i >= 1 && i <= N; }

    T& operator[](int i)
    {
        assert(valid(i));
        return entries[static_cast<std::size_t>(i - 1)];
    }
    const T& operator[](int i) const
    {
        assert(valid(i));
        return entries[static_cast<std::size_t>(i - 1)];
    }
    void fill(const T& value) { entries.fill(value); }
    bool operator==(const Table1&) const = default;
};

// A text as its author wrote it in a question file of another format, kept beside the plain text
// the pool shows and scores by, so that it can be shown and written out formatted.
enum class TextKind : std::uint8_t { Plain, Html, Markdown };
struct FormattedText {
    TextKind kind = TextKind::Plain;
    std::string source; // the text as the file held it (UTF-8); for Plain the plain text
    // Pictures the source names that came with the file: each name as the source writes it
    // ("@@PLUGINFILE@@/mars.png") and where it was stored (a path in the picture cache, or the
    // bare name while the converter holds the bytes).
    std::vector<std::pair<std::string, std::string>> pictures;
    // It also names pictures by a path or URL, which it does not carry. Written into another
    // file such a text could name a file it has no business with: writers give its plain text.
    bool namesFiles = false;

    bool formatted() const { return kind != TextKind::Plain; }
};

// Every text of one imported question, formatted or not. Answers are in the order of the answer
// lines; their feedback goes with them, as the file gave it.
struct FormattedQuestion {
    FormattedText text;
    std::vector<FormattedText> answers;
    std::vector<FormattedText> feedback;
    FormattedText generalFeedback;

    // Whether any of its texts is HTML or Markdown.
    bool formatted() const;
};

// One question of the pool.
struct dbrec {
    std::string Text; // starts with CR LF: question lines, an empty line, then the answer lines
    Table1<std::uint8_t, MaxAnswerMarks> Right; // 1 where answer j is right
    int AnswerCount = 0;                        // true number of answer lines, may exceed 8
    std::string Remark;                         // lines each followed by CR LF
    std::string Picture;                        // file name as written, at most 255 characters
    // The texts as formatted in an imported file; nullptr for plain texts, as every .bml pool has.
    std::shared_ptr<const FormattedQuestion> Formatted;
};

// The user's stored answer to one question.
struct TAnswerRec {
    std::uint8_t Answered = 0;
    Table1<std::uint8_t, MaxAnswerMarks> Chosen;
};

struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Bounds&) const = default;
};

// The one pool and the state of the one test that runs on it. Owned by the main window;
// a fresh object is a freshly started program.
struct PoolState {
    Table1<dbrec, MaxQuestions> Questions;
    Table1<TAnswerRec, MaxQuestions> Answers;
    Table1<std::int32_t, MaxQuestions> Order;
    Table1<std::int32_t, MaxQuestions> WrongList;

    // pool
    std::int32_t QuestionCount = 0;
    std::string PoolCopyright;
    std::string PoolName;
    std::string PoolTime;
    std::string PoolFolder; // folder of the loaded pool file; relative picture names resolve here

    // test
    std::int32_t CurQuestion = 0;
    std::int32_t Progress = 0;
    std::int32_t OrderPos = 0;
    std::int32_t StepCount = 0;
    bool Started = false;
    bool TestingMode = false;
    bool ShowInterim = false;
    bool TimeOver = false;
    bool NoLimit = false;
    // Mended: 64-bit, so counting down from the lowest accepted limit stays in range.
    std::int64_t MinutesLeft = 0;
    std::uint8_t SecondsLeft = 59;
    bool EvaluationShown = false;
    std::int32_t WrongCount = 0;
    std::uint8_t RightMarks = 0;
    Bounds SavedBounds;

    // reader
    bool LineKept = false;
    bool Enciphered = false;

    // The question on show, or nullptr when CurQuestion is no loaded question.
    dbrec* currentQuestion() { return isLoadedQuestion(CurQuestion) ? &Questions[CurQuestion] : nullptr; }
    bool isLoadedQuestion(int k) const { return k >= 1 && k <= QuestionCount && k <= MaxQuestions; }
};

// Empties the pool and the test state. Leaves QuestionCount, AnswerCount, StepCount, WrongCount,
// TestingMode, MinutesLeft, SecondsLeft, SavedBounds and WrongList as they are.
void ResetPool(PoolState& s);

} // namespace brimlow
