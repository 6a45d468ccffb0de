// SPDX-License-Identifier: MIT
#include "interchange/gift.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "interchange/exporthelpers.h"
#include "interchange/importbuilder.h"
#include "interchange/picturestore.h"
#include "interchange/textconvert.h"
#include "interchange/texts.h"
#include "pool/linereader.h"
#include "pool/textencoding.h"

namespace brimlow {
namespace {

using namespace interchange;

enum class TextFormat { Moodle, Html, Plain, Markdown };

constexpr std::string_view CategoryKey = "$CATEGORY:";
// Where the answers of a missing-word question go in its text.
constexpr std::string_view MissingWordBlank = "_____";

// The first `token` at or after `from` that no backslash escapes. (Hot: a plain loop, no calls.)
std::size_t findUnescaped(std::string_view s, std::string_view token, std::size_t from)
{
    const char first = token.front();
    for (std::size_t i = from; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\\') {
            ++i;
            continue;
        }
        if (c == first && s.size() - i >= token.size() &&
            (token.size() == 1 || s.compare(i + 1, token.size() - 1, token.substr(1)) == 0))
            return i;
    }
    return std::string_view::npos;
}

// The next unescaped answer mark, '=' or '~'.
std::size_t findUnescapedMark(std::string_view s, std::size_t from)
{
    for (std::size_t i = from; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\\')
            ++i;
        else if (c == '=' || c == '~')
            return i;
    }
    return std::string_view::npos;
}

bool isEscapable(char c)
{
    switch (c) {
    case '~':
    case '=':
    case '#':
    case '{':
    case '}':
    case ':':
    case '\\':
        return true;
    default:
        return false;
    }
}

std::string unescaped(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char next = s[++i];
        if (next == 'n')
            out += '\n';
        else if (isEscapable(next))
            out += next;
        else
            out.append(1, '\\').append(1, next);
    }
    return out;
}

std::string escaped(std::string_view s)
{
    std::string out;
    out.reserve(s.size() + s.size() / 8);
    for (char c : s) {
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        if (isEscapable(c))
            out += '\\';
        out += c;
    }
    return out;
}

struct FormatMarker {
    std::string_view text;
    TextFormat format;
};
constexpr FormatMarker FormatMarkers[] = {{"[html]", TextFormat::Html},
                                          {"[moodle]", TextFormat::Moodle},
                                          {"[plain]", TextFormat::Plain},
                                          {"[markdown]", TextFormat::Markdown}};

// Takes a leading "[html]", "[moodle]", "[plain]" or "[markdown]" off `s`.
TextFormat takeFormat(std::string_view& s, TextFormat inherited)
{
    s = trimmed(s);
    for (const FormatMarker& m : FormatMarkers) {
        if (s.starts_with(m.text)) {
            s = trimmed(s.substr(m.text.size()));
            return m.format;
        }
    }
    return inherited;
}

bool startsWithFormatMarker(std::string_view s)
{
    return std::any_of(std::begin(FormatMarkers), std::end(FormatMarkers),
                       [s](const FormatMarker& m) { return s.starts_with(m.text); });
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'a' && x <= 'z' ? x - 32 : x) == (y >= 'a' && y <= 'z' ? y - 32 : y);
           });
}

class GiftReader {
public:
    GiftReader(PoolBuilder& builder, const ImportOptions& options) : b_(builder), options_(options) {}

