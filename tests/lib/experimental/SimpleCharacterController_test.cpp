/*
 * Runs SimpleCharacterController inside small scenes built from JSON text and checks its speed,
 * falling, ground detection and touch input. The fixture registers the component types, Load
 * builds a scene with the hero and subscribes to its step event, and Steps advances frames as long
 * as one physics step. On that event the controller's velocity and grounded state go into a
 * StepLog, which most tests read afterwards. Body velocity read between steps is a second view,
 * taken after the world has integrated. Tests that build their own scene do not subscribe, so for
 * them the log stays empty.
 */
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "lib/controls/ControlsTypes.h"
#include "lib/experimental/ExperimentalTypes.h"
#include "lib/experimental/SimpleCharacterController.h"
#include "lib/extensions/physics/RigidbodyExtensions.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;
using Brindle::Experimental::SimpleCharacterController;

namespace {

// What the controller saw at the end of each physics step's movement work.
struct StepLog {
    std::vector<Vector3> velocity;
    std::vector<bool> grounded;
    // Needs at least one logged step, because back() on an empty vector is undefined.
    Vector3 Last() const { return velocity.back(); }
};

class CharacterTest : public ::testing::Test {
protected:
    Harness h;
    StepLog log;
    // Null until a scene is loaded; loading again points it at the new scene's controller.
    SimpleCharacterController* c = nullptr;

    void SetUp() override {
        RegisterPhysicsTypes();
        Brindle::Controls::RegisterControlsTypes();
        Brindle::Experimental::RegisterExperimentalTypes();
        // Equal to the frame time used by Steps, so that n frames stand for n physics steps.
        Time::SetFixedDeltaTime(0.01f);
    }

