// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "interchange/interchange.h"
#include "pool/pool.h"

namespace brimlow::interchange {

struct ImportedAnswer {
    std::string text; // UTF-8; line breaks become spaces
    bool right = false;
    std::string feedback; // lines separated by '\n'
    // The text and feedback as the file wrote them (HTML, Markdown or plain).
    FormattedText formattedText;
    FormattedText formattedFeedback;
};

// One question as a reader found it, in plain UTF-8 text.
struct ImportedQuestion {
    int line = 0;     // where it starts in the file
    std::string text; // question lines separated by '\n'
    std::vector<ImportedAnswer> answers;
    std::string generalFeedback; // lines separated by '\n'
    std::string picture;
    // The question text and general feedback as the file wrote them. When any text of the
    // question is HTML or Markdown, the pool keeps them all beside the plain text.
    FormattedText formattedText;
    FormattedText formattedGeneralFeedback;
    // The platform lets the learner choose one answer only. Several right answers then change
    // the question: here all of them must be ticked.
    bool single = false;
};

// Stores questions into the pool as the loader would have stored them from a .bml file that says
// the same, so a pool read from any format shows, scores and converts alike:
//   Text    CR LF, the question lines, CR LF, an empty line, then one line per answer ("A: text"
//           behind the mark column); an empty line reads " " and a line starting with '#' gets a
//           space before it, as a .bml file has to write it;
//   Right   answers 1 to 8 only; a right answer after the eighth keeps a visible X, as the loader;
//   Remark  the general feedback, then each answer's feedback as "A: feedback";
//   Picture at most 255 characters.
class PoolBuilder {
public:
    PoolBuilder(PoolState& s, ImportResult& result);

    bool full() const { return s_.QuestionCount >= MaxQuestions; }
    // Stores `q`, or counts it as not loaded when 500 questions are stored already.
    void add(ImportedQuestion&& q);
    void skip(int line, std::string reason);
    void note(int line, std::string reason);
    // A category line or element: information only. The file's only category names the pool
    // when nothing else does.
    void category(int line, std::string_view name);
    void countNotLoaded() { ++result_.questionsNotLoaded; }
    // Sets the counts and flags the loader sets after a load.
    void finish();

private:
    PoolState& s_;
    ImportResult& result_;
    std::vector<std::string> categories_;
};

// One question with its answers and feedback may hold at most this many characters, as the
// learning platform bounds a text; a longer one is skipped with tooLongReason().
inline constexpr std::size_t MaxQuestionChars = 4'000'000;
std::string tooLongReason();
// The characters (code points) of UTF-8 text; a byte that starts no sequence counts as one.
std::size_t characterCount(std::string_view utf8);

// Helpers the readers and writers share.
std::string answerLetterPrefix(int j);        // "A: " for answer 1, "" past the 26th
bool isBlank(std::string_view s);             // only spaces and tabs, or nothing
std::string_view trimmed(std::string_view s); // without spaces, tabs, CR and LF at both ends
std::string firstCharacters(std::string_view utf8, std::size_t count);

} // namespace brimlow::interchange
