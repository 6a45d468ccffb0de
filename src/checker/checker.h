// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace brimlow {

// `brimlow --check [--json] FILE...`: `args` are the words after --check.
// Returns the exit code: 0 no file has an error, 1 some file has one, 2 usage error.
int RunPoolCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace brimlow
