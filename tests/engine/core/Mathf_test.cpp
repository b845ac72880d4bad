/*
 * Holds the scalar maths helpers to exact or tightly bounded results, with most of the attention
 * on edges: ties, negative inputs, empty ranges, angles across the wrap, and the top of the int
 * range. Pure functions are checked one call at a time. The damping tests instead feed value and
 * velocity back in frame after frame, because their guarantees concern the whole motion. The noise
 * test samples a wide grid and judges range, average and continuity, then checks a few fixed
 * properties.
 */
#include "engine/core/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

TEST(MathfRound, HalvesGoToTheEvenNeighbour) {
    // Ties go to the even side, so 2.5 gives 2 and 3.5 gives 4. The last input is so large that
    // neighbouring floats are 1 apart; adding 0.5 and taking the floor would land on a neighbour.
    const std::pair<float, float> cases[] = {
        {0.5f, 0.0f},    {1.5f, 2.0f},   {2.5f, 2.0f},   {3.5f, 4.0f},
        {-0.5f, 0.0f},   {-1.5f, -2.0f}, {-2.5f, -2.0f}, {2.4999f, 2.0f},
        {2.5001f, 3.0f}, {-2.6f, -3.0f}, {7.0f, 7.0f},   {-1e7f - 1.0f, -1e7f - 1.0f},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(Mathf::Round(in), out) << in;
        EXPECT_EQ(Mathf::RoundToInt(in), static_cast<int>(out)) << in;
    }
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(1.01f), 2);
}

TEST(MathfWrapping, RepeatPingPongAndDeltaAngleHandleNegatives) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // Repeat stays in [0, length) even for negatives, so -1 over 3 gives 2, where fmod would give
    // -1. PingPong folds a period of twice the length: 10.5 over 2 leaves 2.5 of 4, which folds
    // back to 1.5.
    const Case cases[] = {
        {0, 3, 0, 0},           {1, 3, 1, 1},  {3, 3, 0, 3},           {4, 3, 1, 2},
        {7, 3, 1, 1},           {-1, 3, 2, 1}, {-3, 3, 0, 3},          {-4, 3, 2, 2},
        {-0.5f, 1, 0.5f, 0.5f}, {-6, 3, 0, 0}, {10.5f, 2, 0.5f, 1.5f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f) << c.t << " / " << c.length;
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f) << c.t << " / " << c.length;
    }

    // The result is the shortest signed turn, and a half turn comes out as +180 from either side.
    // For -30 to 400 the raw 430 loses one full turn and leaves 70.
    const float deltas[][3] = {
        {0, 90, 90},    {0, 270, -90}, {350, 10, 20},  {10, 350, -20},   {0, 180, 180},
        {0, -180, 180}, {720, 0, 0},   {-30, 400, 70}, {1080, -45, -45},
    };
    for (const auto& d : deltas)
        EXPECT_NEAR(Mathf::DeltaAngle(d[0], d[1]), d[2], 1e-4f) << d[0] << " -> " << d[1];

    // The result is not wrapped: 350 plus half of the 20 degree turn is 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    // The factor is clamped to 1, then 10 - 20 = -10, which is the same heading as 350.
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 2.0f), -10.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
    // The step of 30 exceeds the gap of 20, so the target is returned as given, 10 rather than
    // 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 30), 10.0f, 1e-4f);
}

TEST(MathfInterpolation, ClampsAndDegenerateRanges) {
    EXPECT_EQ(Mathf::Lerp(2, 4, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::Lerp(2, 4, -1), 2.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 9), 1.0f);
    // A descending range works too: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_EQ(Mathf::InverseLerp(4, 2, 3.5f), 0.25f);
    // Equal ends would divide by zero, so they have a fixed answer of 0.
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 3), 0.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-0.5f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 2.0f), 10.0f);
    // The curve is 3t² - 2t³: 0.1875 - 0.03125 = 0.15625 of the range.
    EXPECT_NEAR(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f, 1e-5f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 30), -10.0f);
    // Zero counts as positive. The damping test below uses Sign as a direction, which therefore is
    // never 0.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(MathfPowersOfTwo, EdgesAroundZeroAndTheTop) {
    // 1 << 30 is the largest power of two an int can hold, so one above it has no next power and
    // gives 0. Zero and negative values give 0 as well.
    const int cases[][3] = {
        // value, is power of two, next power of two
        {0, 0, 0},
        {1, 1, 1},
        {2, 1, 2},
        {3, 0, 4},
        {64, 1, 64},
        {65, 0, 128},
        {-4, 0, 0},
        {(1 << 30) - 1, 0, 1 << 30},
        {1 << 30, 1, 1 << 30},
        {(1 << 30) + 1, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::IsPowerOfTwo(c[0]), c[1] != 0) << c[0];
        EXPECT_EQ(Mathf::NextPowerOfTwo(c[0]), c[2]) << c[0];
    }
}

