// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "interchange/interchange.h"

namespace brimlow {

// Reads GIFT text into `s`, which must be emptied. Takes multiple-choice questions (one or more
// right answers, weights, true/false) with their feedback as the remark; every other question
// type is skipped and reported with its line. Always Ok: a file without questions is the caller's
// to refuse. PoolFolder is left alone.
ImportResult ReadGift(PoolState& s, std::string_view bytes, const ImportOptions& options = {});

// The pool as GIFT. Questions without answers or text are skipped and reported. A picture is
// written as an image in the question's HTML text; the pool header goes into comments.
ExportResult WriteGift(const PoolState& s);

} // namespace brimlow