    // A capsule character standing on flat ground, or in the air above it; `extra` objects are
    // added to the scene (slopes).
    void Load(Vector3 at = {0, 1, 0}, const std::string& extra = "", const std::string& settings = "") {
        // The pieces are joined as plain text, so `extra` must end with a comma to stand between
        // two objects, and `settings` must begin with one to follow the "type" entry.
        h.LoadSceneText(R"({"objects": [
            {"id": "ground", "name": "Ground", "components": [ {"type": "PlaneCollider"} ]},)" +
                        extra + R"(
            {"id": "hero", "name": "Hero", "position": [)" +
                        std::to_string(at.x) + "," + std::to_string(at.y) + "," + std::to_string(at.z) +
                        R"(], "components": [ {"type": "CapsuleCollider"}, {"type": "Rigidbody"},
                {"type": "SimpleCharacterController")" +
                        settings + R"(} ] } ]})");
        c = GameObject::Find("Hero")->GetComponent<SimpleCharacterController>();
        c->OnPhysicsStepCompleted.Subscribe([this] {
            log.velocity.push_back(c->Body()->velocity());
            log.grounded.push_back(c->IsGrounded());
        });
    }
    void Steps(int n) { h.StepWith(0.01f, n); }
    float HorizontalSpeed() const {
        const Vector3 v = log.Last();
        return Vector3(v.x, 0, v.z).magnitude();
    }
};

// The ramp adds 5 / 0.15 * 0.01 = 0.333 per step: 14 steps give 4.67, below 4.9, and the 15th
// gives 5. Stopping takes 5 / 0.1 * 0.01 = 0.5 per step, so 0.5 is left after 9 steps and nothing
// after 10.
TEST_F(CharacterTest, ReachesBaseSpeedInItsRampTimeAndRestsInItsStopTime) {
    Load();
    // Gives the capsule time to settle, so that the ramp is measured on the ground and not in the
    // air.
    Steps(20);
    ASSERT_TRUE(log.grounded.back()) << "standing on the ground";
    c->Move({1, 0, 0}, 1);
    Steps(14);
    EXPECT_LT(HorizontalSpeed(), 4.9f);
    Steps(1);
    EXPECT_NEAR(HorizontalSpeed(), 5.0f, 1e-3f) << "5 units/s after 0.15 s";
    Steps(20);
    EXPECT_NEAR(HorizontalSpeed(), 5.0f, 1e-3f);
    EXPECT_NEAR(c->Body()->velocity().x, 5.0f, 0.01f) << "frictionless: the world step keeps it";
    c->Stop();
    Steps(9);
    EXPECT_GT(HorizontalSpeed(), 0.4f);
    Steps(1);
    EXPECT_NEAR(HorizontalSpeed(), 0.0f, 1e-3f) << "at rest 0.1 s after Stop";
    EXPECT_EQ(c->Body()->rotation(), Quaternion::identity()) << "kept upright";
}

TEST_F(CharacterTest, SpeedFollowsTheRequestedFraction) {
    struct Case {
        float percentage, speed;
    };
    // Fractions outside 0 to 1 are clamped: 2 still gives 5 units/s and -1 gives rest, not a run
    // backwards.
    for (const Case& k : {Case{2.0f, 5.0f}, Case{0.5f, 2.5f}, Case{-1.0f, 0.0f}}) {
        log = {};
        Load(); // a fresh scene for each case
        Steps(20);
        c->Move({0, 0, 1}, k.percentage);
        // 0.4 s, well beyond the 0.15 s ramp, so the final speed is what gets measured.
        Steps(40);
        EXPECT_NEAR(HorizontalSpeed(), k.speed, 1e-3f) << k.percentage;
    }
}

// An upward direction has no horizontal part, so the target becomes zero. The character then slows
// by 0.333 per step, to 4.67 after one and to rest after 15, and not by the 0.5 that Stop uses.
TEST_F(CharacterTest, AVerticalDirectionBrakesAtTheAccelerationRate) {
    Load();
    Steps(20);
    c->Move({1, 0, 0}, 1);
    Steps(30);
    c->Move({0, 1, 0}, 1);
    EXPECT_EQ(c->TargetDirection(), Vector3::zero());
    const float m = 5.0f / 0.15f * 0.01f;
    Steps(1);
    EXPECT_NEAR(log.Last().x, 5.0f - m, 1e-3f);
    Steps(14);
    EXPECT_NEAR(HorizontalSpeed(), 0.0f, 1e-3f);
}

// At 0.3 per step the cap of 15 is reached after about 50 steps. The 91 steps run here cover
// roughly 10 units, so a start at height 30 keeps the character airborne to the end.
TEST_F(CharacterTest, FallsAtItsOwnGravityUpToTheCap) {
    Load({0, 30, 0});
    Steps(1);
    Steps(10);
    // Falling makes y negative, so the earlier value minus the later one is the positive gain of a
    // single step.
    const float dv = log.velocity[5].y - log.velocity[6].y;
    EXPECT_NEAR(dv, 30.0f * 0.01f, 1e-3f) << "30 units/s² while airborne";
    // The speed it moves at between steps, after the world has integrated the step's gravity.
    float fastestMoving = 0.0f;
    // Stepping singly is what makes the body's velocity readable between physics steps; one call
    // for 80 steps would show only the final value.
    for (int i = 0; i < 80; ++i) {
        Steps(1);
        fastestMoving = std::max(fastestMoving, -c->Body()->velocity().y);
    }
    float fastest = 0.0f;
    for (const Vector3& v : log.velocity)
        fastest = std::max(fastest, -v.y);
    EXPECT_NEAR(fastest, 15.0f, 1e-4f) << "never faster than 15 units/s";
    EXPECT_NEAR(fastestMoving, 15.0f, 1e-4f) << "nor between physics steps";
    EXPECT_FALSE(log.grounded.back());
    EXPECT_FALSE(c->Body()->useGravity()) << "the engine's own gravity is off";
}

TEST_F(CharacterTest, SlopesAreGroundUpToTheMaximumAngle) {
    for (float degrees : {45.0f, 60.0f}) {
        log = {};
        // A wide slope tilted about z, its surface through (0, 5, 0); the character just above it.
        const float rad = degrees * Mathf::Deg2Rad;
        // The up vector turned by the angle about z; at 45 degrees it is (-0.707, 0.707, 0).
        const Vector3 normal(-std::sin(rad), std::cos(rad), 0);
        // The box is 1 thick, so its centre lies half a unit below the surface along the normal:
        // (0.354, 4.646, 0) at 45 degrees.
        const Vector3 centre = Vector3(0, 5, 0) - normal * 0.5f;
        const std::string slope = R"({"id": "slope", "name": "Slope", "position": [)" +
                                  std::to_string(centre.x) + "," + std::to_string(centre.y) +
                                  R"(, 0], "rotation": [0, 0, )" + std::to_string(degrees) +
                                  R"(], "components": [ {"type": "BoxCollider", "_size": [40, 1, 40]} ]},)";
        const Vector3 at = Vector3(0, 5, 0) + normal * 0.52f;
        Load(at, slope, R"(, "_gravity": -1)");
        Steps(10);
        // One grounded step out of ten is enough to pass at 45 degrees, and a single one is enough
        // to fail at 60.
        bool everGrounded = false;
        for (bool g : log.grounded)
            everGrounded = everGrounded || g;
        if (degrees == 45.0f) {
            EXPECT_TRUE(everGrounded) << "45 degrees is ground";
            EXPECT_NEAR(c->GroundNormal().x, normal.x, 0.02f);
        } else {
            EXPECT_FALSE(everGrounded) << "60 degrees is not";
        }
    }
}

// Going from 5 to -5 at 0.333 per step takes 30 steps, so 40 suffice. The z check shows that the
// velocity runs back through zero and does not swing round in an arc.
TEST_F(CharacterTest, ASharpTurnOnTheGroundChangesEachComponentOnItsOwn) {
    Load();
    Steps(20);
    c->Move({1, 0, 0}, 1);
    Steps(30);
    // Index of the first step after the turn; the steps logged before it make `i - 1` valid from
    // the start of the loop.
    const std::size_t from = log.velocity.size();
    c->Move({-1, 0, 0}, 1);
    Steps(40);
    const float m = 5.0f / 0.15f * 0.01f;
    float slowest = 10.0f;
    for (std::size_t i = from; i < log.velocity.size(); ++i) {
        EXPECT_LE(std::abs(log.velocity[i].x - log.velocity[i - 1].x), m + 1e-3f) << i;
        EXPECT_NEAR(log.velocity[i].z, 0.0f, 1e-4f);
        slowest = std::min(slowest, std::abs(log.velocity[i].x));
    }
    // With steps no larger than m, a sign change must leave a sample closer to zero than m.
    EXPECT_LT(slowest, m) << "it passes through rest";
    EXPECT_NEAR(log.Last().x, -5.0f, 1e-3f);
}

TEST_F(CharacterTest, MoveVelocityWithAZeroFrameTimeLeavesTheVelocityAndWarnsOnce) {
    Load();
    Steps(20);
    Rigidbody& body = *c->Body();
    body.SetVelocity({1, 0, 2});
    h.StepWith(0.0f); // a frame of zero seconds: deltaTime reads 0
    Brindle::Extensions::MoveVelocity(body, {10, 1, 0});
    // The repeated call shows that the warning is given once, not per call. The count covers the
    // whole log, so loading and stepping must not warn either.
    Brindle::Extensions::MoveVelocity(body, {10, 1, 0});
    EXPECT_EQ(body.velocity(), Vector3(1, 0, 2));
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 1) << h.log().Dump();
}

