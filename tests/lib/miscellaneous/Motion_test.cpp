/*
 * Drives the motion components through simulated frames and compares the resulting speeds,
 * positions and rotations with values worked out from their settings. Each test loads a small JSON
 * scene, fetches the component or transform by object name, gives it a command or moves something,
 * and then steps the harness. Types must be registered before a scene that names them is loaded;
 * the fixture does this for its own harness, and tests that build a fresh one repeat it. The
 * expected numbers depend on the exact count and length of the steps, so adding or removing a step
 * changes what a test proves.
 */
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "lib/miscellaneous/AutoRotator.h"
#include "lib/miscellaneous/DistanceRotator.h"
#include "lib/miscellaneous/Follow.h"
#include "lib/miscellaneous/MiscellaneousTypes.h"
#include "lib/miscellaneous/Motor.h"

#include <gtest/gtest.h>
#include <string>

using namespace Engine;
using namespace Brindle::Miscellaneous;

namespace {

class MotionTest : public ::testing::Test {
protected:
    // Constructed before SetUp runs and alive for the whole test. Tests that loop over cases
    // create a second harness beside it, then load and step only that one.
    Harness h;
    void SetUp() override {
        RegisterPhysicsTypes();
        RegisterMiscellaneousTypes();
    }
};

// Speed changes linearly. Starting adds 4 / 0.5 = 8 units/s per second, or 0.4 per 0.05 s step, so
// 9 steps give 3.6 and the tenth gives 4. Stopping takes off 4 / 0.25 = 16 per second, or 0.8 per
// step, so 0.8 is left after 4 steps and nothing after the fifth.
TEST_F(MotionTest, MotorRampsUpToSpeedAndCoastsToRestAlongItsLastDirection) {
    h.LoadSceneText(R"({"objects": [ {"id": "m", "name": "M", "components": [
        {"type": "Motor", "_speed": 4, "_secondsToSpeed": 0.5, "_secondsToStop": 0.25} ] } ]})");
    auto* motor = GameObject::Find("M")->GetComponent<Motor>();
    h.StepWith(0.05f); // started
    // The vector has length 2 on purpose: the motor keeps only its direction, so the speed is not
    // doubled and CurrentDirection later reads (1, 0, 0).
    motor->Move({2, 0, 0});
    h.StepWith(0.05f, 9);
    EXPECT_NEAR(motor->CurrentSpeed(), 3.6f, 1e-4f);
    h.StepWith(0.05f);
    EXPECT_NEAR(motor->CurrentSpeed(), 4.0f, 1e-4f) << "top speed after 0.5 s";
    h.StepWith(0.05f);
    EXPECT_NEAR(motor->CurrentSpeed(), 4.0f, 1e-4f) << "and no more";
    motor->Stop();
    h.StepWith(0.05f, 4);
    EXPECT_GT(motor->CurrentSpeed(), 0.0f);
    const float x = motor->Position().x;
    h.StepWith(0.05f);
    EXPECT_NEAR(motor->CurrentSpeed(), 0.0f, 1e-4f) << "at rest 0.25 s after Stop";
    // The last step may add no distance because the speed reaches zero in it. The small tolerance
    // accepts standing still but not sliding backwards.
    EXPECT_GT(motor->Position().x, x - 1e-6f);
    EXPECT_EQ(motor->CurrentDirection(), Vector3(1, 0, 0)) << "the direction is kept";
}

// The limit is in degrees per update and is not multiplied by the frame time. Turning 90 degrees
// at 5 per update takes 18 updates for both frame lengths: 17 updates cover 85 and leave 5, and
// the next one finishes the turn.
TEST_F(MotionTest, MotorTurnsByAtMostItsDeltaPerUpdateWhateverTheFrameRate) {
    for (float dt : {1.0f / 60.0f, 0.1f}) {
        Harness fresh;
        RegisterMiscellaneousTypes();
        fresh.LoadSceneText(R"({"objects": [ {"id": "m", "name": "M", "components": [
            {"type": "Motor", "_forwardAllign": true, "_maxDegreesDelta": 5} ] } ]})");
        auto* motor = GameObject::Find("M")->GetComponent<Motor>();
        fresh.StepWith(dt);
        motor->Move({1, 0, 0}); // 90 degrees from the initial facing (+z)
        fresh.StepWith(dt, 17);
        EXPECT_NEAR(Quaternion::Angle(motor->Rotation(), Quaternion::Euler(0, 90, 0)), 5.0f, 1e-2f) << dt;
        fresh.StepWith(dt);
        EXPECT_NEAR(Quaternion::Angle(motor->Rotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 1e-2f) << dt;
    }
}

