// SPDX-License-Identifier: MIT
// The bytes are a question file. Whatever they hold, the load must succeed and leave a pool whose
// every question is one the rest of the program can show and score.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "invariants.h"
#include "pool/loader.h"
#include "pool/pool.h"

using namespace brimlow;

namespace {

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "fuzz_loader: invariant broken: %s\n", what.c_str());
    std::abort();
}

bool sameQuestions(const PoolState& a, const PoolState& b)
{
    if (a.QuestionCount != b.QuestionCount || a.PoolCopyright != b.PoolCopyright ||
        a.PoolName != b.PoolName || a.PoolTime != b.PoolTime)
        return false;
    for (int i = 1; i <= a.QuestionCount; ++i) {
        const dbrec& x = a.Questions[i];
        const dbrec& y = b.Questions[i];
        if (x.Text != y.Text || !(x.Right == y.Right) || x.AnswerCount != y.AnswerCount ||
            x.Remark != y.Remark || x.Picture != y.Picture)
            return false;
    }
    return true;
}

bool sameLog(const LoadLog& a, const LoadLog& b)
{
    if (a.windows1252 != b.windows1252 || a.questionsInFile != b.questionsInFile ||
        a.events.size() != b.events.size())
        return false;
    for (std::size_t i = 0; i < a.events.size(); ++i) {
        const LoadEvent& x = a.events[i];
        const LoadEvent& y = b.events[i];
        if (x.kind != y.kind || x.line != y.line || x.question != y.question || x.detail != y.detail)
            return false;
    }
    return true;
}

// The same file with every line end (CR LF, lone CR, lone LF) written as LF.
std::string withLfEnds(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r') {
            out.push_back(bytes[i]);
            continue;
        }
        out.push_back('\n');
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    auto first = std::make_unique<PoolState>();
    LoadLog log;
    const LoadResult r = LoadQuestionBytes(*first, bytes, &log);
    if (auto broken = invariants::brokenPoolInvariant(*first, r); !broken.empty())
        fail(broken);

    // A second load of the same bytes, into a used and emptied state, must give the same pool:
    // nothing (a held-back line, a half-built question) may carry over from one load to the next.
    auto second = std::make_unique<PoolState>();
    // This file ends with "#2" held back after a picture block.
    LoadQuestionBytes(*second, "#1\nleft over\n#2\nXA\n#4\npicture.png\n#2\n", nullptr);
    ResetPool(*second);
    second->QuestionCount = 0;
    const LoadResult again = LoadQuestionBytes(*second, bytes, nullptr);
    if (again.tooManyQuestions != r.tooManyQuestions || !sameQuestions(*first, *second))
        fail("a second load of the same bytes gave another pool");

    // Each line end is one line end, whichever it is: the pool and what the reader noted must not
    // change when they are all written as LF.
    if (bytes.find('\r') != std::string_view::npos) {
        const std::string lf = withLfEnds(bytes);
        auto third = std::make_unique<PoolState>();
        LoadLog lfLog;
        const LoadResult lfResult = LoadQuestionBytes(*third, lf, &lfLog);
        if (lfResult.tooManyQuestions != r.tooManyQuestions || !sameQuestions(*first, *third) ||
            !sameLog(log, lfLog))
            fail("writing the line ends as LF changed the pool");
    }
    return 0;
}
