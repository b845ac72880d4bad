/*
 * Checks the 2D bodies through the same frame loop, reading positions mostly from the transform,
 * so each test also covers the way the simulated pose gets back into the scene. The bodies have no
 * collider and never touch anything; only gravity, set speeds and requested moves act on them.
 * Frames of a quarter step separate what happens at a call from what waits for the next physics
 * step.
 */
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/testing/Harness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace Engine;

namespace {

class Rigidbody2DTest : public ::testing::Test {
protected:
    Harness h;
    const float dt = Time::fixedDeltaTime();

    // The third coordinate is depth, which the simulation leaves alone. Bodies are dynamic unless
    // asked otherwise.
    Rigidbody2D* Body(Vector3 at, bool kinematic = false) {
        GameObject* o = GameObject::Create("Disc");
        o->transform().SetPosition(at);
        Rigidbody2D* body = o->AddComponent<Rigidbody2D>();
        body->SetIsKinematic(kinematic);
        return body;
    }
    static Vector3 At(const Rigidbody2D* body) { return body->transform().position(); }
};

TEST_F(Rigidbody2DTest, ADynamicBodyFallsInTheXyPlaneAndKeepsItsDepth) {
    Rigidbody2D* body = Body({1, 5, 3});
    h.StepWith(dt, 25); // 0.5 s
    EXPECT_NEAR(body->velocity().y, -9.81f * 0.5f, 0.01f);
    // The exact drop after 0.5 s is about 1.226. The tolerance leaves room for the error of adding
    // up discrete steps.
    EXPECT_NEAR(At(body).y, 5.0f - 0.5f * 9.81f * 0.25f, 0.06f);
    EXPECT_FLOAT_EQ(At(body).x, 1.0f);
    EXPECT_FLOAT_EQ(At(body).z, 3.0f);
    EXPECT_EQ(Physics2D::BodyCount(), 1);
}

TEST_F(Rigidbody2DTest, AKinematicBodyIgnoresGravityAndMovesToItsTargetOnlyInTheNextStep) {
    Rigidbody2D* body = Body({0, 0, 0}, true);
    h.StepWith(dt, 10);
    EXPECT_EQ(At(body), Vector3(0, 0, 0)) << "gravity leaves it alone";
    body->MovePosition({2, 1});
    // Three quarter frames make 0.75 of a step, so the target has to wait; the fourth completes
    // the step.
    h.StepWith(dt / 4.0f, 3); // frames without a physics step
    EXPECT_EQ(At(body), Vector3(0, 0, 0));
    h.StepWith(dt / 4.0f); // the step
    EXPECT_NEAR(At(body).x, 2.0f, 1e-4f);
    EXPECT_NEAR(At(body).y, 1.0f, 1e-4f);
    // The move leaves no speed behind; otherwise the body would drift past its target during these
    // steps.
    h.StepWith(dt, 5);
    EXPECT_NEAR(At(body).x, 2.0f, 1e-4f) << "the speed that took it there is taken back";
    EXPECT_NEAR(body->velocity().magnitude(), 0.0f, 1e-6f);
}

TEST_F(Rigidbody2DTest, MovesByHandTeleportAndSpinTurnsTheTransformAboutZ) {
    Rigidbody2D* body = Body({0, 0, 0});
    // No gravity, so y stays exactly where the later teleport puts it.
    body->SetGravityScale(0.0f);
    body->SetAngularVelocity(90.0f);
    h.StepWith(dt, 50); // 1 s
    EXPECT_NEAR(body->transform().rotation().eulerAngles().z, 90.0f, 0.5f);
    // Writing the transform of a dynamic body counts as a teleport: the next step must start from
    // there, not write the old pose back.
    body->transform().SetPosition({4, -2, 1});
    h.StepWith(dt);
    EXPECT_NEAR(At(body).x, 4.0f, 1e-4f);
    EXPECT_NEAR(At(body).y, -2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(At(body).z, 1.0f);
}

// Five non-finite values and one negative mass give six warnings. The body is kinematic, so
// nothing else moves it and the position can be compared exactly.
TEST_F(Rigidbody2DTest, NonFiniteInputIsRefusedWithAWarningAndTheBodyStaysPut) {
    Rigidbody2D* body = Body({1, 1, 0}, true);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    body->MovePosition({nan, 0});
    body->SetPosition({inf, 0});
    body->SetVelocity({0, nan});
    body->SetAngularVelocity(inf);
    body->MoveRotation(nan);
    body->SetMass(-1.0f);
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 6) << h.log().Dump();
    h.StepWith(dt, 3);
    EXPECT_EQ(At(body), Vector3(1, 1, 0));
    EXPECT_FLOAT_EQ(body->mass(), 1.0f);
}

} // namespace
