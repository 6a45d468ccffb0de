// SPDX-License-Identifier: MIT
#include "interchange/aiken.h"

#include <algorithm>
#include <string>

#include "interchange/exporthelpers.h"
#include "interchange/importbuilder.h"
#include "interchange/texts.h"
#include "pool/linereader.h"
#include "pool/textencoding.h"

namespace brimlow {
namespace {

using namespace interchange;

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// "A. text" or "B) text": the letter, and the text after the marker.
bool answerLine(std::string_view line, char& letter, std::string_view& text)
{
    if (line.size() < 2 || !isLetter(line[0]) || (line[1] != '.' && line[1] != ')'))
        return false;
    if (line.size() > 2 && line[2] != ' ' && line[2] != '\t')
        return false;
    letter = upper(line[0]);
    text = trimmed(line.substr(2));
    return true;
}

bool startsWithAnswerKey(std::string_view line)
{
    constexpr std::string_view key = "ANSWER:";
    if (line.size() < key.size())
        return false;
    for (std::size_t i = 0; i < key.size(); ++i)
        if (upper(line[i]) != key[i])
            return false;
    return true;
}

class AikenReader {
public:
    explicit AikenReader(PoolBuilder& b) : b_(b) {}

    void read(std::string_view text)
    {
        LineSplitter lines(text);
        std::string_view line;
        while (lines.next(line))
            takeLine(trimmed(line), lines.lineNo());
        if (state_ != State::Idle)
            dropQuestion(u8(Interchange::tr("no ANSWER line")));
    }

private:
    enum class State { Idle, Question, Answers };

    void takeLine(std::string_view line, int lineNo)
    {
        char letter = 0;
        std::string_view answer;
        switch (state_) {
        case State::Idle:
            if (line.empty())
                return;
            if (startsWithAnswerKey(line)) {
                if (b_.full())
                    return;
                b_.skip(lineNo, u8(Interchange::tr("ANSWER line without a question")));
                return;
            }
            start(line, lineNo);
            return;
        case State::Question:
            if (startsWithAnswerKey(line)) {
                dropQuestion(u8(Interchange::tr("no answers before the ANSWER line")));
                return;
            }
            if (answerLine(line, letter, answer)) {
                addAnswer(letter, answer);
                state_ = State::Answers;
                return;
            }
            // Further question lines; an empty one stays as a paragraph break.
            if (!b_.full() && keep(line))
                q_.text.append("\n").append(line);
            return;
        case State::Answers:
            if (line.empty())
                return;
            if (answerLine(line, letter, answer)) {
                addAnswer(letter, answer);
                return;
            }
            if (startsWithAnswerKey(line)) {
                finish(trimmed(line.substr(7)));
                return;
            }
            // A line that is no answer: the question before it never got its ANSWER line.
            dropQuestion(u8(Interchange::tr("no ANSWER line")));
            start(line, lineNo);
            return;
        }
    }

    void start(std::string_view line, int lineNo)
    {
        state_ = State::Question;
        q_ = {};
        letters_.clear();
        q_.line = lineNo;
        chars_ = 0;
        tooLong_ = false;
        if (!b_.full() && keep(line))
            q_.text.assign(line);
    }

    void addAnswer(char letter, std::string_view text)
    {
        letters_.push_back(letter);
        if (!b_.full() && keep(text))
            q_.answers.push_back({std::string(text), false, {}, {}, {}});
    }

    void finish(std::string_view key)
    {
        state_ = State::Idle;
        if (b_.full()) {
            b_.countNotLoaded();
            return;
        }
        if (tooLong_) {
            b_.skip(q_.line, tooLongReason());
            return;
        }
        if (key.size() != 1 || !isLetter(key[0])) {
            b_.skip(q_.line, u8(Interchange::tr("the ANSWER line names no single letter")));
            return;
        }
        const auto it = std::find(letters_.begin(), letters_.end(), upper(key[0]));
        if (it == letters_.end()) {
            b_.skip(q_.line, u8(Interchange::tr("the ANSWER line names no answer of the question")));
            return;
        }
        q_.answers[static_cast<std::size_t>(it - letters_.begin())].right = true;
        // Trailing empty lines of the question text are no paragraph breaks.
        while (!q_.text.empty() && q_.text.back() == '\n')
            q_.text.pop_back();
        b_.add(std::move(q_));
    }

    // Counts `text` against the bound; false once the question is past it (it is then emptied).
    bool keep(std::string_view text)
    {
        chars_ += characterCount(text) + 1;
        if (chars_ > MaxQuestionChars && !tooLong_) {
            tooLong_ = true;
            q_.text.clear();
            q_.text.shrink_to_fit();
            q_.answers.clear();
            q_.answers.shrink_to_fit();
        }
        return !tooLong_;
    }

    void dropQuestion(std::string reason)
    {
        state_ = State::Idle;
        if (b_.full())
            b_.countNotLoaded();
        else
            b_.skip(q_.line, std::move(reason));
    }

    PoolBuilder& b_;
    State state_ = State::Idle;
    ImportedQuestion q_;
    std::string letters_;
    std::size_t chars_ = 0;
    bool tooLong_ = false; // the question is past MaxQuestionChars
};

} // namespace

ImportResult ReadAiken(PoolState& s, std::string_view bytes, const ImportOptions&)
{
    ImportResult result;
    result.format = QuestionFileFormat::Aiken;
    PoolBuilder builder(s, result);
    const std::string text = PoolTextAsUtf8(bytes);
    AikenReader(builder).read(text);
    builder.finish();
    return result;
}

ExportResult WriteAiken(const PoolState& s)
{
    ExportResult out;
    for (int i = 1; i <= s.QuestionCount && i <= MaxQuestions; ++i) {
        const ExportedQuestion q = exportedQuestion(s.Questions[i]);
        std::string why = unwritableReason(q);
        if (why.empty() && q.rightCount != 1)
            why = u8(Interchange::tr("Aiken holds one right answer; this question has %1").arg(q.rightCount));
        else if (why.empty() && !q.remark.empty())
            why = u8(Interchange::tr("Aiken holds no remark"));
        else if (why.empty() && !q.picture.empty())
            why = u8(Interchange::tr("Aiken holds no picture"));
        else if (why.empty() && q.answers.size() > 26)
            why = u8(Interchange::tr("Aiken holds at most 26 answers"));
        if (!why.empty()) {
            out.issues.push_back({i, why, true});
            continue;
        }
        // One question line: the lines joined, blank ones left out.
        std::string line;
        std::size_t start = 0;
        while (start <= q.text.size()) {
            const std::size_t end = std::min(q.text.find('\n', start), q.text.size());
            const std::string_view part = trimmed(std::string_view(q.text).substr(start, end - start));
            if (!part.empty())
                line.append(line.empty() ? "" : " ").append(part);
            start = end + 1;
        }
        // A byte order mark opening the file would be taken for the encoding's, not for text.
        if (out.bytes.empty() && line.starts_with("\xEF\xBB\xBF"))
            out.bytes += '\n';
        out.bytes += line + "\n";
        char right = 'A';
        for (std::size_t j = 0; j < q.answers.size(); ++j) {
            const char letter = static_cast<char>('A' + j);
            out.bytes.append(1, letter).append(". ").append(trimmed(q.answers[j].text)).append("\n");
            if (q.answers[j].right)
                right = letter;
        }
        out.bytes.append("ANSWER: ").append(1, right).append("\n\n");
        ++out.questionsWritten;
    }
    return out;
}

} // namespace brimlow
