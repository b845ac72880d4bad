/*
 * Drives a planar drag controller with simulated pointer input and checks where its object ends
 * up. A test loads a scene, turns world points into pixels through the scene's camera, presses and
 * moves the pointer, then steps frames so that the input can reach the mover before its position
 * is read. Without a body the movement shows up in frame updates; with a Rigidbody or Rigidbody2D
 * it waits for a physics step.
 */
#include "engine/core/Time.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/EngineTypes.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/testing/Harness.h"
#include "lib/controls/ControlsTypes.h"
#include "lib/controls/physics/ControlsPhysicsTypes.h"
#include "lib/controls/physics/PlanarMovementController.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;
using Brindle::Controls::PlanarMovementController;

namespace {

// A camera 10 units above the origin looking down at the ground plane (a PlanarConstraint
// facing up), and a mover on it at (1, 0, 1) whose components each test gives.
class PlanarMovementTest : public ::testing::Test {
protected:
    // Scene text names its components by type string, so the types are registered before a test
    // loads a scene.
    void SetUp() override {
        RegisterEngineTypes();
        RegisterPhysicsTypes();
        Brindle::Controls::RegisterControlsTypes();
        Brindle::Controls::RegisterControlsPhysicsTypes();
    }

    // The pieces are pasted into the JSON as they come: controllerSettings must start with a
    // comma, since it follows the _plane entry, and moverComponents must end with one, since the
    // controller comes after it in the array. Either may be empty.
    void Load(const std::string& controllerSettings, const std::string& moverComponents = "",
              const std::string& planeRotation = "[-90, 0, 0]") {
        h.LoadSceneText(R"({"objects": [
            {"id": "cam", "name": "Cam", "tag": "MainCamera", "position": [0, 10, 0], "rotation": [90, 0, 0],
             "components": [{"type": "Camera"}]},
            {"id": "events", "components": [{"type": "EventSystem"}]},
            {"id": "touch", "name": "Touch", "components": [{"type": "TouchManager"}]},
            {"id": "plane", "name": "Plane", "rotation": )" +
                        planeRotation + R"(, "components": [{"type": "PlanarConstraint"}]},
            {"id": "mover", "name": "Mover", "position": [1, 0, 1], "components": [)" +
                        moverComponents + R"({"type": "PlanarMovementController",
                 "_touchManager": {"ref": "touch", "component": "TouchManager"},
                 "_plane": {"ref": "plane", "component": "PlanarConstraint"})" +
                        controllerSettings + "}]}]}");
        // Both the pointer and the subscription belong to the scene just loaded, so Load renews
        // them. updates keeps counting across loads; a test that reads it sets it to zero first.
        mover = GameObject::Find("Mover");
        mover->GetComponent<PlanarMovementController>()->OnPositionUpdated.Subscribe([this] { ++updates; });
    }
    // Gives the pixel over the ground point (x, 0, z), so a drag can be written in world units. It
    // needs a loaded scene for the camera.
    Vector2 Pixel(float x, float z) const {
        const Vector3 p = GameObject::Find("Cam")->GetComponent<Camera>()->WorldToScreenPoint({x, 0, z});
        return {p.x, p.y};
    }
    Vector3 At() const { return mover->transform().position(); }
    static void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
        EXPECT_NEAR((actual - expected).magnitude(), 0.0f, 1e-3f)
            << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
    }

    Harness h;
    GameObject* mover = nullptr;
    int updates = 0;
    const float dt = Time::fixedDeltaTime();
};

TEST_F(PlanarMovementTest, TheObjectFollowsTheFingerOnThePlaneScaledBySensitivity) {
    for (float sensitivity : {1.0f, 2.0f}) {
        Load(R"(, "_sensitivity": )" + std::to_string(sensitivity));
        h.Step();
        h.PointerDown(Pixel(0, 0));
        h.Step();
        // The finger travels 1 unit in two halves and the movements add up: from x = 1 the object
        // reaches 2 at sensitivity 1 and 3 at sensitivity 2. The extra steps show that a resting
        // finger adds nothing.
        h.PointerMove(Pixel(0.5f, 0));
        h.Step();
        h.PointerMove(Pixel(1, 0));
        h.Step(3);
        ExpectNear(At(), {1 + sensitivity, 0, 1},
                   "a finger move of 1 along x, sensitivity " + std::to_string(sensitivity));
        // Lifting the finger ends the drag before the loop loads its next scene.
        h.PointerUp(Pixel(1, 0));
        h.Step();
    }
}

TEST_F(PlanarMovementTest, WithoutABodyItMovesInFrameUpdatesOnceForEachMovement) {
    Load("");
    h.SetFrameSeconds(dt / 4.0f); // most frames have no physics step
    h.Step();
    h.PointerDown(Pixel(0, 0));
    h.Step();
    h.PointerMove(Pixel(0, 1));
    h.Step();
    // The manager reports the move in its Update; the controller, woken after it, applies it there.
    ExpectNear(At(), {1, 0, 2}, "moved in the frame of the finger's move");
    updates = 0;
    // Eight frames of dt / 4 span only two fixed steps, so a count of 8 shows that frames drive
    // the updates.
    h.Step(8);
    ExpectNear(At(), {1, 0, 2}, "and not again");
    EXPECT_EQ(updates, 8) << "idle frames still apply a zero movement and report it";
}

