/*
 * Fixes the rotation conventions and checks the quaternion operations against them: Euler order,
 * handedness, composition, look rotations, interpolation and conversion back to angles. Most tests
 * rotate known vectors or measure the angle between rotations instead of comparing components,
 * because a quaternion and its negation are the same rotation. Inputs with no unique answer, such
 * as gimbal lock, opposite vectors or a zero axis, are included to pin what callers get. Angles
 * are in degrees throughout.
 */
#include "engine/core/Quaternion.h"

#include "tests/engine/core/MathPrinters.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Equality of rotated vectors is 1e-10 squared; rotations of unit vectors carry float noise of a
// few 1e-7, so compare them with a looser bound.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_LT(Vector3::Distance(actual, expected), tolerance)
        << "actual " << testing::PrintToString(actual) << " expected " << testing::PrintToString(expected);
}

} // namespace

TEST(QuaternionEuler, RotatesZThenXThenYInALeftHandedYUpWorld) {
    struct Case {
        Vector3 euler, input, expected;
    };
    // The first rows turn about one axis and settle the direction of positive angles: yaw takes
    // forward to right, pitch takes forward to down, and roll takes right to up. The row with 450
    // shows that a full extra turn has no effect.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{0, 90, 0}, Vector3::right(), Vector3::back()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{90, 0, 0}, Vector3::up(), Vector3::forward()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        {{0, 0, 90}, Vector3::forward(), Vector3::forward()},
        // Order: x first would leave up -> forward -> right; y first gives up -> up -> forward.
        {{90, 90, 0}, Vector3::up(), Vector3::right()},
        // z first: up -> left, then y: left -> forward.
        {{0, 90, 90}, Vector3::up(), Vector3::forward()},
        {{-90, 0, 0}, Vector3::forward(), Vector3::up()},
        {{0, 450, 0}, Vector3::forward(), Vector3::right()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.euler));
        ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
    }
}

TEST(QuaternionEuler, EqualsTheProductOfSingleAxisTurns) {
    const Vector3 angles[] = {{10, 20, 30}, {-75, 160, 5}, {300, -40, 95}};
    for (const auto& e : angles) {
        // The rightmost factor acts first, so this product rolls about z, pitches about x and then
        // yaws about y.
        const Quaternion composed =
            Quaternion::Euler(0, e.y, 0) * Quaternion::Euler(e.x, 0, 0) * Quaternion::Euler(0, 0, e.z);
        EXPECT_EQ(Quaternion::Euler(e), composed);
    }
}

TEST(QuaternionComposition, RightOperandAppliesFirst) {
    const Quaternion a = Quaternion::AngleAxis(90, Vector3::up());
    const Quaternion b = Quaternion::AngleAxis(90, Vector3::right());
    // b: forward -> down, then a leaves down alone.
    ExpectNear((a * b) * Vector3::forward(), Vector3::down());
    // a: forward -> right, then b leaves right alone.
    ExpectNear((b * a) * Vector3::forward(), Vector3::right());
    const Vector3 v(0.3f, -2, 5);
    // The grouping must not matter: turning by the product equals turning by b and then by a.
    ExpectNear((a * b) * v, a * (b * v));
    // The inverse of the whole product undoes both turns at once, bringing back the original
    // vector.
    ExpectNear(Quaternion::Inverse(a * b) * ((a * b) * v), v);
    EXPECT_EQ(a * Quaternion::Inverse(a), Quaternion::identity());
}

TEST(QuaternionEuler, RoundTripsThroughEulerAnglesIncludingGimbalLock) {
    // A pitch of 90, -90 or 270 is the lock itself, and 89.99 and -89.95 sit just beside it, where
    // the ordinary formulas lose precision.
    const Vector3 angles[] = {
        {10, 20, 30},      {-10, 370, -30},  {0, 0, 0},          {180, 0, 0},    {45, 135, 225},
        {359.9f, 0.1f, 0}, {90, 0, 0},       {90, 30, 0},        {90, 30, 60},   {-90, 45, 10},
        {270, -120, 33},   {89.99f, 10, 20}, {-89.95f, 200, 70}, {89.5f, 5, -5}, {0, 180, 180},
    };
    for (const auto& e : angles) {
        SCOPED_TRACE(testing::PrintToString(e));
        const Quaternion q = Quaternion::Euler(e);
        const Vector3 back = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            // Angles are reported from 0 up to but not including 360, so a result of exactly 360
            // has to become 0.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // At the lock, yaw and roll turn about the same line and many pairs describe one rotation.
        // The rebuilt rotation is therefore compared, not the angles.
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(back), q), 0.01f);
        ExpectNear(Quaternion::Euler(back) * Vector3(1, 2, 3), q * Vector3(1, 2, 3), 1e-3f);
    }
    // Away from the lock the angles themselves come back, wrapped into [0, 360).
    ExpectNear(Quaternion::Euler(10, 20, 30).eulerAngles(), Vector3(10, 20, 30), 1e-3f);
    // Wrapping adds or removes a full turn: -10 gives 350, 370 gives 10 and -30 gives 330.
    ExpectNear(Quaternion::Euler(-10, 370, -30).eulerAngles(), Vector3(350, 10, 330), 1e-3f);
}