TEST_F(MotionTest, MotorFrozenAxisKeepsItsCoordinate) {
    h.LoadSceneText(R"({"objects": [ {"id": "m", "name": "M", "position": [0, 3, 0], "components": [
        {"type": "Motor", "_speed": 2, "_freezePositionY": true} ] } ]})");
    auto* motor = GameObject::Find("M")->GetComponent<Motor>();
    h.StepWith(0.1f);
    // The direction is normalized before the frozen axis is dropped, so x gets 0.7071 of the
    // speed: 2 * 0.7071 * 1 s = 1.414. Dropping y first would give 2.
    motor->Move({1, 1, 0});
    h.StepWith(0.1f, 10);
    EXPECT_EQ(motor->Position().y, 3.0f);
    EXPECT_NEAR(motor->Position().x, 2.0f * 0.70710678f, 1e-3f);
}

TEST_F(MotionTest, MotorWithARigidbodyMovesItInPhysicsStepsOnly) {
    h.LoadSceneText(R"({"objects": [ {"id": "m", "name": "M", "components": [
        {"type": "SphereCollider"}, {"type": "Rigidbody", "_isKinematic": true},
        {"type": "Motor", "_speed": 2} ] } ]})");
    auto* motor = GameObject::Find("M")->GetComponent<Motor>();
    const float step = Time::fixedDeltaTime();
    h.StepWith(step);
    motor->Move({0, 0, 1});
    // Half a fixed step of frame time is not enough to run a physics step, so the kinematic body
    // must still be exactly at 0. The next half completes that step.
    h.StepWith(step * 0.5f);
    EXPECT_EQ(motor->Position().z, 0.0f) << "no step, no move";
    h.StepWith(step * 0.5f);
    // Together with the step completed just above, this makes 50 physics steps. The expected 2
    // units therefore rest on a fixed step of 0.02 s: 50 * 0.02 * 2 = 2.
    h.StepWith(step, 49);
    EXPECT_NEAR(motor->Position().z, 2.0f, 1e-3f) << "one second of steps at 2 units per second";
}

TEST_F(MotionTest, DistanceRotatorRollsLikeABallOfItsRadius) {
    struct Case {
        const char* name;
        Vector3 move;
        float degrees;
    };
    // Local scale x = 2: radius 1, so pi units make half a turn, about -z when moving along +x.
    const Case cases[] = {{"along x", {3.1415927f, 0, 0}, 180.0f},
                          {"half as far", {0, 0, 3.1415927f * 0.5f}, 90.0f},
                          {"straight down", {0, -2, 0}, 0.0f}};
    for (const Case& k : cases) {
        Harness fresh;
        RegisterMiscellaneousTypes();
        fresh.LoadSceneText(R"({"objects": [ {"id": "b", "name": "Ball", "scale": [2, 1, 1], "components": [
            {"type": "DistanceRotator"} ] } ]})");
        Transform& t = GameObject::Find("Ball")->transform();
        // Gives the rotator a frame at the starting position, so that the move below counts as
        // distance travelled since the previous frame.
        fresh.Step();
        t.SetPosition(t.position() + k.move);
        fresh.Step();
        EXPECT_NEAR(Quaternion::Angle(t.rotation(), Quaternion::identity()), k.degrees, 0.05f) << k.name;
        if (k.move.x > 0) {
            // A quarter of the move first: the top of the ball moves forward.
            EXPECT_NEAR((t.rotation() * Vector3::up()).y, -1.0f, 1e-4f) << k.name;
        }
    }
}

// A negative radius in the scene rolls the ball as its absolute value does, not backwards.
TEST_F(MotionTest, DistanceRotatorTakesTheSceneRadiusAsItsAbsoluteValue) {
    Quaternion turned[2];
    const char* radii[] = {"1", "-1"};
    for (int i = 0; i < 2; ++i) {
        Harness fresh;
        RegisterMiscellaneousTypes();
        fresh.LoadSceneText(std::string(R"({"objects": [ {"id": "b", "name": "Ball", "components": [
            {"type": "DistanceRotator", "_radiusMode": "Manual", "_radius": )") +
                            radii[i] + "} ] } ]}");
        // The radius is read before any step, so the absolute value has to hold as soon as the
        // scene is loaded.
        auto* rotator = GameObject::Find("Ball")->GetComponent<DistanceRotator>();
        EXPECT_EQ(rotator->Radius(), 1.0f) << radii[i];
        Transform& t = rotator->transform();
        fresh.Step();
        // A quarter of the circumference for radius 1: 1.5707964 / 1 rad is 90 degrees.
        t.SetPosition(t.position() + Vector3(1.5707964f, 0, 0));
        fresh.Step();
        turned[i] = t.rotation();
    }
    // Comparing the two rotations alone would also pass if neither ball had turned, so the first
    // is checked against 90 degrees.
    EXPECT_NEAR(Quaternion::Angle(turned[0], Quaternion::identity()), 90.0f, 0.05f);
    EXPECT_NEAR(Quaternion::Angle(turned[0], turned[1]), 0.0f, 0.05f);
}

TEST_F(MotionTest, AutoRotatorSpinsAboutTheWorldUpAxis) {
    h.LoadSceneText(R"({"objects": [ {"id": "r", "name": "R", "rotation": [30, 0, 0], "components": [
        {"type": "AutoRotator", "_rotationSpeed": 90} ] } ]})");
    Transform& t = GameObject::Find("R")->transform();
    h.StepWith(0.1f, 10);
    // Ten steps of 0.1 s at 90 degrees per second make a quarter turn. The spin stands on the left
    // of the product because it is about the world axis; the reverse order would describe a spin
    // about the object's own axis, tilted by 30 degrees.
    EXPECT_NEAR(Quaternion::Angle(t.rotation(), Quaternion::Euler(0, 90, 0) * Quaternion::Euler(30, 0, 0)),
                0.0f, 0.05f);
}