TEST_F(CharacterTest, MissingPartsAreReportedOnceAndTheControllerStaysStill) {
    // The hero has a body but no collider. Ten steps with a movement request pending must still
    // log a single error.
    h.LoadSceneText(R"({"objects": [ {"id": "hero", "name": "Hero", "components": [
        {"type": "Rigidbody"}, {"type": "SimpleCharacterController"} ] } ]})");
    auto* lone = GameObject::Find("Hero")->GetComponent<SimpleCharacterController>();
    lone->Move({1, 0, 0}, 1);
    Steps(10);
    EXPECT_EQ(h.log().Count(LogLevel::Error), 1);
    EXPECT_TRUE(h.log().Contains("needs a collider"));
}

} // namespace

namespace {

// The camera looks straight down from 20 units up, so a drag to the right on the screen moves the
// marker to the right on the ground. The marker is a child of the hero, which makes its local
// position the extension being capped.
TEST_F(CharacterTest, DraggingFarKeepsTheMarkerAtItsMaximumExtensionAndRunsAtFullSpeed) {
    h.LoadSceneText(R"({"objects": [
        {"id": "ground", "name": "Ground", "components": [ {"type": "PlaneCollider"} ]},
        {"id": "camera", "tag": "MainCamera", "position": [0, 20, 0], "rotation": [90, 0, 0],
         "components": [ {"type": "Camera"} ]},
        {"id": "events", "components": [ {"type": "EventSystem"} ]},
        {"id": "manager", "components": [ {"type": "TouchManager"} ]},
        {"id": "hero", "name": "Hero", "position": [0, 1, 0], "components": [
            {"type": "CapsuleCollider"}, {"type": "Rigidbody"}, {"type": "SimpleCharacterController"},
            {"type": "SimpleCharacterControllerInput", "_touchManager": {"ref": "manager", "component": "TouchManager"},
             "_inputPlaneOrigin": {"ref": "ground", "component": "Transform"},
             "_target": {"ref": "marker", "component": "Transform"},
             "_useMaxTargetExtension": true, "_maxTargetExtension": 2} ]},
        {"id": "marker", "name": "Marker", "parent": "hero", "position": [0, 0, 1]} ]})");
    c = GameObject::Find("Hero")->GetComponent<SimpleCharacterController>();
    Transform& marker = *GameObject::Find("Hero")->transform().Find("Marker");
    Steps(20);
    EXPECT_FALSE(marker.gameObject().activeSelf()) << "hidden while no finger is down";
    h.PointerDown({540, 960});
    Steps(1);
    EXPECT_TRUE(marker.gameObject().activeSelf());
    // Twelve moves, the last at x = 1040, as the next would pass 1060. Each gets its own step, so
    // the input sees a drag and not one jump.
    for (int x = 600; x <= 1060; x += 40) {
        h.PointerMove({static_cast<float>(x), 960});
        Steps(1);
    }
    const Vector3 local = marker.localPosition();
    EXPECT_NEAR(Vector3(local.x, 0, local.z).magnitude(), 2.0f, 1e-4f) << "capped at 2 units";
    EXPECT_GT(local.x, 1.9f) << "to the right of the character, under the drag";
    // The log has no subscriber in this scene, so speed is read from the body. 0.3 s is twice the
    // ramp time.
    Steps(30);
    const Vector3 v = c->Body()->velocity();
    EXPECT_NEAR(Vector3(v.x, 0, v.z).magnitude(), 5.0f, 0.05f) << "full speed at the cap";
    h.PointerUp({1060, 960});
    // Longer than the 0.1 s stop time, so the character should be at rest.
    Steps(15);
    EXPECT_FALSE(marker.gameObject().activeSelf());
    EXPECT_NEAR(c->Body()->velocity().x, 0.0f, 1e-3f) << "stopped when the finger lifts";
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 0) << h.log().Dump();
}

} // namespace
