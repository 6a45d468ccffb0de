// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "interchange/interchange.h"

namespace brimlow {

// Reads Aiken text into `s`, which must be emptied: question line(s), answers "A." or "A)" with
// any letter, and "ANSWER: X". A question without a fitting ANSWER line is skipped and reported.
ImportResult ReadAiken(PoolState& s, std::string_view bytes, const ImportOptions& options = {});

// The pool as Aiken. Aiken holds one right answer and no remark or picture: questions that need
// more are skipped and reported. The question lines go out as one line.
ExportResult WriteAiken(const PoolState& s);

} // namespace brimlow
