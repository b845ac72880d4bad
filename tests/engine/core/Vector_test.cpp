/*
 * Checks equality, indexing, arithmetic and geometry of the three vector types against values
 * worked out by hand. Equality accepts a squared distance below 1e-10, so the EXPECT_EQ on vectors
 * throughout compares within about 1e-5 and not bit for bit. That lets rounded results such as
 * 0.6f and 0.8f pass, and it makes the equality test the ground the others stand on. Angles, which
 * carry larger rounding errors, are compared with EXPECT_NEAR instead.
 */
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

#include "tests/engine/core/MathPrinters.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Engine;

namespace {

// Offsets whose squared length sits 5% either side of the 1e-10 threshold, far from float noise.
constexpr float kInside = 9.747e-6f;   // squared: 0.95e-10
constexpr float kOutside = 1.0247e-5f; // squared: 1.05e-10

// One comparison: `base` against `base + offset`, with the expected answer in `equal`.
struct EqualityCase {
    Vector3 base;
    Vector3 offset;
    bool equal;
};

} // namespace

TEST(VectorEquality, ThresholdIsSquaredDistanceBelow1e10) {
    // Divided by the square root of 3, so that three equal components together have the squared
    // length of kInside: 3 * (0.95e-10 / 3) = 0.95e-10.
    const float diagonal = kInside / 1.7320508f;
    const EqualityCase cases[] = {
        {Vector3::zero(), {kInside, 0, 0}, true},
        {Vector3::zero(), {kOutside, 0, 0}, false},
        {Vector3::zero(), {0, 0, -kInside}, true},
        {Vector3::zero(), {0, 0, -kOutside}, false},
        {{0.25f, -0.5f, 0.125f}, {diagonal, diagonal, diagonal}, true},
        {{0.25f, -0.5f, 0.125f}, {0, kOutside, 0}, false},
        {{1e6f, 0, 0}, Vector3::zero(), true},
    };
    for (const auto& c : cases) {
        const Vector3 a = c.base;
        // The sum is rounded to float. Bases stay small where the offset is not zero: near 0.5
        // floats are at most 6e-8 apart, well under the 5% margin on an offset of 1e-5. A base of
        // 1e6 would swallow such an offset, so that case uses none.
        const Vector3 b = c.base + c.offset;
        EXPECT_EQ(a == b, c.equal) << "offset " << c.offset.x << ", " << c.offset.y << ", " << c.offset.z;
        EXPECT_EQ(a != b, !c.equal);

        // Folding z into y can change the distance, so the expectation is worked out anew and not
        // taken from `c.equal`. The diagonal offset (d, d, d) becomes (d, 2d), whose square 5d² is
        // about 1.58e-10: equal as Vector3, unequal as Vector2.
        const Vector2 a2(a.x, a.y + a.z), b2(b.x, b.y + b.z);
        const Vector2 offset2 = b2 - a2;
        EXPECT_EQ(a2 == b2, offset2.sqrMagnitude() < 1e-10f);
        // z moves into w and leaves a zero behind, which keeps the distance and proves that w
        // counts in the comparison.
        const Vector4 a4(a.x, a.y, 0, a.z), b4(b.x, b.y, 0, b.z);
        EXPECT_EQ(a4 == b4, c.equal);
    }
    EXPECT_TRUE(Vector2(0, 0) == Vector2(kInside, 0));
    EXPECT_FALSE(Vector2(0, 0) == Vector2(0, kOutside));
}

TEST(VectorIndex, ReadsWritesAndRejectsOutOfRange) {
    Vector3 v(1, 2, 3);
    // Writing through the index must reach the vector itself: the sum below is 1 + 2 + 7.
    v[2] = 7;
    EXPECT_EQ(v[0] + v[1] + v[2], 10.0f);
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_THROW(v[-1], std::out_of_range);
    // Const, so this reads through the const form of the index operator.
    const Vector2 v2(1, 2);
    EXPECT_EQ(v2[1], 2.0f);
    EXPECT_THROW(v2[2], std::out_of_range);
    Vector4 v4(1, 2, 3, 4);
    EXPECT_EQ(v4[3], 4.0f);
    EXPECT_THROW(v4[4], std::out_of_range);
}

TEST(Vector3Ops, ArithmeticAndConversions) {
    const Vector3 a(1, 2, 3), b(4, -5, 6);
    EXPECT_EQ(a + b, Vector3(5, -3, 9));
    EXPECT_EQ(a - b, Vector3(-3, 7, -3));
    EXPECT_EQ(2.0f * a, a * 2.0f);
    EXPECT_EQ(a / 2.0f, Vector3(0.5f, 1, 1.5f));
    EXPECT_EQ(-a, Vector3(-1, -2, -3));
    // The steps undo each other: a + b - a leaves b, and times 3 then divided by 3 leaves it
    // again.
    Vector3 c = a;
    c += b;
    c -= a;
    c *= 3.0f;
    c /= 3.0f;
    EXPECT_EQ(c, b);
    EXPECT_EQ(Vector3::Scale(a, b), Vector3(4, -10, 18));
    EXPECT_EQ(Vector3::Min(a, b), Vector3(1, -5, 3));
    EXPECT_EQ(Vector3::Max(a, b), Vector3(4, 2, 6));
    EXPECT_FLOAT_EQ(Vector3::Dot(a, b), 12.0f);
    // sqrt(4 + 9 + 36) = 7.
    EXPECT_FLOAT_EQ(Vector3::Distance(Vector3::zero(), Vector3(2, 3, 6)), 7.0f);

    // Narrowing drops the last components, widening fills them with zero.
    EXPECT_EQ(Vector2(Vector3(1, 2, 3)), Vector2(1, 2));
    EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
    EXPECT_EQ(Vector4(Vector3(1, 2, 3)), Vector4(1, 2, 3, 0));
    EXPECT_EQ(Vector3(Vector4(1, 2, 3, 4)), Vector3(1, 2, 3));
}

