// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace brimlow {

struct PoolState;

// An error makes a question unusable or loses the author's content; a warning is worth a look; a
// note only tells what the file holds besides its questions (a category).
enum class Severity { Error, Warning, Note };

struct Finding {
    Severity severity = Severity::Error;
    int line = 0;     // line in the file, counted from 1; 0 when it is about the whole file
    int question = 0; // question number; 0 when it is about no one question
    std::string message;
};

// One loaded question, as the window would get it.
struct QuestionSummary {
    int number = 0;
    std::string text;  // exactly as stored: starts with CR LF, answer lines included
    std::string right; // letters of the right answers, e.g. "AC"
    int answerCount = 0;
    std::string remark;  // as stored, lines ending in CR LF
    std::string picture; // as written in the file
    int line = 0;        // line of its "#1"
};

// What the check found in one pool file.
struct PoolReport {
    std::string path;  // as given
    bool read = false; // the loader read the file (false: it could not be opened or is enciphered)
    std::string copyright;
    std::string pool;
    std::string time;
    int questionsInFile = 0; // questions started in the file; only the first 500 are loaded
    std::vector<QuestionSummary> questions;
    std::vector<Finding> findings; // ordered by line; whole-file findings first

    bool hasError() const;
};

// Loads `path` with the program's loader and checks it. Picture names resolve against the
// folder of `path`, as the window resolves them. Never throws on a bad file.
PoolReport CheckPoolFile(const std::string& path);

// The same check of a pool's `bytes` as if they were the file `path` (an editor's text before it is
// saved): the same loader, the same findings, pictures looked for beside `path`.
PoolReport CheckPoolBytes(const std::string& path, std::string bytes);

// Checks a pool that another format's reader made of `path`: its questions summarised as
// CheckPoolFile does (lines from `questionLines`, where each question starts, 0 where unknown),
// the checks that need no .bml lines (a right answer, the picture beside `path`),
// and `readerFindings` (what the reader skipped or changed). Findings come ordered by line.
PoolReport CheckReadPool(const std::string& path, const PoolState& s, std::vector<Finding> readerFindings,
                         const std::vector<int>& questionLines);

// The report of a file in another format, or nothing when `path` is for CheckPoolFile.
using OtherFormatCheck = std::function<std::optional<PoolReport>(const std::string& path)>;

// The human-readable report of one file: its header values, number of questions, one line per
// finding ("pool.bml:14: question 3: error: ...") and a summary line.
void PrintTextReport(const PoolReport& report, std::ostream& out);

// All reports as one JSON document: {"files": [...]}.
void PrintJsonReport(const std::vector<PoolReport>& reports, std::ostream& out);

// `brimlow --check [--json] FILE...`: `args` are the words after --check.
// Each file goes to `otherFormats` first, when given, then to CheckPoolFile.
// Returns the exit code: 0 no file has an error, 1 some file has one, 2 usage error.
int RunPoolCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const OtherFormatCheck& otherFormats = {});

} // namespace brimlow
