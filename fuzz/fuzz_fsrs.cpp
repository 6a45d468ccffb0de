// SPDX-License-Identifier: MIT
// The bytes choose parameters, memory states, elapsed days, grades and a review log (any double,
// NaN and infinities included). Whatever they hold, the scheduler either refuses exactly the input
// its header names, or returns finite values in range; a state it returns is always accepted again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "learning/fsrs.h"
#include "learning/schedule.h"

using namespace brimlow::fsrs;

namespace {

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "fuzz_fsrs: invariant broken: %s\n", what.c_str());
    std::abort();
}

// Reads the input front to back; past its end every value is zero.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool more() const { return pos_ < size_; }
    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    template <typename T> T raw()
    {
        unsigned char bytes[sizeof(T)] = {};
        for (auto& b : bytes)
            b = byte();
        T v;
        std::memcpy(&v, bytes, sizeof v);
        return v;
    }
    // A value in [lo, hi], spread evenly.
    double between(double lo, double hi) { return lo + (hi - lo) * (raw<std::uint32_t>() / 4294967295.0); }
    // Any double half the time, else a plain one in [lo, hi].
    double number(double lo, double hi) { return byte() & 1 ? raw<double>() : between(lo, hi); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

bool validParameters(const Parameters& p)
{
    for (double w : p.w) {
        if (!std::isfinite(w))
            return false;
    }
    return p.desiredRetention > 0 && p.desiredRetention <= 1 && p.maximumIntervalDays >= 1;
}

bool validStability(double s)
{
    return std::isfinite(s) && s >= minStability && s <= maxStability;
}

bool validState(const std::optional<MemoryState>& m)
{
    if (!m || (m->stability == 0 && m->difficulty == 0))
        return true;
    return validStability(m->stability) && std::isfinite(m->difficulty) && m->difficulty >= 1 &&
           m->difficulty <= 10;
}

void checkState(const MemoryState& m, const char* where)
{
    if (!validStability(m.stability) || !(m.difficulty >= 1 && m.difficulty <= 10))
        fail(std::string(where) + ": state out of range: " + std::to_string(m.stability) + ", " +
             std::to_string(m.difficulty));
}

Parameters readParameters(Reader& in)
{
    Parameters p = Parameters::defaults();
    switch (in.byte() % 4) {
    case 0:
        break;
    case 1: // anywhere near the ranges, many outside them
        for (double& w : p.w)
            w = in.between(-5, 120);
        break;
    case 2:
        for (double& w : p.w)
            w = in.raw<double>();
        break;
    default:
        p.w[in.byte() % 21] = in.raw<double>();
        break;
    }
    if (in.byte() & 1)
        p.desiredRetention = in.number(0, 1.05);
    if (in.byte() & 1)
        p.maximumIntervalDays = in.byte() & 1 ? in.raw<std::int32_t>() : 1 + in.byte();
    return p;
}

double readDays(Reader& in)
{
    switch (in.byte() % 4) {
    case 0:
        return 0;
    case 1:
        return in.byte();
    case 2:
        return std::abs(static_cast<double>(in.raw<std::int32_t>()));
    default:
        return in.raw<double>();
    }
}

Grade readGrade(Reader& in)
{
    // Mostly valid grades, sometimes any value the enum can hold.
    const std::uint8_t b = in.byte();
    return b < 240 ? static_cast<Grade>(1 + b % 4) : static_cast<Grade>(in.raw<std::int32_t>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader in(data, size);
    const Parameters p = readParameters(in);
    const bool paramsOk = validParameters(p);

    std::optional<MemoryState> chain; // fed from the scheduler's own results
    std::vector<Review> log;
    for (int step = 0; step < 64 && in.more(); ++step) {
        const std::uint8_t op = in.byte() % 4;
        if (op <= 1) {
            std::optional<MemoryState> current = chain;
            if (op == 1)
                current = in.byte() & 1 ? std::nullopt
                                        : std::optional{MemoryState{in.number(0, 40000), in.number(0, 11)}};
            const double days = readDays(in);
            const Grade g = readGrade(in);
            const int gi = static_cast<int>(g);
            const bool ok =
                paramsOk && std::isfinite(days) && days >= 0 && gi >= 1 && gi <= 4 && validState(current);
            try {
                const MemoryState next = nextState(current, days, g, p);
                if (!ok)
                    fail("nextState accepted input it must refuse");
                checkState(next, "nextState");
                const int interval = nextIntervalDays(next.stability, p);
                if (interval < 1 || interval > p.maximumIntervalDays)
                    fail("interval out of range: " + std::to_string(interval));
                if (op == 0)
                    chain = next;
            } catch (const InvalidInput&) {
                if (ok)
                    fail("nextState refused valid input");
            }
        } else if (op == 2) {
            const double days = readDays(in);
            const double s = in.number(0, 40000);
            const bool ok = paramsOk && std::isfinite(days) && days >= 0 && validStability(s);
            try {
                const double r = retrievability(days, s, p);
                if (!ok)
                    fail("retrievability accepted input it must refuse");
                if (!(r >= 0 && r <= 1))
                    fail("retrievability out of range: " + std::to_string(r));
                const int interval = nextIntervalDays(s, p);
                if (interval < 1 || interval > p.maximumIntervalDays)
                    fail("interval out of range: " + std::to_string(interval));
            } catch (const InvalidInput&) {
                if (ok)
                    fail("retrievability refused valid input");
            }
        } else {
            Review r{in.byte() % 8, in.raw<std::int64_t>(), in.raw<std::int32_t>(), readGrade(in)};
            // Nearby times half the time, so that same-day and short gaps occur.
            if (in.byte() & 1 && !log.empty()) {
                const std::int64_t before = log.back().utcMs;
                const std::int64_t shift = std::int64_t{in.raw<std::int32_t>()} * 100;
                const std::int64_t margin = std::int64_t{1} << 62;
                r.utcMs = before > -margin && before < margin ? before + shift : before;
            }
            log.push_back(r);
        }
    }

    if (!log.empty()) {
        const std::int64_t today = in.byte() & 1 ? in.raw<std::int64_t>() : reviewDay(log.back().utcMs, 0);
        try {
            const auto states = replay(log, today, p);
            for (const auto& [identity, s] : states) {
                checkState(s.memory, "replay");
                if (s.lastReviewDay > today)
                    fail("a review day after today");
                if (s.dueDay <= s.lastReviewDay || s.dueDay - s.lastReviewDay > p.maximumIntervalDays)
                    fail("due day out of range");
            }
        } catch (const InvalidInput&) {
            // Refused parameters, grades or days beyond the range: nothing more to check.
        }
    }
    return 0;
}