// One row of the table: options is the raw JSON for _xOptions, and expected[i] is the follower's x
// after the target was put at targetXs[i] and one frame ran. State carries over between the three
// steps, so their order matters.
struct FollowCase {
    const char* name;
    const char* options;
    float targetXs[3];
    float expected[3];
};

TEST_F(MotionTest, FollowModesFilterTheGoal) {
    // The follower starts 1 unit right of the target at x = 0: offset +1.
    const FollowCase cases[] = {
        {"always snaps", R"({"FollowMode": "Always"})", {2, -3, 5}, {3, -2, 6}},
        {"greater than only rises", R"({"FollowMode": "GreaterThan"})", {2, -3, 5}, {3, 3, 6}},
        {"less than only falls", R"({"FollowMode": "LessThan"})", {2, -3, 5}, {0, -2, -2}},
        {"greater than holds at the stored 0 until the goal passes it",
         R"({"FollowMode": "GreaterThan"})",
         {-5, -2, 1},
         {0, 0, 2}},
    };
    // The goal is the target's x plus 1. For targets 2, -3, 5 the goals are 3, -2, 6: GreaterThan
    // gives 3, 3, 6, while LessThan first stays at the stored 0, then drops to -2 and holds it.
    for (const FollowCase& k : cases) {
        Harness fresh;
        RegisterMiscellaneousTypes();
        fresh.LoadSceneText(std::string(R"({"objects": [ {"id": "t", "name": "Target"},
            {"id": "f", "name": "F", "position": [1, 4, 0], "components": [
              {"type": "Follow", "_target": {"ref": "t"}, "_followX": true, "_xOptions": )") +
                            k.options + R"(} ] } ]})");
        Transform& target = GameObject::Find("Target")->transform();
        Transform& f = GameObject::Find("F")->transform();
        for (int i = 0; i < 3; ++i) {
            // The target moves before the first frame runs, so the expected values need the offset
            // to have been taken while the scene was loading.
            target.SetPosition({k.targetXs[i], 0, 0});
            fresh.Step();
            EXPECT_NEAR(f.position().x, k.expected[i], 1e-5f) << k.name << " step " << i;
            EXPECT_EQ(f.position().y, 4.0f) << "an axis that does not follow keeps its coordinate";
        }
    }
}

TEST_F(MotionTest, FollowSmoothingApproachesTheGoalAndToInitialPosReturns) {
    h.LoadSceneText(R"({"objects": [ {"id": "t", "name": "Target"},
        {"id": "f", "name": "F", "position": [0, 0, 2], "components": [
          {"type": "Follow", "_target": {"ref": "t"}, "_followZ": true, "_updateMode": "Update",
           "_zOptions": {"SmoothTime": 0.3}} ] } ]})");
    Transform& target = GameObject::Find("Target")->transform();
    Transform& f = GameObject::Find("F")->transform();
    target.SetPosition({0, 0, 10});
    h.Step();
    // Smoothing must cover only part of the way in one frame. The goal is 10 plus the starting
    // offset of 2, so 12, and a value at or near it would mean that the follower had snapped.
    EXPECT_GT(f.position().z, 2.0f);
    EXPECT_LT(f.position().z, 11.0f);
    h.StepSeconds(3.0f);
    EXPECT_NEAR(f.position().z, 12.0f, 0.05f);
    // No frame runs between this call and the check: the return is immediate and exact, without
    // smoothing.
    GameObject::Find("F")->GetComponent<Follow>()->ToInitialPos();
    EXPECT_EQ(f.position(), Vector3(0, 0, 2));
}

} // namespace
