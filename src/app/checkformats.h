// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "checker/checker.h"

namespace brimlow {

// The check of a GIFT, Aiken or Moodle XML file: each question its reader skipped is an error and
// each it changed a warning, at the line where the question starts; the questions it read get the
// checks of any pool. Embedded pictures are checked in a temporary folder and named as stored.
// Nothing for a .bml or .bmx pool or a file that cannot be opened: CheckPoolFile reports those.
// Needs a QGuiApplication for HTML text (see GuiForTextDocuments).
std::optional<PoolReport> CheckOtherFormat(const std::string& path);

// `brimlow --check`'s arguments: RunPoolCheck over every format, with no display needed.
int RunCheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace brimlow
