// SPDX-License-Identifier: MIT
// The bytes are an Aiken file. Whatever they hold, reading them gives a pool the program can show
// and score; it goes out as .bml and GIFT and comes back the same, and its Aiken output is read
// back with the same right answers.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "interchange/aiken.h"
#include "interchange/gift.h"
#include "interchange_checks.h"
#include "pool/questiontext.h"

using namespace brimlow;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzing::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto s = fuzzing::emptyPool();
    const ImportResult r = ReadAiken(*s, bytes);
    if (!r.ok())
        fuzzing::fail("fuzz_aiken", "an Aiken read failed: " + FileErrorText(r.error).toStdString());
    fuzzing::checkPool("fuzz_aiken", bytes, *s, r);
    fuzzing::checkRoundTrip(
        "fuzz_aiken", "GIFT", *s, [](PoolState& p, std::string_view b) { return ReadGift(p, b); },
        [](const PoolState& p) { return WriteGift(p); });

    // Aiken writes the question on one line, so only the answers and marks must come back.
    const ExportResult out = WriteAiken(*s);
    auto back = fuzzing::emptyPool();
    ReadAiken(*back, out.bytes);
    if (back->QuestionCount != out.questionsWritten)
        fuzzing::fail("fuzz_aiken", "Aiken output read back with another number of questions");
    for (int i = 1, k = 0; i <= s->QuestionCount; ++i) {
        const bool written = std::none_of(out.issues.begin(), out.issues.end(),
                                          [i](const ImportIssue& issue) { return issue.line == i; });
        if (!written)
            continue;
        const dbrec& a = s->Questions[i];
        const dbrec& b = back->Questions[++k];
        if (!(a.Right == b.Right) || a.AnswerCount != b.AnswerCount ||
            SplitQuestion(a).answerLines != SplitQuestion(b).answerLines)
            fuzzing::fail("fuzz_aiken",
                          "question " + std::to_string(i) + " came back from Aiken with other answers");
    }
    return 0;
}
