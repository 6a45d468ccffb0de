// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "random/rengine.h"

using brimlow::TRandomEngine;

TEST(RandomEngine, FreshEngineIsEmpty)
{
    TRandomEngine e;
    EXPECT_EQ(e.min(), 0);
    EXPECT_EQ(e.max(), 0);
    EXPECT_EQ(e.range(), 0);
    EXPECT_EQ(e.Remaining(), 0);
    e.FUnique = true;
    EXPECT_EQ(e.Next(), 0);
}

TEST(RandomEngine, UniqueDrawUsesUpTheRangeOnce)
{
    for (std::uint64_t seed = 0; seed < 50; ++seed) {
        TRandomEngine e(seed);
        e.SetMin(1);
        e.SetMax(5);
        e.FUnique = true;
        std::vector<int> drawn;
        for (int i = 0; i < 5; ++i)
            drawn.push_back(e.Next());
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, (std::vector<int>{1, 2, 3, 4, 5})) << "seed " << seed;
        EXPECT_EQ(e.Remaining(), 0);
        EXPECT_EQ(e.Next(), 0);
    }
}

TEST(RandomEngine, FullPoolPermutation)
{
    TRandomEngine e(7);
    e.SetMin(1);
    e.SetMax(500);
    e.FUnique = true;
    std::set<int> seen;
    while (e.Remaining() > 0) {
        const int v = e.Next();
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 500);
        ASSERT_TRUE(seen.insert(v).second) << "repeated " << v;
    }
    EXPECT_EQ(seen.size(), 500u);
}

TEST(RandomEngine, BoundsKeepMinBelowMax)
{
    TRandomEngine e;
    e.SetMin(7);
    EXPECT_EQ(e.min(), 7);
    EXPECT_EQ(e.max(), 7);
    EXPECT_EQ(e.Remaining(), 1);
    e.FUnique = true;
    EXPECT_EQ(e.Next(), 7);
    EXPECT_EQ(e.Next(), 0);

    e.SetMax(3);
    EXPECT_EQ(e.min(), 3);
    EXPECT_EQ(e.max(), 3);
}

TEST(RandomEngine, SettingTheSameBoundKeepsDrawnValues)
{
    TRandomEngine e(3);
    e.SetMin(1);
    e.SetMax(4);
    e.FUnique = true;
    e.Next();
    e.Next();
    e.SetMax(4);
    e.SetMin(1);
    EXPECT_EQ(e.Remaining(), 2);
    e.SetMax(5);  // an effective change starts afresh
    EXPECT_EQ(e.Remaining(), 5);
}

TEST(RandomEngine, FreeDrawCountsNothing)
{
    TRandomEngine e(11);
    e.SetMin(1);
    e.SetMax(3);
    for (int i = 0; i < 100; ++i) {
        const int v = e.Next();
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 3);
    }
    EXPECT_EQ(e.drawn(), 0);
    EXPECT_EQ(e.Remaining(), 3);
}

TEST(RandomEngine, FreeDrawIsRoughlyUniform)
{
    TRandomEngine e(5);
    e.SetMin(1);
    e.SetMax(4);
    int counts[5] = {};
    for (int i = 0; i < 40000; ++i)
        ++counts[e.Next()];
    for (int v = 1; v <= 4; ++v) {
        EXPECT_GT(counts[v], 9000);
        EXPECT_LT(counts[v], 11000);
    }
}

TEST(RandomEngine, FarApartBoundsDoNotOverflow)
{
    TRandomEngine e(1);
    e.SetMin(std::numeric_limits<std::int32_t>::min());
    e.SetMax(std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(e.range(), std::int64_t{1} << 32);
    e.FUnique = true;
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i)
        EXPECT_TRUE(seen.insert(e.Next()).second);
    EXPECT_EQ(e.Remaining(), (std::int64_t{1} << 32) - 1000);
}
