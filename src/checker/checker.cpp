// SPDX-License-Identifier: MIT
#include "checker/checker.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "pool/linereader.h"
#include "pool/loader.h"
#include "pool/pool.h"
#include "pool/questiontext.h"

namespace brimlow {

namespace fs = std::filesystem;

namespace {

using Kind = LoadEvent::Kind;

std::string inQuotes(std::string_view s)
{
    return "\"" + std::string(s) + "\"";
}

std::string plural(std::size_t n, const char* word)
{
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// Why the loader could not open a pool, from the error it gave (folders are told apart before).
std::string openFailureReason(const FileError& e)
{
    return e.systemError != 0 ? std::strerror(e.systemError) : "it cannot be read";
}

// The lines the events point at, read from the loaded bytes by the loader's own line reader: views
// of the bytes, as the file holds them, so that no line is copied, however long. They are only
// looked at for markers and header keys, which are ASCII and so the same bytes in Windows-1252,
// and quoted only when they are a header key with another case or blanks after it (ASCII again).
std::map<int, std::string_view> linesOfEvents(const LoadLog& log)
{
    std::set<int> wanted;
    for (const LoadEvent& e : log.events)
        wanted.insert(e.line);
    std::map<int, std::string_view> lines;
    PoolLineReader reader(log.bytes);
    std::string_view line;
    for (auto next = wanted.begin(); next != wanted.end() && reader.nextRaw(line);)
        if (reader.lineNo() == *next) {
            lines.emplace(*next, line);
            ++next;
        }
    return lines;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

struct HeaderKey {
    std::string_view key;
    std::string_view value;
};
constexpr std::array<HeaderKey, 3> headerKeys{{
    {"#Copyright", "copyright text"},
    {"#Pool", "pool name"},
    {"#Time", "time text"},
}};

// A marker line the author surely meant as a header key: another case or trailing blanks.
std::optional<HeaderKey> lookalikeHeaderKey(std::string_view line)
{
    std::string_view trimmed = line;
    while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t'))
        trimmed.remove_suffix(1);
    for (const HeaderKey& h : headerKeys)
        if (line != h.key && equalsIgnoringCase(trimmed, h.key))
            return h;
    return std::nullopt;
}

std::string lowerExtension(const fs::path& p)
{
    std::string ext = p.extension().string();
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

// Why the picture `name` of a pool in `folder` cannot be shown, or nothing when it can.
std::optional<std::string> pictureProblem(const fs::path& folder, const std::string& name)
{
    if (name.find_first_not_of(" \t") == std::string::npos)
        return "the picture name is empty, so no picture can be shown";
    const fs::path file = folder / fs::path(name);
    std::error_code ec;
    if (!fs::exists(file, ec))
        return "picture " + inQuotes(name) + " does not exist (looked for " + inQuotes(file.string()) + ")";
    if (fs::is_directory(file, ec))
        return "picture " + inQuotes(name) + " is a folder, not a picture file";
    // Opening a named pipe would block the check for ever.
    if (!fs::is_regular_file(file, ec))
        return "picture " + inQuotes(name) + " is not a regular file";
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return "picture " + inQuotes(name) + " cannot be opened" +
               (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string());

    std::array<char, 8> head{};
    in.read(head.data(), head.size());
    const std::string_view magic(head.data(), static_cast<std::size_t>(in.gcount()));
    if (lowerExtension(file) == ".png") {
        if (!magic.starts_with("\x89PNG\r\n\x1A\n"))
            return "picture " + inQuotes(name) + " is not a PNG file";
        return std::nullopt;
    }
    const bool known = magic.starts_with("BM") || magic.starts_with("\xFF\xD8\xFF") ||
                       magic.starts_with("GIF87a") || magic.starts_with("GIF89a");
    if (!known)
        return "picture " + inQuotes(name) + " is not a BMP, JPEG or GIF picture";
    return std::nullopt;
}

class ReportBuilder {
public:
    ReportBuilder(PoolReport& report, const PoolState& s, const LoadLog& log)
        : r_(report), s_(s), lines_(linesOfEvents(log))
    {
        std::set<std::pair<Kind, int>> seen;
        for (const LoadEvent& e : log.events)
            if (seen.insert({e.kind, e.line}).second)
                events_.push_back(e);
        for (const LoadEvent& e : events_) {
            if (e.kind == Kind::QuestionStart && !startLine_.contains(e.question))
                startLine_[e.question] = e.line;
            if (e.kind == Kind::PictureName)
                pictureLine_[e.question] = e.line;
        }
        r_.questionsInFile = std::max(log.questionsInFile, s.QuestionCount);
    }

    // Where each question starts, for a pool that came from another format (no events).
    void setStartLines(const std::vector<int>& lines)
    {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i] > 0)
                startLine_[static_cast<int>(i) + 1] = lines[i];
    }

    void build()
    {
        summarizeQuestions();
        reportEvents();
        reportQuestions();
        if (r_.questionsInFile > MaxQuestions)
            add(Severity::Error, startLine(MaxQuestions + 1), MaxQuestions + 1,
                "the file has " + std::to_string(r_.questionsInFile) +
                    " questions; only the first 500 are loaded");
    }

private:
    void add(Severity severity, int line, int question, std::string message)
    {
        r_.findings.push_back({severity, line, question, std::move(message)});
    }

    int startLine(int question) const
    {
        auto it = startLine_.find(question);
        return it == startLine_.end() ? 0 : it->second;
    }

    std::string_view lineText(int line) const
    {
        auto it = lines_.find(line);
        return it == lines_.end() ? std::string_view() : it->second;
    }

    void summarizeQuestions()
    {
        for (int k = 1; k <= s_.QuestionCount && k <= MaxQuestions; ++k) {
            const dbrec& q = s_.Questions[k];
            // The texts are filled in by the caller, which may move them out of the pool.
            QuestionSummary sum{k, {}, {}, q.AnswerCount, {}, q.Picture, startLine(k)};
            for (char letter : RightLetters(q))
                if (letter != ' ')
                    sum.right.push_back(letter);
            r_.questions.push_back(std::move(sum));
        }
    }

    void reportEvents()
    {
        std::set<int> beyondEighthTold;
        for (const LoadEvent& e : events_) {
            switch (e.kind) {
            case Kind::AnswerBeyondEighth:
                if (beyondEighthTold.insert(e.question).second) {
                    std::string count;
                    if (s_.isLoadedQuestion(e.question))
                        count = "it has " + std::to_string(s_.Questions[e.question].AnswerCount) +
                                " answer lines; ";
                    add(Severity::Warning, e.line, e.question,
                        count + "answers after the eighth are shown but can never be right");
                }
                if (e.detail == 1)
                    add(Severity::Error, e.line, e.question,
                        "this answer line after the eighth starts with \"X\", which marks nothing: "
                        "only the first eight answers can be right");
                break;
            case Kind::EmptyAnswerLine:
                add(Severity::Warning, e.line, e.question,
                    "an empty line in the answer block becomes a blank answer of its own");
                break;
            case Kind::EmptyPictureLine:
                add(Severity::Warning, e.line, e.question,
                    "an empty line in the picture block is read as a picture name");
                break;
            case Kind::BlockBeforeFirst: {
                std::string_view text = lineText(e.line);
                std::string block = text.size() >= 2 ? "the " + inQuotes(text.substr(0, 2)) + " block"
                                                     : std::string("this block");
                add(Severity::Warning, e.line, 0,
                    block + " comes before the first question (\"#1\") and is skipped");
                break;
            }
            case Kind::EndInsideBlock:
                add(Severity::Warning, e.line, e.question,
                    "the file ends inside the " + blockName(e.detail) +
                        " that starts here; end it with a marker line such as \"#\"");
                break;
            case Kind::MarkerReadPast:
                add(Severity::Error, e.line, e.question, readPastMessage(e));
                break;
            case Kind::AnswerBlockAgain:
                add(Severity::Warning, e.line, e.question,
                    "another answer block (\"#2\") for the same question; its answers are added after "
                    "the " +
                        plural(static_cast<std::size_t>(e.detail), "answer") + " already there");
                break;
            case Kind::UnknownMarker:
                if (auto h = lookalikeHeaderKey(lineText(e.line)))
                    add(Severity::Warning, e.line, e.question,
                        inQuotes(lineText(e.line)) + " is not the header key " + inQuotes(h->key) +
                            " (written exactly so), so it and the " + std::string(h->value) +
                            " after it are skipped");
                break;
            case Kind::QuestionMarkerInQuestion: {
                const std::string n = std::to_string(e.question);
                add(Severity::Error, e.line, e.question,
                    "this \"#1\" comes before question " + n +
                        " has an answer block (\"#2\"), so the question it starts is lost: its lines "
                        "are skipped and its next block goes to question " +
                        n);
                break;
            }
            case Kind::AnswerMarkerInQuestion:
                badStart_.insert(e.question);
                add(Severity::Error, e.line, e.question,
                    "\"#1\" is directly followed by \"#2\", so the answer lines are read as question "
                    "text and no answer can be right");
                break;
            case Kind::QuestionStart:
            case Kind::PictureName:
                break;
            }
        }
    }

    static std::string blockName(int block)
    {
        switch (block) {
        case 1:
            return "question block (\"#1\")";
        case 2:
            return "answer block (\"#2\")";
        case 3:
            return "remark block (\"#3\")";
        case 4:
            return "picture block (\"#4\")";
        default:
            return "block";
        }
    }

    // A marker line the reader passes over: what it starts never reaches the question.
    std::string readPastMessage(const LoadEvent& e) const
    {
        const std::string_view text = lineText(e.line);
        // A block marker is named by its first two characters; the rest of its line may be anything.
        std::string marker = text.size() >= 2 ? inQuotes(text.substr(0, 2)) : "this marker line";
        std::string lost = "what it starts is lost";
        if (auto h = std::ranges::find(headerKeys, text, &HeaderKey::key); h != headerKeys.end()) {
            marker = inQuotes(text);
            lost = "the " + std::string(h->value) + " after it is not read";
        } else if (text.starts_with("#1")) {
            lost = "the question it starts is lost";
        } else if (text.starts_with("#2")) {
            lost = "its answers are lost";
        } else if (text.starts_with("#3")) {
            lost = "its remark is lost";
        } else if (text.starts_with("#4")) {
            lost = "its picture is lost";
        }

        std::string why;
        if (e.detail == 1 && e.line == startLine(e.question) + 1)
            why = "it directly follows \"#1\"";
        else if (e.detail == 1)
            why = "it ends a question block that has no answer block (\"#2\") yet";
        else if (e.detail == 3)
            why = "it ends a remark block that follows no answer block";
        else
            why = "it ends the " + blockName(e.detail);
        return marker + " is passed over (" + why + "), so " + lost;
    }

    void reportQuestions()
    {
        const fs::path folder = fs::path(r_.path).parent_path();
        for (const QuestionSummary& q : r_.questions) {
            if (q.right.empty() && !badStart_.contains(q.number))
                add(Severity::Error, q.line, q.number,
                    q.answerCount == 0 ? "it has no answers (no \"#2\" block), so it cannot be answered"
                                       : "no answer is marked right, so it cannot be answered");
            if (!q.picture.empty())
                if (auto problem = pictureProblem(folder, q.picture)) {
                    auto it = pictureLine_.find(q.number);
                    add(Severity::Error, it == pictureLine_.end() ? q.line : it->second, q.number, *problem);
                }
        }
    }

    PoolReport& r_;
    const PoolState& s_;
    const std::map<int, std::string_view> lines_; // by line number, views of the log's bytes
    std::vector<LoadEvent> events_;
    std::map<int, int> startLine_;
    std::map<int, int> pictureLine_;
    std::set<int> badStart_; // questions whose "#2" was read as question text
};

const char* severityName(Severity s)
{
    switch (s) {
    case Severity::Error:
        return "error";
    case Severity::Warning:
        return "warning";
    case Severity::Note:
        return "note";
    }
    return "";
}

std::string orNone(const std::string& s)
{
    return s.empty() ? "(none)" : s;
}

constexpr std::string_view checkUsage = "Usage: brimlow --check [--json] FILE...\n";

} // namespace

bool PoolReport::hasError() const
{
    return std::ranges::any_of(findings, [](const Finding& f) { return f.severity == Severity::Error; });
}

namespace {

// The report of a load of `path`: what CheckPoolFile and CheckPoolBytes share.
PoolReport reportOfLoad(const std::string& path, PoolState& state, const LoadResult& result,
                        const LoadLog& log)
{
    PoolReport r;
    r.path = path;
    switch (result.status) {
    case LoadStatus::CannotOpen:
        r.findings.push_back(
            {Severity::Error, 0, 0, "cannot open the file: " + openFailureReason(result.error)});
        return r;
    case LoadStatus::Enciphered:
        r.findings.push_back(
            {Severity::Error, 0, 0, "enciphered pools (.bmx) are not available in this version"});
        return r;
    case LoadStatus::ReadError:
        // The command line speaks English; these are the window's words for the error.
        r.findings.push_back({Severity::Error, 0, 0,
                              "reading stopped early, so the rest of the file is lost: Database " + path +
                                  " can't be read: " + std::strerror(result.error.systemError)});
        break;
    case LoadStatus::Ok:
        break;
    }

    r.read = true;
    r.copyright = state.PoolCopyright;
    r.pool = state.PoolName;
    r.time = state.PoolTime;
    if (log.windows1252)
        r.findings.push_back({Severity::Warning, 0, 0,
                              "the file is not valid UTF-8, so it is read as Windows-1252; save it as "
                              "UTF-8 if its accented letters look wrong"});

    ReportBuilder(r, state, log).build();
    // The pool goes with the caller: its texts move into the report instead of being copied.
    for (QuestionSummary& q : r.questions) {
        q.text = std::move(state.Questions[q.number].Text);
        q.remark = std::move(state.Questions[q.number].Remark);
    }

    std::ranges::stable_sort(r.findings, {}, &Finding::line);
    return r;
}

} // namespace

PoolReport CheckPoolFile(const std::string& path)
{
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        PoolReport r;
        r.path = path;
        r.findings.push_back({Severity::Error, 0, 0, "cannot open the file: it is a folder"});
        return r;
    }
    auto state = std::make_unique<PoolState>(); // 500 entries: too big for the stack
    LoadLog log;
    const LoadResult result = LoadQuestionFile(*state, path, &log);
    return reportOfLoad(path, *state, result, log);
}

PoolReport CheckPoolBytes(const std::string& path, std::string bytes)
{
    auto state = std::make_unique<PoolState>();
    LoadLog log;
    const LoadResult result = LoadQuestionFileBytes(*state, path, FileBytes{std::move(bytes), {}}, &log);
    return reportOfLoad(path, *state, result, log);
}

PoolReport CheckReadPool(const std::string& path, const PoolState& s, std::vector<Finding> readerFindings,
                         const std::vector<int>& questionLines)
{
    PoolReport r;
    r.path = path;
    r.read = true;
    r.copyright = s.PoolCopyright;
    r.pool = s.PoolName;
    r.time = s.PoolTime;
    r.findings = std::move(readerFindings);
    const LoadLog noEvents;
    ReportBuilder builder(r, s, noEvents);
    builder.setStartLines(questionLines);
    builder.build();
    for (QuestionSummary& q : r.questions) {
        q.text = s.Questions[q.number].Text;
        q.remark = s.Questions[q.number].Remark;
    }
    std::ranges::stable_sort(r.findings, {}, &Finding::line);
    return r;
}

void PrintTextReport(const PoolReport& r, std::ostream& out)
{
    out << r.path << '\n';
    if (r.read) {
        out << "  Copyright: " << orNone(r.copyright) << '\n'
            << "  Pool:      " << orNone(r.pool) << '\n'
            << "  Time:      " << orNone(r.time) << '\n'
            << "  Questions: " << r.questions.size();
        if (r.questionsInFile > static_cast<int>(r.questions.size()))
            out << " (the file has " << r.questionsInFile << ")";
        out << '\n';
    }
    std::size_t errors = 0;
    std::size_t notes = 0;
    for (const Finding& f : r.findings) {
        out << r.path << ':';
        if (f.line > 0)
            out << f.line << ':';
        if (f.question > 0)
            out << " question " << f.question << ':';
        out << ' ' << severityName(f.severity) << ": " << f.message << '\n';
        errors += f.severity == Severity::Error ? 1 : 0;
        notes += f.severity == Severity::Note ? 1 : 0;
    }
    out << r.path << ": ";
    if (r.findings.empty())
        out << "no findings\n";
    else {
        out << plural(errors, "error") << ", " << plural(r.findings.size() - errors - notes, "warning");
        if (notes > 0)
            out << ", " << plural(notes, "note");
        out << '\n';
    }
}

void PrintJsonReport(const std::vector<PoolReport>& reports, std::ostream& out)
{
    using json = nlohmann::ordered_json;
    json files = json::array();
    for (const PoolReport& r : reports) {
        json questions = json::array();
        for (const QuestionSummary& q : r.questions) {
            json right = json::array();
            for (char letter : q.right)
                right.push_back(std::string(1, letter));
            questions.push_back({{"number", q.number},
                                 {"text", q.text},
                                 {"right", right},
                                 {"answerCount", q.answerCount},
                                 {"remark", q.remark},
                                 {"picture", q.picture},
                                 {"line", q.line}});
        }
        json findings = json::array();
        for (const Finding& f : r.findings)
            findings.push_back({{"severity", severityName(f.severity)},
                                {"line", f.line},
                                {"question", f.question},
                                {"message", f.message}});
        files.push_back({{"path", r.path},
                         {"header", {{"copyright", r.copyright}, {"pool", r.pool}, {"time", r.time}}},
                         {"questions", questions},
                         {"findings", findings}});
    }
    // A file name need not be UTF-8; replace what is not rather than fail the whole report.
    out << json{{"files", files}}.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
}

int RunPoolCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const OtherFormatCheck& otherFormats)
{
    bool asJson = false;
    bool optionsDone = false;
    std::vector<std::string> files;
    for (const std::string& a : args) {
        if (optionsDone || a.size() < 2 || a.front() != '-') {
            files.push_back(a);
        } else if (a == "--") {
            optionsDone = true;
        } else if (a == "--json") {
            asJson = true;
        } else if (a == "--help" || a == "-h") {
            out << checkUsage;
            return 0;
        } else {
            err << "brimlow --check: unknown option " << inQuotes(a) << '\n' << checkUsage;
            return 2;
        }
    }
    if (files.empty()) {
        err << "brimlow --check: no pool file given\n" << checkUsage;
        return 2;
    }

    std::vector<PoolReport> reports;
    bool anyError = false;
    for (const std::string& f : files) {
        std::optional<PoolReport> other = otherFormats ? otherFormats(f) : std::nullopt;
        reports.push_back(other ? std::move(*other) : CheckPoolFile(f));
        anyError = anyError || reports.back().hasError();
        if (!asJson) {
            if (reports.size() > 1)
                out << '\n';
            PrintTextReport(reports.back(), out);
        }
    }
    if (asJson)
        PrintJsonReport(reports, out);
    return anyError ? 1 : 0;
}

} // namespace brimlow
