// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "pool/pool.h"

namespace brimlow {

// A question's text taken apart again: the loader stores the question lines, an empty line and
// the answer lines as one text (each line preceded by CR LF).
struct QuestionParts {
    std::vector<std::string> questionLines;  // the question block's lines, in order
    std::vector<std::string> answerLines;    // the answer lines as shown (mark column included)
};

// Splits q.Text: the last q.AnswerCount lines are the answers. Never throws on odd texts; a text
// with fewer lines than AnswerCount gives the lines it has as answers.
QuestionParts SplitQuestion(const dbrec& q);

// The right answers' letters as the solution box lists them: " A C" (a space before each letter).
std::string RightLetters(const dbrec& q);

// The answer without its mark column: " B: Venus" gives "B: Venus".
std::string AnswerContent(const std::string& answerLine);

}  // namespace brimlow