TEST(QuaternionLookRotation, TurnsForwardOntoTheDirectionWithUpKeptUp) {
    struct Case {
        Vector3 forward, up;
    };
    // Forward need not be unit length, and up need not be perpendicular to it. Two rows have
    // forward along the up axis, where up cannot settle the roll.
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},      {{0, 0, -3}, {0, 1, 0}},
        {{1, 2, 3}, {0, 1, 0}}, {{-4, -1, 0.5f}, {0, 1, 0}}, {{1, 0, 1}, {1, 1, 0}},
        {{0, 5, 0}, {0, 1, 0}}, {{0, -1, 0}, {0, 1, 0}},     {{0.2f, 0.9f, -0.1f}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.forward));
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        const Vector3 f = c.forward.normalized();
        ExpectNear(q * Vector3::forward(), f);
        const Vector3 up = q * Vector3::up();
        // Up has to be perpendicular to forward even when the requested one was not.
        EXPECT_NEAR(Vector3::Dot(up, f), 0.0f, 1e-5f);
        // The turned up lies in the plane of forward and the requested up, on the requested side.
        if (Vector3::Cross(c.up, f).sqrMagnitude() > 1e-6f) {
            // The cross product is the sideways axis, and a correct up has no part along it. With
            // up and forward parallel that axis vanishes, hence the guard above.
            EXPECT_NEAR(Vector3::Dot(up, Vector3::Cross(c.up, f).normalized()), 0.0f, 1e-5f);
            EXPECT_GT(Vector3::Dot(up, c.up), 0.0f);
        }
    }
    // A zero direction has nothing to look at and gives no rotation.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    EXPECT_EQ(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0));
}

TEST(QuaternionSlerp, EndpointsMidpointAndShortestArc) {
    const Quaternion a = Quaternion::Euler(10, 20, 30);
    const Quaternion b = Quaternion::Euler(-40, 100, 5);
    const float total = Quaternion::Angle(a, b);
    // The checks below compare fractions of this angle, which would mean little if the two
    // rotations nearly coincided.
    ASSERT_GT(total, 10.0f);
    // The same rotation as b with every sign flipped. One of the pair lies on the far side from a,
    // so interpolating without correcting the sign would take the long way round.
    const Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    for (Quaternion target : {b, negB}) {
        EXPECT_EQ(Quaternion::Slerp(a, target, 0), a);
        // The end is compared with b for both targets, since equality ignores the overall sign.
        EXPECT_EQ(Quaternion::Slerp(a, target, 1), b);
        EXPECT_EQ(Quaternion::Slerp(a, target, 3), b);
        EXPECT_EQ(Quaternion::Slerp(a, target, -1), a);
        const Quaternion mid = Quaternion::Slerp(a, target, 0.5f);
        EXPECT_NEAR(Quaternion::Angle(a, mid), total / 2, 1e-2f);
        EXPECT_NEAR(Quaternion::Angle(mid, b), total / 2, 1e-2f);
        const Quaternion quarter = Quaternion::Slerp(a, target, 0.25f);
        EXPECT_NEAR(Quaternion::Angle(a, quarter), total / 4, 1e-2f);
        // The angle between two rotations never exceeds 180, so this holds only while a and b are
        // less than 120 degrees apart. Keep that in mind when changing them.
        EXPECT_NEAR(Quaternion::Angle(a, Quaternion::SlerpUnclamped(a, target, 1.5f)), total * 1.5f, 2e-2f);

        const Quaternion lerpMid = Quaternion::Lerp(a, target, 0.5f);
        // A straight blend followed by normalising agrees with Slerp at the middle by symmetry; at
        // other fractions the two generally differ.
        EXPECT_NEAR(Quaternion::Angle(a, lerpMid), total / 2, 1e-2f);
        EXPECT_EQ(Quaternion::Lerp(a, target, 2), b);
        // The blended point lies inside the unit sphere, so the result must have been scaled back
        // to length 1.
        EXPECT_NEAR(Quaternion::Dot(lerpMid, lerpMid), 1.0f, 1e-5f);
    }
}

