// SPDX-License-Identifier: MIT
#include "pool/questiontext.h"

#include <string_view>

namespace brimlow {

QuestionParts SplitQuestion(const dbrec& q)
{
    std::vector<std::string> lines;
    std::string_view text = q.Text;
    // Every line is preceded by CR LF, so the text starts with one.
    constexpr std::string_view crlf = "\r\n";
    if (text.substr(0, 2) == crlf)
        text.remove_prefix(2);
    else if (text.empty())
        return {};
    for (;;) {
        const std::size_t end = text.find(crlf);
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 2);
    }
    QuestionParts parts;
    const std::size_t answers = q.AnswerCount > 0 ? static_cast<std::size_t>(q.AnswerCount) : 0;
    const std::size_t firstAnswer = lines.size() > answers ? lines.size() - answers : 0;
    parts.answerLines.assign(lines.begin() + static_cast<std::ptrdiff_t>(firstAnswer), lines.end());
    // The empty line between the question and its answers belongs to neither.
    std::size_t questionEnd = firstAnswer;
    if (questionEnd > 0 && answers > 0 && lines[questionEnd - 1].empty())
        --questionEnd;
    parts.questionLines.assign(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(questionEnd));
    return parts;
}

std::string RightLetters(const dbrec& q)
{
    std::string letters;
    for (int j = 1; j <= MaxAnswerMarks; ++j) {
        if (q.Right[j] != 0) {
            letters.push_back(' ');
            letters.push_back(static_cast<char>('A' + j - 1));
        }
    }
    return letters;
}

std::string AnswerContent(const std::string& answerLine)
{
    return answerLine.empty() ? std::string() : answerLine.substr(1);
}

}  // namespace brimlow
