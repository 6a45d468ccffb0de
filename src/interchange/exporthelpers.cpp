// SPDX-License-Identifier: MIT
#include "interchange/exporthelpers.h"

#include <cstdio>

#include "interchange/importbuilder.h"
#include "interchange/texts.h"
#include "pool/questiontext.h"

namespace brimlow::interchange {

ExportedQuestion exportedQuestion(const dbrec& q)
{
    ExportedQuestion out;
    const QuestionParts parts = SplitQuestion(q);
    for (std::size_t i = 0; i < parts.questionLines.size(); ++i) {
        if (i > 0)
            out.text += '\n';
        out.text += parts.questionLines[i];
    }
    int j = 0;
    for (const std::string& line : parts.answerLines) {
        ++j;
        ExportedQuestion::Answer a;
        a.right =
            j <= MaxAnswerMarks ? q.Right[j] != 0 : (!line.empty() && (line[0] == 'X' || line[0] == 'x'));
        a.text = AnswerContent(line);
        // The readers letter every answer; the letter goes back out only as the position.
        const std::string letter = answerLetterPrefix(j);
        if (!letter.empty() && a.text.starts_with(letter))
            a.text.erase(0, letter.size());
        out.rightCount += a.right ? 1 : 0;
        out.answers.push_back(std::move(a));
    }
    // Each remark line is followed by CR LF.
    std::string_view remark = q.Remark;
    while (!remark.empty()) {
        const std::size_t end = remark.find("\r\n");
        out.remark.append(remark.substr(0, end));
        if (end == std::string_view::npos || end + 2 == remark.size())
            break;
        out.remark += '\n';
        remark.remove_prefix(end + 2);
    }
    out.picture = q.Picture;
    if (q.Formatted && q.Formatted->answers.size() == out.answers.size() &&
        q.Formatted->feedback.size() == out.answers.size())
        out.formatted = q.Formatted.get();
    return out;
}

std::string unwritableReason(const ExportedQuestion& q)
{
    if (q.answers.empty())
        return u8(Interchange::tr("question without answers"));
    bool blank = true;
    std::size_t start = 0;
    while (blank && start <= q.text.size()) {
        const std::size_t end = std::min(q.text.find('\n', start), q.text.size());
        blank = isBlank(std::string_view(q.text).substr(start, end - start));
        start = end + 1;
    }
    return blank ? u8(Interchange::tr("question without text")) : std::string();
}

bool keepsAsPlainText(std::string_view text)
{
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    return text.empty() || (!space(text.front()) && !space(text.back()));
}

std::string htmlEscaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string preservingHtml(std::string_view text, std::string_view picture)
{
    std::string html = "<p style=\"white-space:pre-wrap\">";
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        html += htmlEscaped(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            break;
        html += "<br>";
        start = end + 1;
    }
    html += "</p>";
    if (!picture.empty())
        html += "<p><img src=\"" + htmlEscaped(picture) + "\"></p>";
    return html;
}

std::string weightText(int rightCount)
{
    if (rightCount <= 1)
        return "100";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.5f", 100.0 / rightCount);
    std::string w = buf;
    while (w.back() == '0')
        w.pop_back();
    if (w.back() == '.')
        w.pop_back();
    return w;
}

} // namespace brimlow::interchange