TEST_F(PlanarMovementTest, WithARigidbodyItMovesOnlyInPhysicsStepsThroughMovePosition) {
    for (const char* settings : {"", R"(, "_useMovePosition": false)"}) {
        Load(settings, R"({"type": "Rigidbody"}, )");
        auto* body = mover->GetComponent<Rigidbody>();
        EXPECT_TRUE(body->isKinematic()) << "made kinematic at wake";
        EXPECT_FALSE(body->useGravity());
        h.StepWith(dt); // a step: the body is built
        h.PointerDown(Pixel(0, 0));
        h.StepWith(dt / 4.0f);
        h.PointerMove(Pixel(1, 0));
        updates = 0;
        // With the frame before them, these two make three quarters of a fixed step. Four more
        // bring the total to one and three quarters, so one physics step runs, and five frames of
        // dt after that raise the count to six.
        h.StepWith(dt / 4.0f, 2); // gathered, but no physics step yet
        ExpectNear(At(), {1, 0, 1}, std::string("before the step") + settings);
        EXPECT_EQ(updates, 0);
        h.StepWith(dt / 4.0f, 4); // one step among these frames
        ExpectNear(At(), {2, 0, 1}, std::string("after the step") + settings);
        EXPECT_EQ(updates, 1);
        h.StepWith(dt, 5);
        ExpectNear(At(), {2, 0, 1}, std::string("once only") + settings);
        EXPECT_EQ(updates, 6);
    }
}

TEST_F(PlanarMovementTest, SnapToFingerPutsTheObjectUnderTheFingerAtTheNextUpdate) {
    Load(R"(, "_snapToFinger": true)");
    h.Step();
    h.PointerDown(Pixel(-2, 3));
    // The object starts 3 units in x and 2 in z away from the finger and still lands under it:
    // snapping drops the offset that a plain drag keeps.
    h.Step(2);
    ExpectNear(At(), {-2, 0, 3}, "under the finger");
    h.PointerMove(Pixel(-1, 3));
    h.Step();
    ExpectNear(At(), {-1, 0, 3}, "and dragged from there");
}

TEST_F(PlanarMovementTest, MovingThePlaneObjectCarriesTheObjectAlong) {
    Load("");
    h.Step();
    // No finger is involved: (1, 0, 1) plus the plane's shift of (0, 2, -1) gives (1, 2, 0).
    GameObject::Find("Plane")->transform().SetPosition({0, 2, -1});
    h.Step();
    ExpectNear(At(), {1, 2, 0}, "the offset from the plane's origin is kept");
}

TEST_F(PlanarMovementTest, AProjectionThatMissesThePlaneWarnsAndChangesNothing) {
    // A plane facing along x holds the camera's axis: the ray through the centre runs along it.
    Load(R"(, "_snapToFinger": true)", "", "[0, 90, 0]");
    const Vector2 centre = Pixel(0, 0);
    h.Step();
    h.PointerDown(centre);
    h.Step(2);
    // Two frames pass with the finger down but one warning is expected, so the failure is not
    // reported anew in each frame.
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 1) << h.log().Dump();
    EXPECT_NE(h.log().Dump().find(
                  "Can't project CurrentPixelPos on _movementPlane, are you casting parallel lines?"),
              std::string::npos);
    ExpectNear(At(), {1, 0, 1}, "where it was");
    // The move starts at the centre pixel, so now the previous position is the one that fails to
    // project, and the message names it.
    h.PointerMove(Pixel(0, 1));
    h.Step();
    EXPECT_NE(h.log().Dump().find(
                  "Can't project PreviousPixelPos on _movementPlane, are you casting parallel lines?"),
              std::string::npos);
    ExpectNear(At(), {1, 0, 1}, "still where it was");
}

TEST_F(PlanarMovementTest, AFlatBodyMovesInTheXyPlaneInPhysicsSteps) {
    h.LoadSceneText(R"({"objects": [
        {"id": "cam", "name": "Cam", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
        {"id": "events", "components": [{"type": "EventSystem"}]},
        {"id": "touch", "name": "Touch", "components": [{"type": "TouchManager"}]},
        {"id": "plane", "name": "Plane", "components": [{"type": "PlanarConstraint"}]},
        {"id": "mover", "name": "Mover", "position": [0, 1, 0], "components": [
            {"type": "Rigidbody2D"},
            {"type": "PlanarMovementController", "_touchManager": {"ref": "touch", "component": "TouchManager"},
             "_plane": {"ref": "plane", "component": "PlanarConstraint"}}]}]})");
    mover = GameObject::Find("Mover");
    auto* body = mover->GetComponent<Rigidbody2D>();
    EXPECT_TRUE(body->isKinematic());
    const Camera& camera = *GameObject::Find("Cam")->GetComponent<Camera>();
    // The fixture's Pixel works on the plane y = 0; this drag runs in z = 0, seen by a camera
    // looking along z.
    auto pixel = [&](float x, float y) {
        const Vector3 p = camera.WorldToScreenPoint({x, y, 0});
        return Vector2(p.x, p.y);
    };
    h.StepWith(dt);
    h.PointerDown(pixel(0, 0));
    h.StepWith(dt);
    // The drag of (1.5, -0.5) is added to the start at (0, 1, 0), which gives (1.5, 0.5, 0). The
    // body is kinematic, so gravity adds nothing over the three steps.
    h.PointerMove(pixel(1.5f, -0.5f));
    h.StepWith(dt, 3);
    ExpectNear(At(), {1.5f, 0.5f, 0}, "dragged, without falling");
}

} // namespace