TEST(MathfSmoothDamp, ConvergesWithoutOvershootAtAnyFrameLength) {
    struct Case {
        float from, to, smoothTime, deltaTime, startVelocity;
    };
    // The rows include frames much longer than the smoothing time and a smoothing time of zero,
    // where an unguarded division would break down.
    const Case cases[] = {
        {0, 10, 0.3f, 1.0f / 60, 0},
        {10, -5, 0.3f, 1.0f / 60, 0},
        {0, 1, 0.1f, 0.5f, 0},
        {0, 1, 0.05f, 1.0f, 0},
        {5, 5.001f, 1.0f, 0.02f, 0},
        {0, 100, 0.0f, 1.0f / 30, 0},
        // Arriving fast: an unguarded step would carry the value far past the target.
        {0, 1, 1.0f, 0.1f, 50},
        {3, -2, 0.5f, 0.05f, -80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " smooth " << c.smoothTime << " dt "
                                        << c.deltaTime << " v0 " << c.startVelocity);
        float value = c.from;
        float velocity = c.startVelocity;
        // Multiplying by this sign makes falling motion look like rising motion, so the same two
        // inequalities serve both.
        const float direction = Mathf::Sign(c.to - c.from);
        float previous = value;
        for (int frame = 0; frame < 2000; ++frame) {
            // Velocity is passed by reference and carries over to the next frame, so it must
            // persist across the loop.
            value = Mathf::SmoothDamp(value, c.to, velocity, c.smoothTime, Mathf::Infinity, c.deltaTime);
            ASSERT_TRUE(std::isfinite(value));
            // ASSERT leaves the test at the first bad frame instead of reporting up to 2000 of
            // them.
            ASSERT_LE((value - c.to) * direction, 0.0f) << "overshot at frame " << frame;
            ASSERT_GE((value - previous) * direction, 0.0f) << "turned back at frame " << frame;
            previous = value;
        }
        EXPECT_NEAR(value, c.to, 1e-4f);
    }
}

TEST(MathfSmoothDamp, MaxSpeedCapsTheStepAndZeroDeltaTimeHolds) {
    float value = 0, velocity = 0;
    const float dt = 0.1f, maxSpeed = 2.0f;
    for (int i = 0; i < 20; ++i) {
        const float next = Mathf::SmoothDamp(value, 100, velocity, 0.5f, maxSpeed, dt);
        // The cap allows 2 * 0.1 = 0.2 per step, with one percent of slack for rounding.
        EXPECT_LE(next - value, maxSpeed * dt * 1.01f);
        value = next;
    }
    // Twenty capped steps could cover at most about 4, so passing 1 shows that the cap slows the
    // motion without stalling it.
    EXPECT_GT(value, 1.0f);

    velocity = 3.0f;
    // With no time passed, a velocity worked out as change over time would be 0 / 0. Both value
    // and velocity must come back untouched.
    EXPECT_EQ(Mathf::SmoothDamp(4.0f, 4.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 4.0f);
    EXPECT_EQ(velocity, 3.0f);
}

TEST(MathfPerlinNoise, DeterministicSmoothAndRoughlyInTheUnitRange) {
    float lowest = 1, highest = 0;
    double sum = 0;
    int count = 0;
    // The steps do not divide a unit cell evenly, so samples fall at many different places inside
    // the cells. About 70,000 points are visited.
    for (float y = -20.0f; y < 20.0f; y += 0.173f) {
        for (float x = -20.0f; x < 20.0f; x += 0.131f) {
            const float n = Mathf::PerlinNoise(x, y);
            lowest = std::min(lowest, n);
            highest = std::max(highest, n);
            sum += n;
            ++count;
            // A step of 1e-3 moves the noise by little: no jumps at cell edges.
            ASSERT_LT(std::fabs(Mathf::PerlinNoise(x + 1e-3f, y) - n), 4e-3f) << x << ", " << y;
            ASSERT_LT(std::fabs(Mathf::PerlinNoise(x, y + 1e-3f) - n), 4e-3f) << x << ", " << y;
        }
    }
    // The noise may stray slightly outside 0..1, so callers that need a strict range must clamp
    // it.
    EXPECT_GE(lowest, -0.05f);
    EXPECT_LE(highest, 1.05f);
    // It uses the range, centred on one half.
    EXPECT_LT(lowest, 0.2f);
    EXPECT_GT(highest, 0.8f);
    EXPECT_NEAR(sum / count, 0.5, 0.05);

    EXPECT_EQ(Mathf::PerlinNoise(3.7f, -1.2f), Mathf::PerlinNoise(3.7f, -1.2f));
    EXPECT_NE(Mathf::PerlinNoise(3.7f, 1.2f), Mathf::PerlinNoise(1.2f, 3.7f));
    // At whole coordinates the noise sits on its middle value, even for negative ones.
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(5.0f, -7.0f), 0.5f);
    // The pattern repeats after 256 units in x. The tolerance is there because 256.3 holds fewer
    // fractional digits than 0.3.
    EXPECT_NEAR(Mathf::PerlinNoise(0.3f, 0.6f), Mathf::PerlinNoise(256.3f, 0.6f), 1e-4f);
}