// Taking right, up and forward in cyclic order, two neighbours give the third; swapping the
// operands flips the sign, hence back.
TEST(Vector3Ops, CrossIsLeftHanded) {
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::right()), Vector3::back());
}

TEST(Vector3Ops, NormalizeDropsTinyVectors) {
    EXPECT_EQ(Vector3(0, 3, 4).normalized(), Vector3(0, 0.6f, 0.8f));
    // Lengths of 9e-6 and 2e-5 lie on either side of the cut-off: the first becomes zero, the
    // second a full unit vector.
    EXPECT_EQ(Vector3(9e-6f, 0, 0).normalized(), Vector3::zero());
    EXPECT_EQ(Vector3(2e-5f, 0, 0).normalized(), Vector3::right());
    Vector3 v(0, 0, -5);
    v.Normalize();
    EXPECT_EQ(v, Vector3::back());
    EXPECT_EQ(Vector3::Normalize(Vector3(3, 0, 4)), Vector3(0.6f, 0, 0.8f));
    EXPECT_EQ(Vector2(3, 4).normalized(), Vector2(0.6f, 0.8f));
    EXPECT_EQ(Vector4(0, 0, 0, 1e-6f).normalized(), Vector4::zero());
}

TEST(Vector3Ops, LerpClampsAndUnclampedExtrapolates) {
    const Vector3 a(0, 0, 0), b(10, -10, 20);
    EXPECT_EQ(Vector3::Lerp(a, b, 0.25f), Vector3(2.5f, -2.5f, 5));
    // Lerp holds t within 0 to 1, so 1.5 gives b and -1 gives a; LerpUnclamped carries on to 1.5 *
    // b.
    EXPECT_EQ(Vector3::Lerp(a, b, 1.5f), b);
    EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 1.5f), Vector3(15, -15, 30));
    EXPECT_EQ(Vector2::Lerp(Vector2(0, 0), Vector2(2, 4), 2.0f), Vector2(2, 4));
    EXPECT_EQ(Vector4::LerpUnclamped(Vector4(0, 0, 0, 0), Vector4(1, 2, 3, 4), -1.0f),
              Vector4(-1, -2, -3, -4));
}

TEST(Vector3Ops, MoveTowardsAndClampMagnitudeNeverOvershoot) {
    // The distance is 5, so a step of 1 covers a fifth of it, while steps of 5 and 100 both land
    // on the target. Starting at the target leaves no direction to divide by and must still return
    // it.
    const Vector3 from(0, 0, 0), to(3, 4, 0);
    EXPECT_EQ(Vector3::MoveTowards(from, to, 1.0f), Vector3(0.6f, 0.8f, 0));
    EXPECT_EQ(Vector3::MoveTowards(from, to, 5.0f), to);
    EXPECT_EQ(Vector3::MoveTowards(from, to, 100.0f), to);
    EXPECT_EQ(Vector3::MoveTowards(to, to, 1.0f), to);
    EXPECT_EQ(Vector2::MoveTowards(Vector2(0, 0), Vector2(0, 2), 0.5f), Vector2(0, 0.5f));
    // Half of the length 5, so each component is halved.
    EXPECT_EQ(Vector3::ClampMagnitude(to, 2.5f), Vector3(1.5f, 2, 0));
    EXPECT_EQ(Vector3::ClampMagnitude(to, 10.0f), to);
    EXPECT_EQ(Vector2::ClampMagnitude(Vector2(0, -4), 1.0f), Vector2(0, -1));
}

TEST(Vector3Ops, AnglesProjectionsAndReflection) {
    // `angle` is unsigned, from 0 to 180; `signedAboutUp` adds the side of the turn about the up
    // axis. Opposite vectors have no side and count as +180, and a zero vector gives 0.
    struct Case {
        Vector3 from, to;
        float angle, signedAboutUp;
    };
    const Case cases[] = {
        {Vector3::forward(), Vector3::right(), 90, 90},
        {Vector3::forward(), Vector3::left(), 90, -90},
        {Vector3::forward(), Vector3(1, 0, 1), 45, 45},
        {Vector3::forward(), Vector3::back(), 180, 180},
        {Vector3::forward(), Vector3::forward() * 3.0f, 0, 0},
        {Vector3::zero(), Vector3::right(), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f);
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, Vector3::up()), c.signedAboutUp, 1e-3f);
    }
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f, 1e-3f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2(1, -1)), -45.0f, 1e-3f);
    EXPECT_NEAR(Vector2::Angle(Vector2::up(), Vector2::down()), 180.0f, 1e-3f);

    const Vector3 v(2, 3, 4);
    // The length of the target must not matter: 3 * 10 / 100 * 10 = 3. A zero target has no
    // direction and gives zero.
    EXPECT_EQ(Vector3::Project(v, Vector3(0, 10, 0)), Vector3(0, 3, 0));
    EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3(0, 10, 0)), Vector3(2, 0, 4));
    // v - 2 * dot(v, n) * n, with a dot product of -1, turns y from -1 to 1.
    EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up()), Vector3(1, 1, 0));
    EXPECT_EQ(Vector2::Reflect(Vector2(1, -1), Vector2::up()), Vector2(1, 1));
    EXPECT_EQ(Vector2::Project(Vector2(2, 3), Vector2(5, 0)), Vector2(2, 0));
}
