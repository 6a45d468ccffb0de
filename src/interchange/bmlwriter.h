// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "pool/pool.h"

namespace brimlow {

// The pool as a .bml file (UTF-8, CR LF line ends) that LoadQuestionBytes reads back as the same
// questions, answers, right marks, remarks, pictures and header. A line that would start with '#'
// (a question or remark line) gets a space before it, so it stays text.
std::string WriteBml(const PoolState& s);

} // namespace brimlow
