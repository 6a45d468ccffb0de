// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pool/pool.h"

namespace brimlow::interchange {

// One pool question taken apart for a writer.
struct ExportedQuestion {
    struct Answer {
        std::string text; // without the mark column and without its own "A: " letter
        bool right = false;
    };
    std::string text; // question lines separated by '\n'
    std::vector<Answer> answers;
    int rightCount = 0;
    std::string remark; // remark lines separated by '\n'
    std::string picture;
    // The texts as the question's file formatted them, when it came from one and they still fit
    // its answers; nullptr otherwise.
    const FormattedQuestion* formatted = nullptr;
};

// Right is answer j's mark for j up to 8; past the eighth, the X the loader leaves visible.
ExportedQuestion exportedQuestion(const dbrec& q);

// The question is one the readers can read back: it has answers and some text. Else the reason.
std::string unwritableReason(const ExportedQuestion& q);

// Plain text in GIFT and Moodle XML loses white space at its ends; such text goes out as HTML.
bool keepsAsPlainText(std::string_view text);

std::string htmlEscaped(std::string_view text);

// Text as HTML that keeps every space, tab and line, with the picture as an image after it.
std::string preservingHtml(std::string_view text, std::string_view picture);

// The weight of one of `rightCount` right answers in percent, as GIFT and Moodle XML write it
// ("100", "50", "33.33333").
std::string weightText(int rightCount);

} // namespace brimlow::interchange