    void read(std::string_view text)
    {
        LineSplitter lines(text);
        std::string_view line;
        while (lines.next(line))
            takeLine(line, lines.lineNo());
        endChunk();
    }

private:
    void takeLine(std::string_view line, int lineNo)
    {
        const std::size_t lead = line.find_first_not_of(" \t");
        if (lead == std::string_view::npos) {
            endChunk();
            return;
        }
        if (line.substr(lead).starts_with("//"))
            return;
        if (b_.full()) {
            // Past the 500th question only questions are counted: a chunk is one unless it is a
            // lone category line.
            if (!inChunk_) {
                inChunk_ = true;
                countChunk_ = !line.substr(lead).starts_with(CategoryKey);
            } else {
                countChunk_ = true;
            }
            return;
        }
        if (!inChunk_) {
            inChunk_ = true;
            chunk_.clear();
            lineStarts_.clear();
            chunkChars_ = 0;
            tooLong_ = false;
        } else if (!tooLong_) {
            chunk_ += '\n';
        }
        // A question past the bound is only followed to its end, not kept.
        chunkChars_ += characterCount(line) + 1;
        if (chunkChars_ > MaxQuestionChars && !tooLong_) {
            tooLong_ = true;
            tooLongLine_ = lineStarts_.empty() ? lineNo : lineStarts_.front().line;
            chunk_.clear();
            chunk_.shrink_to_fit();
            lineStarts_.clear();
        }
        if (tooLong_)
            return;
        lineStarts_.push_back({chunk_.size(), lineNo});
        chunk_.append(line);
    }

    void endChunk()
    {
        if (!inChunk_)
            return;
        inChunk_ = false;
        if (tooLong_ && !b_.full()) {
            b_.skip(tooLongLine_, tooLongReason());
            tooLong_ = false;
        } else if (!chunk_.empty() && !b_.full()) {
            readQuestion(chunk_);
            chunk_.clear();
        } else if (countChunk_) {
            b_.countNotLoaded();
        }
        countChunk_ = false;
    }

