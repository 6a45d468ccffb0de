// SPDX-License-Identifier: MIT
#include "interchange/bmlwriter.h"

#include <string_view>

#include "pool/questiontext.h"

namespace brimlow {
namespace {

constexpr std::string_view CrLf = "\r\n";

// A text line of a block: one starting with '#' would end the block.
void putTextLine(std::string& out, std::string_view line)
{
    if (line.starts_with('#'))
        out += ' ';
    out.append(line).append(CrLf);
}

} // namespace

std::string WriteBml(const PoolState& s)
{
    std::string out;
    for (auto [key, value] : {std::pair{"#Copyright", &s.PoolCopyright}, std::pair{"#Pool", &s.PoolName},
                              std::pair{"#Time", &s.PoolTime}})
        if (!value->empty())
            out.append(key).append(CrLf).append(*value).append(CrLf);

    for (int i = 1; i <= s.QuestionCount && i <= MaxQuestions; ++i) {
        const dbrec& q = s.Questions[i];
        QuestionParts parts = SplitQuestion(q);
        // The loader's "#2" puts an empty line after the question lines even without answers.
        const bool answerBlock = q.AnswerCount > 0 || std::string_view(q.Text).ends_with(CrLf);
        if (q.AnswerCount <= 0 && answerBlock && !parts.questionLines.empty() &&
            parts.questionLines.back().empty())
            parts.questionLines.pop_back();

        out.append("#1").append(CrLf);
        // A "#2" right after "#1" would be read as question text.
        if (parts.questionLines.empty())
            out.append(CrLf);
        for (const std::string& line : parts.questionLines)
            putTextLine(out, line);

        if (answerBlock) {
            out.append("#2").append(CrLf);
            int j = 0;
            for (const std::string& line : parts.answerLines) {
                ++j;
                std::string written = line;
                // The first column is the mark: X for a right answer among the first eight.
                const bool right = j <= MaxAnswerMarks && q.Right[j] != 0;
                const char first = written.empty() ? ' ' : written[0];
                if (right)
                    written = "X" + (written.empty() ? std::string() : written.substr(1));
                else if (first == '#' || (j <= MaxAnswerMarks && (first == 'X' || first == 'x')))
                    written[0] = ' ';
                out.append(written).append(CrLf);
            }
        }
        if (!q.Remark.empty()) {
            out.append("#3").append(CrLf);
            std::string_view remark = q.Remark;
            while (!remark.empty()) {
                const std::size_t end = remark.find(CrLf);
                putTextLine(out, remark.substr(0, end));
                if (end == std::string_view::npos)
                    break;
                remark.remove_prefix(end + 2);
            }
        }
        if (!q.Picture.empty()) {
            out.append("#4").append(CrLf);
            out.append(q.Picture.starts_with('#') ? "./" : "").append(q.Picture).append(CrLf);
        }
        // Every block ends at a marker line; this one also keeps the next "#1" from being read past.
        out.append("#").append(CrLf);
    }
    return out;
}

} // namespace brimlow
