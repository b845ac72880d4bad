/*
 * Loads the physics demo scenes one by one and checks where their bodies are after some simulated
 * seconds. The fixture registers the types, Load runs a first frame and demands a log without
 * warnings or errors, and At reads a named object's world position. The tests then drag the
 * pointer or just let time pass. Bounds are wide where a body is free to roll or be pushed, and
 * narrow where it has to stand, follow or hold still.
 */
#include "game/GameTypes.h"
#include "game/physics_demos/PhysicsDemoTypes.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>
#include <string>

using namespace Engine;

namespace {

class PhysicsDemoScenes : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypes();
        RegisterPhysicsDemoTypes();
    }
    // Loads scenes/NAME.json and checks it woke and ran a frame without a word in the log.
    void Load(const std::string& name) {
        h.LoadSceneFile("scenes/" + name + ".json");
        h.Step();
        EXPECT_EQ(h.log().Count(LogLevel::Warning) + h.log().Count(LogLevel::Error), 0) << h.log().Dump();
    }
    // The result of Find is used unchecked, so the name must belong to an object that Find can see
    // in the loaded scene.
    Vector3 At(const char* name) { return GameObject::Find(name)->transform().position(); }
    Harness h;
};

TEST_F(PhysicsDemoScenes, TheCharacterRunsTowardsTheDraggedMarkerAndUpTheSlope) {
    Load("character");
    h.StepSeconds(0.5f);
    EXPECT_NEAR(At("Hero").y, 1.0f, 0.05f) << "standing on the ground";
    h.PointerDown({540, 900});
    h.Step();
    // Ten moves of 40 pixels take the finger from x 540 to 940. It then stays down, so the hero
    // keeps its target during the 1.2 seconds that follow.
    for (int i = 1; i <= 10; ++i) {
        h.PointerMove({540.0f + 40.0f * static_cast<float>(i), 900});
        h.Step();
    }
    h.StepSeconds(1.2f);
    EXPECT_GT(At("Hero").x, 4.0f) << "it ran right, onto the slope";
    EXPECT_LT(At("Hero").x, 10.0f);
    // It stood at a height of about 1, so more than 2 means it has climbed at least about one
    // unit.
    EXPECT_GT(At("Hero").y, 2.0f) << "and up it, at x " << At("Hero").x;
    h.PointerUp({940, 900});
    h.StepSeconds(0.5f);
    EXPECT_EQ(h.log().Count(LogLevel::Warning) + h.log().Count(LogLevel::Error), 0) << h.log().Dump();
}

TEST_F(PhysicsDemoScenes, TheBallRollsDownTheRampAndKnocksTheStack) {
    Load("rolling_ball");
    const Vector3 top = At("Box 3");
    h.StepSeconds(5.0f);
    EXPECT_GT(At("Ball").x, 0.0f);
    EXPECT_GT((At("Box 3") - top).magnitude(), 0.5f) << "the stack was hit";
}

TEST_F(PhysicsDemoScenes, TheMotorDrivesRoundAndTheRotatorsTurn) {
    Load("motor");
    const Vector3 car = At("Car");
    const Quaternion post = GameObject::Find("Post")->transform().rotation();
    h.StepSeconds(3.0f);
    EXPECT_GT((At("Car") - car).magnitude(), 1.0f);
    // The ball's turn is measured from no rotation at all, the post's from the rotation it had
    // after the first frame.
    EXPECT_GT(Quaternion::Angle(GameObject::Find("Ball")->transform().rotation(), Quaternion::identity()),
              10.0f);
    EXPECT_GT(Quaternion::Angle(GameObject::Find("Post")->transform().rotation(), post), 10.0f);
}

TEST_F(PhysicsDemoScenes, TheDraggedBallFollowsTheFingerOnThePlaneAndPushesABox) {
    Load("plane_drag");
    const auto& camera = *GameObject::Find("Main Camera")->GetComponent<Camera>();
    // Turns a world point into the pixel the camera shows it at, so that the drag below can be
    // written in world units.
    auto pixel = [&](Vector3 p) {
        const Vector3 s = camera.WorldToScreenPoint(p);
        return Vector2(s.x, s.y);
    };
    const Vector3 box = At("Box 1");
    // From the ball's spot on the plane y = 0.5 through the first box, 5 units to the right.
    h.PointerDown(pixel({-3, 0.5f, -2}));
    h.Step();
    // 25 moves of 0.2 units lead from x -3 to x 2, slowly enough to push the box along the way.
    for (int i = 1; i <= 25; ++i) {
        h.PointerMove(pixel({-3.0f + 0.2f * static_cast<float>(i), 0.5f, -2}));
        h.Step();
    }
    h.StepSeconds(0.2f);
    EXPECT_NEAR(At("Ball").x, 2.0f, 0.05f);
    EXPECT_NEAR(At("Ball").y, 0.5f, 1e-3f) << "on the plane";
    EXPECT_GT(At("Box 1").x - box.x, 1.0f) << "pushed out of the way";
    h.PointerUp(pixel({2, 0.5f, -2}));
    h.Step();
    EXPECT_EQ(h.log().Count(LogLevel::Warning) + h.log().Count(LogLevel::Error), 0) << h.log().Dump();
}

TEST_F(PhysicsDemoScenes, TheFollowersTrailTheLeader) {
    Load("follower");
    h.StepSeconds(2.0f);
    const Vector3 leader = At("Leader");
    const Vector3 smooth = At("Smooth Follower");
    // The goal is the spot 1.5 units behind the leader in z. Heights are zeroed because the
    // follower keeps its own, checked on the next line, and 3 units leave room for its lag.
    EXPECT_LT((Vector3(smooth.x, 0, smooth.z) - Vector3(leader.x, 0, leader.z - 1.5f)).magnitude(), 3.0f);
    EXPECT_NEAR(smooth.y, 0.4f, 1e-5f);
    EXPECT_NEAR(At("Ratchet Follower").x, 3.0f, 0.01f) << "the leader swung left first: the ratchet held";
}

} // namespace