    int lineAt(std::size_t offset) const
    {
        auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset,
                                   [](std::size_t o, const LineStart& l) { return o < l.offset; });
        return it == lineStarts_.begin() ? lineStarts_.front().line : std::prev(it)->line;
    }

    // One chunk of lines between blank lines: a category, a question, or both.
    void readQuestion(std::string_view c)
    {
        rich_.takeFlattened();
        std::size_t pos = c.find_first_not_of(" \t\n");
        if (c.substr(pos).starts_with(CategoryKey)) {
            const std::size_t end = c.find('\n', pos);
            b_.category(lineAt(pos),
                        c.substr(pos + CategoryKey.size(),
                                 end == std::string_view::npos ? end : end - pos - CategoryKey.size()));
            pos = end;
            if (pos == std::string_view::npos)
                return;
            pos = c.find_first_not_of(" \t\n", pos);
            if (pos == std::string_view::npos)
                return;
        }
        const int line = lineAt(pos);
        if (c.substr(pos).starts_with("::")) {
            const std::size_t end = findUnescaped(c, "::", pos + 2);
            if (end == std::string_view::npos)
                return b_.skip(line, u8(Interchange::tr("title without closing ::")));
            pos = end + 2;
        }
        const std::size_t open = findUnescaped(c, "{", pos);
        if (open == std::string_view::npos)
            return b_.skip(line, u8(Interchange::tr("description (no answers)")));
        const std::size_t close = findUnescaped(c, "}", open + 1);
        if (close == std::string_view::npos)
            return b_.skip(lineAt(open), u8(Interchange::tr("unterminated {")));
        if (const std::size_t inner = findUnescaped(c, "{", open + 1); inner < close)
            return b_.skip(lineAt(inner),
                           u8(Interchange::tr("{ inside the answers (write \\{ for the character)")));
        // Text after the answers makes a missing-word question: the answers fill a blank.
        std::string withBlank;
        std::string_view rawText = c.substr(pos, open - pos);
        if (!trimmed(c.substr(close + 1)).empty()) {
            withBlank.append(rawText).append(MissingWordBlank).append(c.substr(close + 1));
            rawText = withBlank;
        }
        const TextFormat format = takeFormat(rawText, TextFormat::Moodle);
        std::string_view answers = c.substr(open + 1, close - open - 1);
        std::string_view general;
        if (const std::size_t g = findUnescaped(answers, "####", 0); g != std::string_view::npos) {
            general = answers.substr(g + 4);
            answers = answers.substr(0, g);
        }
        answers = trimmed(answers);
        if (answers.empty())
            return b_.skip(line, u8(Interchange::tr("essay question")));
        if (answers.front() == '#')
            return b_.skip(line, u8(Interchange::tr("numerical question")));

        ImportedQuestion q;
        q.line = line;
        if (!readAnswers(answers, format, q))
            return;
        QString image;
        q.text = plain(rawText, format, &image, &q.formattedText);
        if (!image.isEmpty()) {
            std::string error;
            q.picture =
                PictureFromImageSource(image, nullptr, options_.pictureFolder, error, options_.heldPictures);
            if (!error.empty())
                b_.note(line, u8(Interchange::tr("picture not written: %1").arg(qs(error))));
        }
        q.generalFeedback = plainField(general, format, &q.formattedGeneralFeedback);
        if (rich_.takeFlattened())
            b_.note(line, flattenedReason());
        b_.add(std::move(q));
    }

    // Fills q's answers; false when the question is no multiple-choice or true/false question (it
    // is then reported).
    bool readAnswers(std::string_view a, TextFormat format, ImportedQuestion& q)
    {
        const std::size_t hash = findUnescaped(a, "#", 0);
        const std::string_view head = trimmed(a.substr(0, hash));
        const bool isTrue = equalsIgnoringCase(head, "T") || equalsIgnoringCase(head, "TRUE");
        if (isTrue || equalsIgnoringCase(head, "F") || equalsIgnoringCase(head, "FALSE")) {
            // {T#shown for a wrong answer#shown for a right one}
            std::string_view wrongFb, rightFb;
            if (hash != std::string_view::npos) {
                const std::string_view rest = a.substr(hash + 1);
                const std::size_t second = findUnescaped(rest, "#", 0);
                wrongFb = rest.substr(0, second);
                if (second != std::string_view::npos)
                    rightFb = rest.substr(second + 1);
            }
            for (const bool answer : {true, false}) {
                ImportedAnswer truth;
                truth.text = answer ? "True" : "False";
                truth.right = answer == isTrue;
                truth.formattedText.source = truth.text;
                truth.feedback =
                    plainField(truth.right ? rightFb : wrongFb, format, &truth.formattedFeedback);
                q.answers.push_back(std::move(truth));
            }
            return true;
        }
        if (a.front() != '=' && a.front() != '~') {
            b_.skip(q.line, u8(Interchange::tr("answers that start with neither = nor ~")));
            return false;
        }

        struct Token {
            char marker;
            std::string_view body;
            bool tilde; // written with '~', which makes a multiple-choice question
        };
        std::vector<Token> tokens;
        for (std::size_t at = 0; at < a.size();) {
            // "~=" is one mark, a right answer's, as the platform reads it: not an empty wrong
            // answer followed by a right one.
            char marker = a[at];
            std::size_t bodyAt = at + 1;
            if (marker == '~' && bodyAt < a.size() && a[bodyAt] == '=') {
                marker = '=';
                ++bodyAt;
            }
            const std::size_t next = findUnescapedMark(a, bodyAt);
            tokens.push_back({marker, a.substr(bodyAt, next == std::string_view::npos ? next : next - bodyAt),
                              a[at] == '~'});
            at = next;
        }
        const bool multipleChoice =
            std::any_of(tokens.begin(), tokens.end(), [](const Token& t) { return t.tilde; });
        if (!multipleChoice) {
            const bool matching = std::any_of(tokens.begin(), tokens.end(), [](const Token& t) {
                return findUnescaped(t.body, "->", 0) != std::string_view::npos;
            });
            b_.skip(q.line, matching ? u8(Interchange::tr("matching question"))
                                     : u8(Interchange::tr("short answer question")));
            return false;
        }
        // Without weights the learner chooses one answer.
        q.single = true;
        for (const Token& t : tokens) {
            std::string_view body = t.body;
            bool right = t.marker == '=';
            if (body.starts_with('%')) {
                q.single = false;
                // A weight: "%50%", "%-100%", "%33.33333%"; a positive one marks a right answer.
                const std::size_t end = body.find('%', 1);
                double weight = 0;
                if (end != std::string_view::npos) {
                    const char* first = body.data() + 1;
                    const char* last = body.data() + end;
                    const auto [ptr, ec] = std::from_chars(first, last, weight);
                    if (ec == std::errc() && ptr == last) {
                        right = weight > 0;
                        body.remove_prefix(end + 1);
                    }
                }
            }
            const std::size_t fb = findUnescaped(body, "#", 0);
            ImportedAnswer answer;
            answer.right = right;
            answer.text = plainField(body.substr(0, fb), format, &answer.formattedText);
            if (fb != std::string_view::npos)
                answer.feedback = plainField(body.substr(fb + 1), format, &answer.formattedFeedback);
            q.answers.push_back(std::move(answer));
        }
        return true;
    }

    // An answer or a feedback: its own format marker, else the question's.
    std::string plainField(std::string_view raw, TextFormat inherited, FormattedText* formatted)
    {
        const TextFormat format = takeFormat(raw, inherited);
        return plain(raw, format, nullptr, formatted);
    }

    // The plain text of `raw`; `formatted` gets the text as written, with its kind.
    std::string plain(std::string_view raw, TextFormat format, QString* image, FormattedText* formatted)
    {
        raw = trimmed(raw);
        std::string text = unescaped(raw);
        if (format == TextFormat::Html || format == TextFormat::Markdown) {
            PlainText p =
                format == TextFormat::Html ? rich_.fromHtml(qs(text)) : rich_.fromMarkdown(qs(text));
            if (image)
                *image = p.firstImage;
            formatted->kind = format == TextFormat::Html ? TextKind::Html : TextKind::Markdown;
            formatted->source = std::move(text);
            StoreTextPictures(*formatted, p.images, nullptr, options_.pictureFolder, options_.heldPictures);
            return std::move(p.text);
        }
        formatted->kind = TextKind::Plain;
        formatted->source = text;
        return text;
    }

    struct LineStart {
        std::size_t offset;
        int line;
    };

    PoolBuilder& b_;
    const ImportOptions& options_;
    RichTextConverter rich_;
    std::string chunk_;
    std::vector<LineStart> lineStarts_;
    bool inChunk_ = false;
    std::size_t chunkChars_ = 0;
    bool tooLong_ = false; // the chunk is past MaxQuestionChars
    int tooLongLine_ = 0;
    bool countChunk_ = false; // past the 500th question: the chunk is a question to count
};

