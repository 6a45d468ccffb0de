// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace brimlow {

// An error makes a question unusable or loses the author's content; a warning is worth a look.
enum class Severity { Error, Warning };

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

// The human-readable report of one file: its header values, number of questions, one line per
// finding ("pool.bml:14: question 3: error: ...") and a summary line.
void PrintTextReport(const PoolReport& report, std::ostream& out);

// All reports as one JSON document: {"files": [...]}.
void PrintJsonReport(const std::vector<PoolReport>& reports, std::ostream& out);

// `brimlow --check [--json] FILE...`: `args` are the words after --check.
// Returns the exit code: 0 no file has an error, 1 some file has one, 2 usage error.
int RunPoolCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace brimlow
