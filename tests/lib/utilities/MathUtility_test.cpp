/*
 * Checks rotation and remainder helpers against small worked tables, then quaternion differences.
 * Float results are compared within a tolerance, integer results exactly. A quaternion and its
 * negation stand for the same rotation, which is why the last test looks at signs as well as
 * angles.
 */
#include "lib/utilities/MathUtility.h"

#include <gtest/gtest.h>

#include <climits>

using Brindle::Utilities::MathUtility;
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;

namespace {

TEST(MathUtilityTest, RotateAroundTurnsCounterClockwiseAboutThePivot) {
    struct Case {
        Vector2 point;
        float degrees;
        Vector2 pivot, expected;
    };
    // Third row: (3, 5) is (0, 1) from the pivot; -90 degrees turns that clockwise to (1, 0),
    // giving (4, 4).
    const Case cases[] = {
        {{1, 0}, 90, {0, 0}, {0, 1}},
        {{2, 1}, 180, {1, 1}, {0, 1}},
        {{3, 5}, -90, {3, 4}, {4, 4}},
        {{1, 2}, 360, {-7, 3}, {1, 2}},
    };
    for (const Case& c : cases) {
        const Vector2 r = MathUtility::RotateAround(c.point, c.degrees, c.pivot);
        EXPECT_NEAR(r.x, c.expected.x, 1e-5f) << c.degrees;
        EXPECT_NEAR(r.y, c.expected.y, 1e-5f) << c.degrees;
    }
}

TEST(MathUtilityTest, ModMovesNegativeRemaindersIntoRange) {
    struct Case {
        int k, n, expected;
    };
    // A negative remainder gets n added once: -6 % 5 is -1, so 4. With a negative n that moves it
    // further down (-1 and -3 give -4), and n = 0 returns k. INT_MIN % -1 is undefined in plain
    // C++, yet has to give 0 here.
    const Case cases[] = {
        {-1, 5, 4}, {7, 5, 2}, {-5, 5, 0},       {0, 5, 0},       {-6, 5, 4},      {-1, -3, -4},
        {4, -3, 1}, {9, 0, 9}, {INT_MIN, -1, 0}, {INT_MIN, 3, 1}, {INT_MAX, 2, 1}, {-1, INT_MIN, INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MathUtility::Mod(c.k, c.n), c.expected) << "Mod(" << c.k << ", " << c.n << ")";
}

TEST(MathUtilityTest, ShortestRotationTakesBToAOnTheShorterArc) {
    const Quaternion q = Quaternion::Euler(30, 60, 10);
    const Quaternion minusQ = MathUtility::Multiply(q, -1);
    EXPECT_FLOAT_EQ(minusQ.w, -q.w);
    EXPECT_FLOAT_EQ(minusQ.x, -q.x);
    for (const Quaternion& b : {q, minusQ}) {
        const Quaternion r = MathUtility::ShortestRotation(q, b);
        EXPECT_NEAR(r.w, 1.0f, 1e-6f); // the identity itself, not its negation
        EXPECT_NEAR(Vector3(r.x, r.y, r.z).magnitude(), 0.0f, 1e-6f);
    }

    const Quaternion a = Quaternion::Euler(0, 170, 0);
    const Quaternion b = Quaternion::Euler(0, -170, 0); // Dot(a, b) < 0: b is flipped first
    // The plain difference is 340 degrees; the shorter way round is 20, with w near cos(10
    // degrees), hence positive.
    const Quaternion r = MathUtility::ShortestRotation(a, b);
    EXPECT_TRUE(r * b == a);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), r), 20.0f, 1e-3f);
    EXPECT_GT(r.w, 0.0f);
}

} // namespace
