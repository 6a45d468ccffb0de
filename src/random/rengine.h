// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <random>
#include <unordered_set>
#include <vector>

namespace brimlow {

// Draws whole numbers from [FMin, FMax], freely or without repetition until the range is used up.
class TRandomEngine {
public:
    TRandomEngine();  // seeded from the clock
    explicit TRandomEngine(std::uint64_t seed);

    void SetMin(std::int32_t value);
    void SetMax(std::int32_t value);
    std::int64_t Remaining() const { return FRange - FDrawn; }
    void Reset();
    // The next value; 0 once a range drawn without repetition is used up (or before any bound is set).
    std::int32_t Next();

    std::int32_t min() const { return FMin; }
    std::int32_t max() const { return FMax; }
    std::int64_t range() const { return FRange; }
    std::int64_t drawn() const { return FDrawn; }

    bool FUnique = false;

private:
    // Ranges up to this many values keep a bit per value; wider ones remember drawn values sparsely.
    static constexpr std::int64_t MaxBitRange = std::int64_t{1} << 24;

    std::vector<bool> FBits;
    std::unordered_set<std::int64_t> FDrawnWide;
    std::int64_t FRange = 0;  // 64 bits: FMax - FMin + 1 overflows 32 bits for far-apart bounds
    std::int64_t FDrawn = 0;
    std::int32_t FMin = 0;
    std::int32_t FMax = 0;
    std::mt19937_64 generator;
};

}  // namespace brimlow