bool asHtml(std::string_view text, std::string_view picture = {})
{
    return !picture.empty() || !keepsAsPlainText(text);
}

// Plain text that reads back the same, or HTML that does. Answers and feedback take the question
// text's format unless they name their own, so after an HTML question text plain ones name theirs.
std::string field(std::string_view text, bool afterHtml, std::string_view picture = {})
{
    if (asHtml(text, picture))
        return "[html]" + escaped(preservingHtml(text, picture));
    std::string out = escaped(text);
    // Text that would read as a format marker, a weight, a comment line or (at the start of the
    // file) a byte order mark gets an explicit format.
    if (afterHtml || startsWithFormatMarker(out) || out.starts_with('%') || out.starts_with("//") ||
        out.starts_with("\xEF\xBB\xBF"))
        out.insert(0, "[moodle]");
    return out;
}

// Whether a formatted text goes out as written: GIFT's reader trims a field, so whitespace at its
// ends, which may show in the plain text, would not come back; its plain text goes out then.
bool carriedAsWritten(const FormattedText& text)
{
    return text.formatted() && !text.namesFiles && trimmed(text.source).size() == text.source.size();
}

// A formatted text as the question's file wrote it, behind its format marker. Pictures it carried
// ("@@PLUGINFILE@@/..."), which GIFT cannot hold, are named by the files stored beside it.
std::string formattedField(const FormattedText& text)
{
    std::string source = text.source;
    for (const auto& [written, stored] : text.pictures) {
        if (!written.starts_with("@@PLUGINFILE@@"))
            continue;
        const std::string name = ImageSourceFor(stored);
        for (const char quote : {'"', '\''}) {
            const std::string from = quote + written + quote;
            const std::string to = quote + htmlEscaped(name) + quote;
            for (std::size_t at = source.find(from); at != std::string::npos;
                 at = source.find(from, at + to.size()))
                source.replace(at, from.size(), to);
        }
    }
    return (text.kind == TextKind::Markdown ? "[markdown]" : "[html]") + escaped(source);
}

} // namespace

