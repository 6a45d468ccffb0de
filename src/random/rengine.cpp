// SPDX-License-Identifier: MIT
#include "random/rengine.h"

#include <chrono>

namespace brimlow {

TRandomEngine::TRandomEngine()
    : TRandomEngine(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                    static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()))
{
}

TRandomEngine::TRandomEngine(std::uint64_t seed) : generator(seed) {}

void TRandomEngine::SetMin(std::int32_t value)
{
    if (value == FMin)
        return;
    FMin = value;
    if (value > FMax)
        FMax = value;
    Reset();
}

void TRandomEngine::SetMax(std::int32_t value)
{
    if (value == FMax)
        return;
    FMax = value;
    if (value < FMin)
        FMin = value;
    Reset();
}

void TRandomEngine::Reset()
{
    FRange = std::int64_t{FMax} - FMin + 1;
    FBits.clear();
    FDrawnWide.clear();
    if (FRange > 0 && FRange <= MaxBitRange)
        FBits.assign(static_cast<std::size_t>(FRange), false);
    FDrawn = 0;
}

std::int32_t TRandomEngine::Next()
{
    if (FUnique && FDrawn == FRange)
        return 0;
    std::uniform_int_distribution<std::int64_t> dist(0, std::int64_t{FMax} - FMin);
    for (;;) {
        const std::int64_t r = dist(generator);
        const auto value = static_cast<std::int32_t>(r + FMin);
        if (!FUnique)
            return value;
        if (FRange > MaxBitRange) {
            if (!FDrawnWide.insert(r).second)
                continue;
            ++FDrawn;
            return value;
        }
        auto bit = FBits[static_cast<std::size_t>(r)];
        if (bit)
            continue;
        bit = true;
        ++FDrawn;
        return value;
    }
}

}  // namespace brimlow
