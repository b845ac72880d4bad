/*
 * Pins down the contract of the static random generator: integer ranges leave out their upper end,
 * float ranges stay within both ends, and a seed or a saved state replays the same draws. The
 * generator is shared by all callers, so each test seeds it first and then sees the same numbers
 * on every run.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using Engine::Random;

TEST(Random, IntRangeExcludesMaximumAndReachesEveryOtherValue) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        const int v = Random::Range(3, 8);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 8);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6, 7}));
}

TEST(Random, IntRangeEdgeCases) {
    Random::InitState(1);
    EXPECT_EQ(Random::Range(5, 5), 5);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(Random::Range(4, 5), 4);
        const int swapped = Random::Range(10, 7); // roles swap: (7, 10]
        ASSERT_GT(swapped, 7);
        ASSERT_LE(swapped, 10);
        // The span is 4294967295, more than an int can hold. Only the upper bound is asserted,
        // since no int lies below INT32_MIN.
        const int wide = Random::Range(INT32_MIN, INT32_MAX); // no overflow in the span
        ASSERT_LT(wide, INT32_MAX);
    }
}

TEST(Random, FloatRangeIncludesBothEndsAndStaysInside) {
    Random::InitState(3);
    for (int i = 0; i < 20000; ++i) {
        const float v = Random::Range(-1.5f, 2.5f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 2.5f);
        const float u = Random::value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, SameSeedSameSequenceAndStateRoundTrip) {
    // Each element takes one integer and one float draw, so a replay has to match across both
    // kinds.
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 50; ++i)
            out.push_back(Random::Range(0, 1000) + Random::value());
        return out;
    };
    Random::InitState(42);
    const auto first = draw();
    Random::InitState(42);
    EXPECT_EQ(draw(), first);
    Random::InitState(43);
    EXPECT_NE(draw(), first);

    Random::InitState(42);
    // Saved before drawing, so that restoring it rewinds to the start of `again`.
    const Random::State saved = Random::GetState();
    const auto again = draw();
    Random::SetState(saved);
    EXPECT_EQ(draw(), again);
}