TEST(QuaternionRotateTowards, StepsByAtMostTheDeltaAndStopsAtTheTarget) {
    const Quaternion from = Quaternion::identity();
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    struct Case {
        float maxDelta, expectedAngleFromStart;
    };
    // A step of 200 is more than the 90 available and stops at the target.
    const Case cases[] = {{0, 0}, {30, 30}, {89, 89}, {90, 90}, {200, 90}};
    for (const auto& c : cases) {
        const Quaternion q = Quaternion::RotateTowards(from, to, c.maxDelta);
        EXPECT_NEAR(Quaternion::Angle(from, q), c.expectedAngleFromStart, 1e-2f) << c.maxDelta;
        // The two angles must add up to 90, which shows that the step stays on the direct path and
        // does not merely have the right size.
        EXPECT_NEAR(Quaternion::Angle(q, to), 90 - c.expectedAngleFromStart, 1e-2f) << c.maxDelta;
    }
    // With no angle left to cover, the step must not become a division by zero.
    EXPECT_EQ(Quaternion::RotateTowards(to, to, 5), to);
}

TEST(QuaternionAngleAxis, RoundTripsAndDegenerateInputs) {
    const Vector3 axis = Vector3(1, 2, -2).normalized();
    float angle = 0;
    Vector3 outAxis;
    // The axis is given at length 4 and must not affect the angle; it comes back at unit length.
    Quaternion::AngleAxis(70, axis * 4.0f).ToAngleAxis(angle, outAxis);
    EXPECT_NEAR(angle, 70.0f, 1e-3f);
    ExpectNear(outAxis, axis);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::AngleAxis(70, axis)), 70.0f, 1e-2f);

    Quaternion::identity().ToAngleAxis(angle, outAxis);
    EXPECT_EQ(angle, 0.0f);
    // No rotation has no axis of its own, so a fixed unit vector is returned and callers never
    // receive a zero one.
    EXPECT_EQ(outAxis, Vector3::right());
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero()), Quaternion::identity());
    // A zero quaternion cannot be scaled to length 1, so it becomes the identity instead of NaN.
    EXPECT_EQ(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity());
    EXPECT_EQ(Quaternion(0, 0, 0, 3), Quaternion::identity());
}

TEST(QuaternionFromToRotation, TurnsFromOntoTo) {
    // Lengths are ignored. For opposite vectors the cross product is zero and gives no axis, so a
    // perpendicular one has to be chosen; the check looks only at where from ends up, leaving that
    // choice open.
    const std::pair<Vector3, Vector3> cases[] = {
        {Vector3::forward(), Vector3::right()}, {Vector3(1, 2, 3), Vector3(-2, 0.5f, 1)},
        {Vector3::forward(), Vector3::back()},  {Vector3::right(), Vector3::left() * 2.0f},
        {Vector3::up(), Vector3::up()},
    };
    for (const auto& [from, to] : cases) {
        ExpectNear(Quaternion::FromToRotation(from, to) * from.normalized(), to.normalized());
    }
}

TEST(QuaternionEquality, SameRotationWithinTheDotTolerance) {
    const Quaternion q = Quaternion::Euler(20, 40, 60);
    EXPECT_EQ(q, Quaternion(-q.x, -q.y, -q.z, -q.w));
    // Equality compares the dot product with 1. A turn of 0.1 degrees gives the cosine of 0.05
    // degrees, about 1 - 3.8e-7, which still counts as equal. The 0.2 degrees below gives about 1
    // - 1.5e-6, which does not.
    EXPECT_EQ(q, q * Quaternion::AngleAxis(0.1f, Vector3::up()));
    EXPECT_NE(q, q * Quaternion::AngleAxis(0.2f, Vector3::up()));
    EXPECT_NE(q, Quaternion::identity());
}
