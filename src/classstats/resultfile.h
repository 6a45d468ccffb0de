// SPDX-License-Identifier: MIT
// A learner's result file: what `brimlow --history --json` and the history window's "Export
// results..." write, read back for the class statistics.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimlow::classstats {

enum class Verdict { Right, Wrong, NotAnswered };

// One question of an attempt as the learner answered it.
struct Answer {
    std::string identity; // the question's identity (decimal), stable across edits of the pool
    int poolNumber = 0;   // its number in the pool file then
    std::string question; // its lines, joined with "\n"
    std::string ticked;   // the letters ticked, "AC"; empty when not answered
    std::string right;    // the right letters
    Verdict verdict = Verdict::NotAnswered;
};

struct Attempt {
    std::string learner;
    std::string poolTitle;
    std::string poolSha256;
    std::string kind; // "whole", "retake", "practice", "due"
    std::int64_t evaluatedMs = 0;
    std::vector<Answer> answers; // in pool order
};

struct ResultFile {
    std::string name; // as given, for the report
    std::vector<Attempt> attempts;
};

// The file, or why it cannot be read (in English; the caller names the file). Attempts without
// per-question answers (written by an older version) are kept with no answers.
struct ParsedFile {
    std::optional<ResultFile> file;
    std::string error;
};
ParsedFile parseResultFile(std::string_view bytes, const std::string& name);

} // namespace brimlow::classstats
