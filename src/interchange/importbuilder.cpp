// SPDX-License-Identifier: MIT
#include "interchange/importbuilder.h"

#include <algorithm>

#include "interchange/texts.h"

namespace brimlow::interchange {
namespace {

constexpr std::string_view CrLf = "\r\n";
constexpr std::size_t MaxPictureChars = 255;

std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
}

// A .bml file ends at Ctrl-Z: it can be in no stored text.
std::string withoutCtrlZ(std::string_view s)
{
    std::string out(s);
    out.erase(std::remove(out.begin(), out.end(), '\x1A'), out.end());
    return out;
}

// One line of question or remark text as the loader gives it back from a .bml file.
std::string poolLine(std::string_view line)
{
    std::string out = withoutCtrlZ(line);
    if (out.empty())
        return " ";
    if (out.front() == '#')
        out.insert(out.begin(), ' ');
    return out;
}

void appendLines(std::string& remark, std::string_view text, const std::string& firstPrefix)
{
    if (isBlank(text))
        return;
    bool first = true;
    for (std::string_view line : splitLines(text)) {
        remark += first ? poolLine(firstPrefix + std::string(line)) : poolLine(line);
        remark += CrLf;
        first = false;
    }
}

// Answer text on one line: line breaks read as spaces.
std::string oneLine(std::string_view text)
{
    std::string out = withoutCtrlZ(text);
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return out;
}

} // namespace

std::string answerLetterPrefix(int j)
{
    if (j < 1 || j > 26)
        return {};
    return std::string(1, static_cast<char>('A' + j - 1)) + ": ";
}

bool isBlank(std::string_view s)
{
    return s.find_first_not_of(" \t") == std::string_view::npos;
}

std::string_view trimmed(std::string_view s)
{
    const std::size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

std::string firstCharacters(std::string_view utf8, std::size_t count)
{
    std::size_t chars = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0u) != 0x80u && chars++ == count)
            return std::string(utf8.substr(0, i));
    }
    return std::string(utf8);
}

std::string tooLongReason()
{
    return u8(Interchange::tr("question of more than %L1 characters with its answers: not read")
                  .arg(static_cast<qulonglong>(MaxQuestionChars)));
}

std::size_t characterCount(std::string_view utf8)
{
    std::size_t count = 0;
    for (char c : utf8)
        count += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u;
    return count;
}

PoolBuilder::PoolBuilder(PoolState& s, ImportResult& result) : s_(s), result_(result) {}

void PoolBuilder::skip(int line, std::string reason)
{
    result_.issues.push_back({line, std::move(reason), true});
}

void PoolBuilder::note(int line, std::string reason)
{
    result_.issues.push_back({line, std::move(reason), false});
}

// "$course$/top/Planets/Inner" names the pool "Planets/Inner": the context and the platform's top
// category are its own bookkeeping, not the teacher's words.
std::string categoryTitle(std::string_view name)
{
    name = trimmed(name);
    if (name.starts_with('$')) {
        const std::size_t end = name.find("$/", 1);
        if (end != std::string_view::npos)
            name.remove_prefix(end + 2);
    }
    if (name.starts_with("top/"))
        name.remove_prefix(4);
    return oneLine(trimmed(name));
}

void PoolBuilder::category(int line, std::string_view name)
{
    std::string title = categoryTitle(name);
    result_.notes.push_back({line, u8(Interchange::tr("category %1").arg(qs(trimmed(name)))), false});
    categories_.push_back(std::move(title));
}

