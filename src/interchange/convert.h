// SPDX-License-Identifier: MIT
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace brimlow {

// Converts the question file `in` (any format LoadAnyQuestionFile reads) into `out`, whose
// extension picks the format: .bml, .gift, .xml (Moodle XML), or .txt as Aiken, which `aiken` must
// ask for. Prints to `report` what could not be carried over and a summary, errors to `err`.
// Pictures embedded in the input are written beside `out`; picture names are written relative to
// out's folder. `out` is written atomically, or not at all.
// Returns 0 when everything was carried, 1 when something was skipped, 2 on an error.
// Creates the QGuiApplication that HTML text needs when the process has no application yet.
int RunConvert(const std::string& in, const std::string& out, bool aiken, std::ostream& report,
               std::ostream& err);

// `--convert`'s arguments: IN OUT, with --aiken before, between or after them.
int RunConvertCommand(const std::vector<std::string>& args, std::ostream& report, std::ostream& err);

} // namespace brimlow