ImportResult ReadGift(PoolState& s, std::string_view bytes, const ImportOptions& options)
{
    ImportResult result;
    result.format = QuestionFileFormat::Gift;
    PoolBuilder builder(s, result);
    const std::string text = PoolTextAsUtf8(bytes);
    GiftReader(builder, options).read(text);
    builder.finish();
    return result;
}

ExportResult WriteGift(const PoolState& s)
{
    ExportResult out;
    std::string& g = out.bytes;
    for (auto [key, value] : {std::pair{"Pool", &s.PoolName}, std::pair{"Copyright", &s.PoolCopyright},
                              std::pair{"Time", &s.PoolTime}})
        if (!value->empty())
            g.append("// ").append(key).append(": ").append(*value).append("\n");
    if (!g.empty())
        g += '\n';

    for (int i = 1; i <= s.QuestionCount && i <= MaxQuestions; ++i) {
        const ExportedQuestion q = exportedQuestion(s.Questions[i]);
        if (std::string why = unwritableReason(q); !why.empty()) {
            out.issues.push_back({i, why, true});
            continue;
        }
        const FormattedQuestion* f = q.formatted;
        bool html = asHtml(q.text, q.picture);
        if (f && carriedAsWritten(f->text)) {
            g += formattedField(f->text);
            html = true;
        } else {
            g += field(q.text, false, q.picture.empty() ? std::string() : ImageSourceFor(q.picture));
        }
        g += " {\n";
        const int wrongCount = static_cast<int>(q.answers.size()) - q.rightCount;
        // "=" marks the one right answer; several right answers (or no wrong one, which GIFT would
        // read as a short answer question) share 100% by weights, and a wrong one then costs.
        const bool plainMarks = q.rightCount == 1 && wrongCount > 0;
        const std::string rightMark = plainMarks ? "=" : "~%" + weightText(q.rightCount) + "%";
        const std::string wrongMark = q.rightCount > 1 ? "~%-100%" : "~";
        // Plain text and feedback after formatted text name their format, as field() does.
        const auto text = [html](const FormattedText& t) {
            return t.formatted() ? formattedField(t) : field(t.source, html);
        };
        for (std::size_t j = 0; j < q.answers.size(); ++j) {
            const ExportedQuestion::Answer& a = q.answers[j];
            g.append("\t").append(a.right ? rightMark : wrongMark);
            if (f) {
                g.append(carriedAsWritten(f->answers[j]) ? formattedField(f->answers[j])
                                                         : field(a.text, html));
                if (!f->feedback[j].source.empty())
                    g.append("#").append(text(f->feedback[j]));
            } else {
                g.append(field(a.text, html));
            }
            g.append("\n");
        }
        if (f ? !f->generalFeedback.source.empty() : !q.remark.empty())
            g.append("\t####").append(f ? text(f->generalFeedback) : field(q.remark, html)).append("\n");
        g += "}\n\n";
        ++out.questionsWritten;
    }
    return out;
}

} // namespace brimlow