void PoolBuilder::add(ImportedQuestion&& q)
{
    const std::vector<std::string_view> lines = splitLines(q.text);
    if (std::all_of(lines.begin(), lines.end(), [](std::string_view l) { return isBlank(l); })) {
        skip(q.line, u8(Interchange::tr("question without text")));
        return;
    }
    if (q.answers.empty()) {
        skip(q.line, u8(Interchange::tr("question without answers")));
        return;
    }
    // Nothing could ever be ticked right: the check refuses such a question, so it is not taken.
    if (std::none_of(q.answers.begin(), q.answers.end(), [](const ImportedAnswer& a) { return a.right; })) {
        skip(q.line, u8(Interchange::tr("no right answer")));
        return;
    }
    if (full()) {
        countNotLoaded();
        return;
    }
    if (const auto rights = std::count_if(q.answers.begin(), q.answers.end(),
                                          [](const ImportedAnswer& a) { return a.right; });
        q.single && rights > 1)
        note(q.line, u8(Interchange::tr("one answer to choose, but %1 answers earn full marks: all of them "
                                        "must be ticked here")
                            .arg(rights)));

    dbrec& rec = s_.Questions[++s_.QuestionCount];
    result_.questionLines.push_back(q.line);
    rec.Text.clear();
    for (std::string_view line : lines)
        rec.Text.append(CrLf).append(poolLine(line));
    rec.Text.append(CrLf);

    int rightAfterEighth = 0;
    const int count = static_cast<int>(q.answers.size());
    for (int j = 1; j <= count; ++j) {
        const ImportedAnswer& a = q.answers[static_cast<std::size_t>(j - 1)];
        // The loader shows an X mark past the eighth answer and marks nothing there.
        const char mark = a.right && j > MaxAnswerMarks ? 'X' : ' ';
        rec.Text.append(CrLf).append(1, mark).append(answerLetterPrefix(j)).append(oneLine(a.text));
        if (a.right && j <= MaxAnswerMarks)
            rec.Right[j] = 1;
        if (a.right && j > MaxAnswerMarks)
            ++rightAfterEighth;
    }
    rec.AnswerCount = count;

    rec.Remark.clear();
    appendLines(rec.Remark, q.generalFeedback, {});
    for (int j = 1; j <= count; ++j) {
        const std::string& fb = q.answers[static_cast<std::size_t>(j - 1)].feedback;
        const std::string letter = answerLetterPrefix(j);
        appendLines(rec.Remark, fb, letter.empty() ? std::to_string(j) + ": " : letter);
    }

    // No file name holds control characters; a percent-encoded name could bring some.
    std::string picture = oneLine(q.picture);
    picture.erase(std::remove_if(picture.begin(), picture.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }),
                  picture.end());
    // A name starting with '#' would be a marker line in a .bml file; "./" keeps it the same file.
    if (!picture.empty() && picture.front() == '#')
        picture.insert(0, "./");
    rec.Picture = firstCharacters(picture, MaxPictureChars);

    rec.Formatted.reset();
    auto formatted = std::make_shared<FormattedQuestion>();
    formatted->text = std::move(q.formattedText);
    formatted->generalFeedback = std::move(q.formattedGeneralFeedback);
    for (ImportedAnswer& a : q.answers) {
        formatted->answers.push_back(std::move(a.formattedText));
        formatted->feedback.push_back(std::move(a.formattedFeedback));
    }
    if (formatted->formatted())
        rec.Formatted = std::move(formatted);

    if (rightAfterEighth > 0)
        note(q.line,
             u8(Interchange::tr("%1 answers: a right answer after the eighth is shown, but not marked")
                    .arg(count)));
    else if (count > MaxAnswerMarks)
        note(q.line, u8(Interchange::tr("%1 answers: only the first eight can be chosen").arg(count)));
}

void PoolBuilder::finish()
{
    result_.tooManyQuestions = result_.questionsNotLoaded > 0;
    constexpr std::size_t MaxTitleChars = 255;
    if (categories_.size() == 1 && s_.PoolName.empty() && !categories_.front().empty() &&
        categories_.front() != "top")
        s_.PoolName = firstCharacters(categories_.front(), MaxTitleChars);
    s_.LineKept = false;
    s_.WrongCount = 0;
    s_.NoLimit = false;
}

} // namespace brimlow::interchange
