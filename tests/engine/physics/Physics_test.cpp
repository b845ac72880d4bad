/*
 * Builds small scenes of game objects, colliders and rigid bodies, steps the engine, and checks
 * what comes out: positions, velocities, contact reports, body counts and logged warnings. The
 * fixture's helpers make the ground and balls and advance time in fixed steps, and recorder
 * components placed in the scene write down what the engine calls on them. Bodies and colliders
 * enter the world at a physics step, so a test sets up its objects, steps, and then reads. Several
 * table-driven tests make a fresh Harness in each round and step that one, so that bodies of one
 * case are not counted or touched in the next.
 */
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Writes down every collision report its object hears.
class CollisionRecorder : public Behaviour, public ICollisionListener {
public:
    static void Reflect(Fields<CollisionRecorder>& fields) { fields.Name("CollisionRecorder"); }
    // A copy of one callback's data. Name and contacts are held by value, so a test can read them
    // many steps after the callback returned.
    struct Report {
        std::string kind;
        std::string other;
        std::vector<ContactPoint> contacts;
    };
    std::vector<Report> reports;
    // `kind` must be spelled as the callbacks below write it ("Enter", "Stay", "Exit"); any other
    // word gives 0. The comparison adds 1 for a match and 0 otherwise.
    int Count(const std::string& kind) const {
        int n = 0;
        for (const auto& r : reports)
            n += r.kind == kind;
        return n;
    }
    // The three callbacks append to one list, so its order is the order of arrival: reports[0] is
    // the first thing heard and reports.back() the latest.
    void OnCollisionEnter(const Collision& c) override {
        reports.push_back({"Enter", c.gameObject->name(), {c.contacts.begin(), c.contacts.end()}});
    }
    void OnCollisionStay(const Collision& c) override {
        reports.push_back({"Stay", c.gameObject->name(), {c.contacts.begin(), c.contacts.end()}});
    }
    void OnCollisionExit(const Collision& c) override {
        reports.push_back({"Exit", c.gameObject->name(), {c.contacts.begin(), c.contacts.end()}});
    }
};

// Counts its FixedUpdate calls, to compare with the world's steps.
class StepCounter : public Behaviour {
public:
    static void Reflect(Fields<StepCounter>& fields) { fields.Name("StepCounter"); }
    int steps = 0;
    // The position of `body` at the start of the latest FixedUpdate; it keeps its default while
    // `body` is null.
    Vector3 positionSeen;
    // Optional and not owned. A test sets it when it wants positions as well as the step count.
    Rigidbody* body = nullptr;

protected:
    void FixedUpdate() override {
        ++steps;
        if (body) positionSeen = body->position();
    }
};

// A ball whose shape cannot be made once: the build of its body stops with an exception.
class FailingSphereCollider : public SphereCollider {
public:
    static void Reflect(Fields<FailingSphereCollider>& fields) { fields.Name("FailingSphereCollider"); }
    // Mutable because MakeShape is const and still has to remember that it failed.
    mutable bool fails = true;
    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override {
        if (fails) {
            // Cleared before the throw, so the next attempt to build the same collider gets a real
            // sphere. Without this the later steps of the test would throw again.
            fails = false;
            throw std::bad_alloc();
        }
        return SphereCollider::MakeShape(scale);
    }
};

// The framework makes a new fixture object for each test, so each one starts with its own Harness.
class PhysicsTest : public ::testing::Test {
protected:
    Harness h;
    // Declared after `h`, so it is read once the harness exists. The numbers in the tests count on
    // 0.02 s: 25 steps make half a second.
    const float dt = Time::fixedDeltaTime();

    // Runs n frames of exactly one fixed step each. Tests that need part of a step, or several
    // steps in one frame, call StepWith themselves.
    void Steps(int n) { h.StepWith(dt, n); }

    // A plane with no Rigidbody, hence static. Its surface lies at y = 0, which is why a ball of
    // radius 0.5 at rest has its centre at y = 0.5.
    GameObject* Ground(const std::string& name = "Ground") {
        GameObject* g = GameObject::Create(name);
        g->AddComponent<PlaneCollider>();
        return g;
    }
    // How high `ball` rises after first coming down to the ground, over 150 steps of `harness`.
    float HighestAfterLanding(Harness& harness, const Rigidbody& ball, bool& landed) const {
        // Stays 0 if the ball never comes down, and 0 would pass an upper limit such as 0.7.
        // Callers therefore check `landed` as well as the height.
        float highest = 0.0f;
        landed = false;
        for (int i = 0; i < 150; ++i) {
            harness.StepWith(dt);
            // For a ball of radius 0.5, whose centre rests at 0.5; the extra 0.1 lets a step count
            // as the landing even if the ball is not caught exactly at the surface.
            if (ball.position().y < 0.6f) landed = true;
            if (landed) highest = std::max(highest, ball.position().y);
        }
        return highest;
    }
    // Position and radius are set before any step runs, so the body is first built in the right
    // place and size. Gives back the Rigidbody, from which a test reaches the object and its
    // collider.
    Rigidbody* Ball(Vector3 at, float radius = 0.5f, const std::string& name = "Ball") {
        GameObject* b = GameObject::Create(name);
        b->transform().SetPosition(at);
        b->AddComponent<SphereCollider>()->SetRadius(radius);
        return b->AddComponent<Rigidbody>();
    }
};

TEST_F(PhysicsTest, ABallFallsUnderGravityAndComesToRestOnTheGround) {
    Ground();
    Rigidbody* ball = Ball({0, 5, 0});
    Steps(25); // 0.5 s of free fall: v = g t
    EXPECT_NEAR(ball->velocity().y, -9.81f * 0.5f, 0.05f);
    // The formula gives a drop of 1.23. Moving in steps of 0.02 s by the velocity just gained
    // would give 9.81 * 0.0004 * 325 = 1.28, so the tolerance has to be wider than that
    // difference.
    EXPECT_NEAR(ball->position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.1f);
    Steps(150);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(ball->velocity().magnitude(), 0.0f, 0.05f);
    // Compared exactly: after a frame that ends on a whole step, the transform holds the body's
    // own position, not a rounded or blended one.
    EXPECT_EQ(ball->transform().position().y, ball->position().y);
}

TEST_F(PhysicsTest, ReportsEnterThenStayThenExitWithNormalsPointingAwayFromTheOther) {
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<CollisionRecorder>();
    // The lowest point starts 0.05 above the ground. Falling that far takes sqrt(2 * 0.05 / 9.81)
    // = 0.1 s, or five steps, which leaves about fifteen for Stay; the test asks for ten.
    Rigidbody* ball = Ball({0, 0.55f, 0});
    auto* ballLog = ball->gameObject().AddComponent<CollisionRecorder>();
    Steps(20); // it lands after about five steps and stays
    ASSERT_EQ(ballLog->Count("Enter"), 1) << "one touch, one Enter";
    EXPECT_EQ(ballLog->reports[0].other, "Ground");
    EXPECT_GE(ballLog->Count("Stay"), 10);
    EXPECT_EQ(groundLog->Count("Enter"), 1);
    // An ASSERT, because the next line takes the first contact and an empty list has none.
    ASSERT_FALSE(ballLog->reports[0].contacts.empty());
    const ContactPoint& c = ballLog->reports[0].contacts[0];
    EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f) << "the ball hears a normal pointing up, away from the ground";
    // Both sides hear the same touch, each with the normal pointing away from the other object, so
    // the sign is turned for the ground.
    EXPECT_NEAR(groundLog->reports[0].contacts[0].normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(c.point.y, 0.0f, 0.02f);

    // Without gravity the ball keeps its 5 units/s and rises about 0.5 in the five steps, so it
    // cannot come back and add a second Enter.
    ball->SetUseGravity(false);
    ball->SetVelocity({0, 5, 0});
    Steps(5);
    EXPECT_EQ(ballLog->Count("Exit"), 1);
    EXPECT_EQ(groundLog->Count("Exit"), 1);
    ASSERT_EQ(ballLog->reports.back().kind, "Exit");
}

// Touches that go on are told as one Stay a step while other pairs come and go around them:
// a body leaving or arriving changes the order the world lists its pairs in, and a body of two
// colliders touches the ground in two pairs at once, and a box in one pair of four contacts.
TEST_F(PhysicsTest, ATouchThatGoesOnIsOneStayAStepWhileOthersComeAndGo) {
    Ground();
    std::vector<CollisionRecorder*> resting;
    std::vector<Rigidbody*> balls;
    // Balls of diameter 1 stand 2 apart and start right at the ground, so each has one touch, with
    // the ground, and none with a neighbour.
    for (int i = 0; i < 6; ++i) {
        balls.push_back(Ball({2.0f * i, 0.5f, 0}, 0.5f, "Ball " + std::to_string(i)));
        resting.push_back(balls.back()->gameObject().AddComponent<CollisionRecorder>());
    }
    // A box touches the ground at four points, one pair.
    GameObject* box = GameObject::Create("Box");
    box->transform().SetPosition({0, 0.5f, -4});
    box->AddComponent<BoxCollider>();
    box->AddComponent<Rigidbody>();
    resting.push_back(box->AddComponent<CollisionRecorder>());
    GameObject* cart = GameObject::Create("Cart");
    cart->transform().SetPosition({0, 0.5f, 4});
    // The cart has no collider of its own; the two wheels below are parts of its body. Each wheel
    // carries a recorder, so each must hear its own touch once a step although they share one
    // body.
    cart->AddComponent<Rigidbody>()->SetFreezeRotation(true);
    for (float x : {-1.0f, 1.0f}) {
        GameObject* wheel = GameObject::Create("Wheel");
        wheel->transform().SetParent(&cart->transform());
        wheel->transform().SetLocalPosition({x, 0, 0});
        wheel->AddComponent<SphereCollider>()->SetRadius(0.5f);
        resting.push_back(wheel->AddComponent<CollisionRecorder>());
    }
    // Gets the Enter reports over with, so that the steps measured later hold only touches that go
    // on.
    Steps(10);
    // Out of the middle of the list, one lifted away, one arriving.
    balls[1]->gameObject().SetActive(false);
    resting.erase(resting.begin() + 1);
    // Ball 1 was just erased, so the list reads Ball 0, 2, 3, 4, 5, box, wheels, and index 3 is
    // Ball 4. `balls` was not shortened, so the same ball is still balls[4] there.
    CollisionRecorder* lifted = resting[3];
    resting.erase(resting.begin() + 3);
    balls[4]->SetUseGravity(false);
    balls[4]->SetVelocity({0, 5, 0});
    Rigidbody* late = Ball({20, 0.5f, 0}, 0.5f, "Late");
    auto* arriving = late->gameObject().AddComponent<CollisionRecorder>();
    for (CollisionRecorder* log : resting)
        log->reports.clear();
    // With the logs emptied, the counts below cover exactly the next ten steps.
    lifted->reports.clear();

    Steps(10);
    for (CollisionRecorder* log : resting) {
        // Ten steps, ten Stay reports: the box's four contacts must not multiply them, and a pair
        // mistaken for a new one would show up as an Enter or Exit.
        EXPECT_EQ(log->Count("Stay"), 10) << log->gameObject().name();
        EXPECT_EQ(log->Count("Enter") + log->Count("Exit"), 0) << log->gameObject().name();
    }
    EXPECT_EQ(lifted->Count("Exit"), 1);
    EXPECT_EQ(lifted->Count("Enter"), 0);
    EXPECT_EQ(arriving->Count("Enter"), 1);
    // It touches from its first step, so the ten steps split into one Enter and nine Stay.
    EXPECT_EQ(arriving->Count("Stay"), 9);
}

TEST_F(PhysicsTest, BounceFollowsTheCombineModeOfTheTwoMaterials) {
    struct Case {
        PhysicMaterialCombine ballMode;
        bool bounces;
    };
    // The ground has bounciness 0 and Average; the ball's mode wins unless it ranks lower.
    const Case cases[] = {{PhysicMaterialCombine::Maximum, true},
                          {PhysicMaterialCombine::Minimum, false},
                          {PhysicMaterialCombine::Multiply, false},
                          {PhysicMaterialCombine::Average, true}};
    // The modes differ in what they make of 1 and 0: Maximum gives 1, Minimum and Multiply give 0,
    // Average gives 0.5.
    for (const Case& k : cases) {
        Harness fresh;
        PhysicMaterial bouncy("Bouncy");
        bouncy.SetBounciness(1.0f);
        bouncy.SetBounceCombine(k.ballMode);
        Ground();
        Rigidbody* ball = Ball({0, 3, 0});
        ball->GetComponent<SphereCollider>()->SetSharedMaterial(&bouncy);
        bool landed = false;
        const float highest = HighestAfterLanding(fresh, *ball, landed);
        EXPECT_TRUE(landed);
        // Average is the close case. The centre falls 2.5, from 3 to 0.5; a bounciness of 0.5
        // returns a quarter of that height, 0.625, so it peaks near 1.1. The limit of 1.0 lies
        // below that and well above a ball that stays down.
        if (k.bounces)
            EXPECT_GT(highest, 1.0f) << "mode " << static_cast<int>(k.ballMode);
        else
            EXPECT_LT(highest, 0.7f) << "mode " << static_cast<int>(k.ballMode);
    }
}

TEST_F(PhysicsTest, AMaterialChangedAfterTheBodyIsBuiltTakesEffectAtTheNextStep) {
    enum class Change { BounceRaised, MaterialSwapped, MaterialDestroyed };
    struct Case {
        Change change;
        const char* name;
        bool bounces;
    };
    const Case cases[] = {{Change::BounceRaised, "the material's bounce raised", true},
                          {Change::MaterialSwapped, "the collider given a bouncy material", true},
                          {Change::MaterialDestroyed, "the collider's bouncy material destroyed", false}};
    for (const Case& k : cases) {
        Harness fresh;
        auto flat = std::make_unique<PhysicMaterial>("Flat");
        // Maximum outranks the ground's Average and the ground has bounciness 0, so the ball's own
        // material alone decides the bounce.
        flat->SetBounceCombine(PhysicMaterialCombine::Maximum);
        auto bouncy = std::make_unique<PhysicMaterial>("Bouncy");
        bouncy->SetBounciness(1.0f);
        bouncy->SetBounceCombine(PhysicMaterialCombine::Maximum);
        Ground();
        Rigidbody* ball = Ball({0, 3, 0});
        auto* collider = ball->GetComponent<SphereCollider>();
        // The destroyed case has to start bouncy, or losing the material would change nothing that
        // can be seen.
        collider->SetSharedMaterial(k.change == Change::MaterialDestroyed ? bouncy.get() : flat.get());
        // Five steps drop the ball by only about 0.05, so the change comes after the body is built
        // but long before it reaches the ground.
        fresh.StepWith(dt, 5); // built, and falling
        if (k.change == Change::BounceRaised)
            flat->SetBounciness(1.0f);
        else if (k.change == Change::MaterialSwapped)
            collider->SetSharedMaterial(bouncy.get());
        else
            bouncy.reset();
        bool landed = false;
        const float highest = HighestAfterLanding(fresh, *ball, landed);
        EXPECT_TRUE(landed) << k.name;
        if (k.bounces)
            EXPECT_GT(highest, 1.0f) << k.name;
        else
            EXPECT_LT(highest, 0.7f) << k.name;
    }
}

TEST_F(PhysicsTest, BodiesMadeTogetherMeetTheGroundInTheOrderTheyWereMade) {
    struct Case {
        int before, count; // balls already in the world, balls made together after them
    };
    // A few; many more than the world puts into its tree as they come; many, into a larger world.
    const Case cases[] = {{0, 40}, {0, 600}, {1500, 300}};
    for (const Case& k : cases) {
        Harness fresh;
        auto* ground = Ground()->AddComponent<CollisionRecorder>();
        // Lays balls of diameter 1 out in a square, 2 apart, so they touch only the ground. 40
        // balls give rows of 7, since ceil(sqrt(40)) = 7. The shift by `before` puts a later group
        // beyond the earlier one. A count of 0 makes `side` 0, but then the loop that divides by
        // it does not run.
        const auto Row = [this](int before, int count, const std::string& name) {
            const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
            for (int i = 0; i < count; ++i)
                Ball({2.0f * static_cast<float>(i % side), 0.5f,
                      2.0f * static_cast<float>(i / side) + 2.0f * static_cast<float>(before)},
                     0.5f, name + std::to_string(i));
        };
        Row(0, k.before, "Old ");
        // Puts the ground and the old balls into the world first, so the next step has only the
        // new group to build.
        fresh.StepWith(dt);
        Row(k.before, k.count, "Ball ");
        // One step is enough: the new balls are placed touching the ground, so all their Enter
        // reports come in this step.
        fresh.StepWith(dt);
        std::vector<std::string> met;
        for (const auto& r : ground->reports)
            if (r.kind == "Enter" && r.other.starts_with("Ball ")) met.push_back(r.other);
        // Checked before the loop, which indexes `met` up to k.count.
        ASSERT_EQ(met.size(), static_cast<std::size_t>(k.count)) << k.before << " + " << k.count;
        for (int i = 0; i < k.count; ++i)
            ASSERT_EQ(met[static_cast<std::size_t>(i)], "Ball " + std::to_string(i))
                << k.before << " + " << k.count;
    }
}

TEST_F(PhysicsTest, BodiesBuiltBeforeABuildFailedAreWholeInTheWorld) {
    struct Case {
        int count; // balls built before the one that fails
        int steps; // steps after the failed one, before the world goes
    };
    // A few, and many more than the world puts into its tree as they come; the world taken down
    // at once, or stepped on.
    const Case cases[] = {{10, 0}, {10, 20}, {400, 0}, {400, 20}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.count) + " balls, " + std::to_string(k.steps) + " steps after");
        Harness fresh;
        auto* ground = Ground()->AddComponent<CollisionRecorder>();
        // Simulate is called directly here and below, so the exception thrown while building comes
        // straight back to the test.
        Physics::Simulate(dt); // the ground is in the world before them
        for (int i = 0; i < k.count; ++i)
            Ball({2.0f * static_cast<float>(i), 0.5f, 0}, 0.5f, "Ball " + std::to_string(i));
        // Made after the balls, so they are already built when this one throws. It stands at x =
        // -4, clear of the row that starts at 0.
        GameObject* last = GameObject::Create("Failing");
        last->transform().SetPosition({-4.0f, 0.5f, 0});
        last->AddComponent<FailingSphereCollider>();
        last->AddComponent<Rigidbody>();
        EXPECT_THROW(Physics::Simulate(dt), std::bad_alloc);
        // The failed body is not counted: with 10 balls the world holds 11 bodies.
        EXPECT_EQ(Physics::BodyCount(), k.count + 1) << "the ground and the balls built before it";
        for (int i = 0; i < k.steps; ++i)
            Physics::Simulate(dt);
        // With no further steps, the case is about taking the world down right after the failure,
        // which happens as `fresh` goes out of scope here.
        if (k.steps == 0) continue;
        // The collider throws just once, so the next step builds it and the ground meets it too:
        // 10 balls give 11 Enter reports.
        EXPECT_EQ(ground->Count("Enter"), k.count + 1) << "the balls, and the one that failed once";
        EXPECT_NEAR(GameObject::Find("Ball 0")->transform().position().y, 0.5f, 0.05f);
    }
}

TEST_F(PhysicsTest, CombineModesRankAverageMinimumMultiplyMaximum) {
    using M = PhysicMaterialCombine;
    struct Case {
        M a, b;
        float expected;
    };
    // From 0.2 and 0.8 the modes give four different results: Average 0.5, Minimum 0.2, Multiply
    // 0.16, Maximum 0.8. Each expected value therefore tells which of the two modes won.
    const Case cases[] = {{M::Average, M::Average, 0.5f},   {M::Minimum, M::Average, 0.2f},
                          {M::Average, M::Multiply, 0.16f}, {M::Minimum, M::Multiply, 0.16f},
                          {M::Multiply, M::Maximum, 0.8f},  {M::Maximum, M::Minimum, 0.8f}};
    for (const Case& k : cases) {
        EXPECT_NEAR(PhysicMaterial::Combine(0.2f, k.a, 0.8f, k.b), k.expected, 1e-6f);
        // Values and modes are swapped together, since the order in which two colliders meet must
        // not change the result.
        EXPECT_NEAR(PhysicMaterial::Combine(0.8f, k.b, 0.2f, k.a), k.expected, 1e-6f) << "symmetric";
    }
}

TEST_F(PhysicsTest, AccelerationModeIgnoresMassAndForceModeDividesByIt) {
    Rigidbody* a = Ball({0, 10, 0}, 0.5f, "A");
    Rigidbody* f = Ball({5, 10, 0}, 0.5f, "F");
    for (Rigidbody* r : {a, f}) {
        r->SetUseGravity(false);
        r->SetMass(5.0f);
    }
    for (int i = 0; i < 50; ++i) { // one second: forces last one step, so add them every step
        a->AddForce({2, 0, 0}, ForceMode::Acceleration);
        f->AddForce({2, 0, 0}, ForceMode::Force);
        Steps(1);
    }
    // Each step adds 2 * 0.02 = 0.04, and fifty steps make 2. With Force the mass of 5 divides
    // that, leaving 0.4.
    EXPECT_NEAR(a->velocity().x, 2.0f, 1e-3f);
    EXPECT_NEAR(f->velocity().x, 0.4f, 1e-3f);
    // These two modes show in the velocity at once, so no step is run before the checks: 3 as it
    // is, and 3 / 5 = 0.6 for the impulse.
    a->AddForce({0, 0, 3}, ForceMode::VelocityChange);
    f->AddForce({0, 0, 3}, ForceMode::Impulse);
    EXPECT_NEAR(a->velocity().z, 3.0f, 1e-5f);
    EXPECT_NEAR(f->velocity().z, 0.6f, 1e-5f);
}

TEST_F(PhysicsTest, MovePositionTakesEffectOnlyInTheNextPhysicsStep) {
    Rigidbody* body = Ball({0, 1, 0});
    body->SetIsKinematic(true);
    auto* counter = body->gameObject().AddComponent<StepCounter>();
    counter->body = body;
    // Builds the body and lets the counter start before the move is asked for.
    Steps(1);
    body->MovePosition({3, 1, 0});
    EXPECT_EQ(body->position(), Vector3(0, 1, 0)) << "nothing moves between steps";
    h.StepWith(dt * 0.5f); // half a step: no physics step in this frame
    EXPECT_EQ(body->position(), Vector3(0, 1, 0));
    // The second half completes one fixed step, and the waiting move is carried out in it.
    h.StepWith(dt * 0.5f);
    EXPECT_NEAR(body->position().x, 3.0f, 1e-5f);
    EXPECT_EQ(counter->positionSeen, Vector3(0, 1, 0)) << "FixedUpdate runs before that step's move";
    Steps(10);
    EXPECT_NEAR(body->position().y, 1.0f, 1e-6f) << "a kinematic body does not fall";
}

TEST_F(PhysicsTest, AKinematicBodyPushesADynamicOne) {
    // The pusher goes 0.05 a step, from -2 to 0.5. The radii add up to 1, so it meets the ball
    // near x = -1, around step 20. To stay clear of it the ball must end at about 1.5 or beyond;
    // the check asks only for 0.4.
    Rigidbody* pusher = Ball({-2, 0.5f, 0}, 0.5f, "Pusher");
    pusher->SetIsKinematic(true);
    Rigidbody* ball = Ball({0, 0.5f, 0});
    ball->SetUseGravity(false);
    for (int i = 1; i <= 50; ++i) {
        pusher->MovePosition({-2.0f + 0.05f * i, 0.5f, 0});
        Steps(1);
    }
    EXPECT_GT(ball->position().x, 0.4f);
}

TEST_F(PhysicsTest, FrozenRotationKeepsABoxUprightOnASlope) {
    GameObject* slope = GameObject::Create("Slope");
    slope->transform().SetRotation(Quaternion::Euler(0, 0, 30));
    slope->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    for (bool frozen : {true, false}) {
        GameObject* box = GameObject::Create(frozen ? "Frozen" : "Free");
        box->transform().SetPosition({frozen ? -3.0f : 3.0f, 3, 0});
        box->AddComponent<BoxCollider>();
        auto* rb = box->AddComponent<Rigidbody>();
        rb->SetFreezeRotation(frozen);
        // The free box is the counterpart that proves the scene can turn a box; the spin makes
        // sure it does. Without it, the frozen box staying upright would say little.
        if (!frozen) rb->SetAngularVelocity({0, 0, 2});
    }
    Steps(60);
    const Quaternion frozen = GameObject::Find("Frozen")->transform().rotation();
    const Quaternion free = GameObject::Find("Free")->transform().rotation();
    EXPECT_NEAR(Quaternion::Angle(frozen, Quaternion::identity()), 0.0f, 1e-3f);
    EXPECT_GT(Quaternion::Angle(free, Quaternion::identity()), 5.0f);
}

TEST_F(PhysicsTest, NonFiniteInputIsRefusedWithAWarningAndNeverSpreads) {
    Ground();
    Rigidbody* ball = Ball({0, 2, 0});
    const float nan = std::nanf("");
    const float inf = INFINITY;
    // Seven calls follow, each with one bad component and the rest valid, so seven warnings mean
    // that every call was refused and reported once.
    ball->AddForce({nan, 0, 0});
    ball->AddForce({0, inf, 0}, ForceMode::Impulse);
    ball->SetVelocity({0, 0, nan});
    ball->SetAngularVelocity({inf, 0, 0});
    ball->SetPosition({nan, 0, 0});
    ball->MovePosition({0, inf, 0});
    ball->MoveRotation(Quaternion(nan, 0, 0, 1));
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 7) << h.log().Dump();
    EXPECT_TRUE(h.log().Contains("is not a number"));
    Steps(20);
    const Vector3 p = ball->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    // No valid call gave the ball any sideways motion, so x must still be 0; the bad components
    // must not have reached it.
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
}

TEST_F(PhysicsTest, AMassThatIsNotPositiveIsRefused) {
    Rigidbody* ball = Ball({0, 2, 0});
    ball->SetMass(3.0f);
    // NaN is neither above nor below zero and infinity is positive, so a plain `<= 0` test would
    // miss both. Each value must log one warning and leave the 3 in place.
    for (float bad : {0.0f, -1.0f, std::nanf(""), INFINITY})
        ball->SetMass(bad);
    EXPECT_EQ(ball->mass(), 3.0f);
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 4);
}

TEST_F(PhysicsTest, ADegenerateColliderIsMadeUsableAndReportedOnce) {
    Ground();
    GameObject* flat = GameObject::Create("Flat");
    flat->transform().SetPosition({0, 1, 0});
    flat->AddComponent<BoxCollider>()->SetSize({1, 0, -1});
    Rigidbody* rb = flat->AddComponent<Rigidbody>();
    Steps(100);
    // One warning for each bad axis over a hundred steps, not one per step.
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 2) << h.log().Dump(); // y zero, z negative
    EXPECT_TRUE(h.log().Contains("is degenerate"));
    // The centre comes to rest close to 0 because the height used in place of zero is thin; a
    // thick replacement would hold it higher.
    EXPECT_NEAR(rb->position().y, 0.0f, 0.05f) << "it still rests on the ground";
    EXPECT_TRUE(std::isfinite(rb->position().y));
}

TEST_F(PhysicsTest, OneWorldStepFollowsEachFixedUpdate) {
    Rigidbody* ball = Ball({0, 100, 0});
    auto* counter = ball->gameObject().AddComponent<StepCounter>();
    Steps(1); // FixedUpdate begins once the component has started
    // Baselines are taken after the first step, so the start-up of the component does not enter
    // the difference.
    const int before = counter->steps;
    const float v = ball->velocity().y;
    // 0.1 / 0.02 = 5 steps, and the velocity must change by 9.81 * 0.1 = 0.98. Starting at y = 100
    // with no ground, nothing else acts on the ball.
    h.StepWith(0.1f); // five fixed steps in one frame
    EXPECT_EQ(counter->steps - before, 5);
    EXPECT_NEAR(ball->velocity().y - v, -9.81f * 0.1f, 1e-3f);
}

TEST_F(PhysicsTest, MovingAStaticColliderByItsTransformMovesItInTheWorld) {
    GameObject* ground = Ground();
    Rigidbody* ball = Ball({0, 0.5f, 0});
    Steps(5);
    ground->transform().SetPosition({0, -5, 0});
    // Half a second of fall is about 1.2, which takes the ball from 0.5 to below 0 yet not down to
    // the new ground at -5.
    Steps(25);
    EXPECT_LT(ball->position().y, 0.0f);
    // Still two: the moved ground is the same body in a new place, not a second one.
    EXPECT_EQ(Physics::BodyCount(), 2);
}

TEST_F(PhysicsTest, DisablingTheRigidbodyLeavesItsCollidersAsStaticGround) {
    Ground();
    auto box = [](const std::string& name, Vector3 at) {
        GameObject* b = GameObject::Create(name);
        b->transform().SetPosition(at);
        b->AddComponent<BoxCollider>();
        return b->AddComponent<Rigidbody>();
    };
    Rigidbody* first = box("First", {0, 3, 0});
    Steps(5);
    // Read now, because `first` must not be used once it is destroyed; the object itself lives on
    // and is found by name below.
    const float y = first->position().y;
    Object::DestroyImmediate(first);
    Rigidbody* second = box("Second", {0.2f, 6, 0});
    Steps(100);
    EXPECT_NEAR(GameObject::Find("First")->transform().position().y, y, 1e-6f);
    // The first box hangs in the air well above the plane. Two boxes of height 1 put the centres 1
    // apart, so y + 1 shows that the second came to rest on the first.
    EXPECT_NEAR(second->position().y, y + 1.0f, 0.05f) << "the second box lands on the first, now static";
}

} // namespace

namespace {

TEST_F(PhysicsTest, CollidersOfChildObjectsArePartOfTheirParentsBody) {
    Ground();
    GameObject* cart = GameObject::Create("Cart");
    cart->transform().SetPosition({0, 3, 0});
    Rigidbody* body = cart->AddComponent<Rigidbody>();
    body->SetFreezeRotation(true);
    // Two wheels below and beside the cart's centre; the cart itself has no collider.
    for (float x : {-1.0f, 1.0f}) {
        GameObject* wheel = GameObject::Create(x < 0 ? "Left Wheel" : "Right Wheel");
        wheel->transform().SetParent(&cart->transform());
        wheel->transform().SetLocalPosition({x, -1.0f, 0});
        wheel->AddComponent<SphereCollider>()->SetRadius(0.5f);
    }
    // A child with a body of its own stays a body of its own.
    GameObject* rider = GameObject::Create("Rider");
    rider->transform().SetParent(&cart->transform());
    rider->transform().SetLocalPosition({0, 2, 0});
    auto* riderCollider = rider->AddComponent<BoxCollider>();
    Rigidbody* riderBody = rider->AddComponent<Rigidbody>();
    // The recorder sits on the wheel, not on the cart that owns the body, to show that a touch is
    // told to the object of the collider that made it.
    auto* log = GameObject::Find("Left Wheel")->AddComponent<CollisionRecorder>();

    Steps(100);
    EXPECT_NEAR(cart->transform().position().y, 1.5f, 0.03f)
        << "it rests on its wheels, 1.5 above the ground";
    // A collider belongs to the nearest Rigidbody at or above its own object: the cart for a
    // wheel, the rider's own for the rider, although the rider is also a child of the cart.
    EXPECT_EQ(GameObject::Find("Right Wheel")->GetComponent<SphereCollider>()->attachedRigidbody(), body);
    EXPECT_EQ(riderCollider->attachedRigidbody(), riderBody);
    EXPECT_EQ(Physics::BodyCount(), 3) << "the ground, the cart with both wheels, the rider";
    ASSERT_GE(log->Count("Enter"), 1) << "the wheel hears its own touch";
    EXPECT_EQ(log->reports[0].other, "Ground");
}

TEST_F(PhysicsTest, TheDrawnPoseBetweenStepsFollowsTheInterpolationSetting) {
    struct Case {
        RigidbodyInterpolation mode;
        const char* name;
        float lag; // how far behind the frame's time the drawn x runs, for a body at 1 unit/s
    };
    // At 1 unit/s x equals the time in seconds, so a lag in time is the same number in distance.
    // The -1 is a marker, not a lag: it selects the stepped position.
    const Case cases[] = {{RigidbodyInterpolation::Interpolate, "Interpolate", dt},
                          {RigidbodyInterpolation::Extrapolate, "Extrapolate", 0.0f},
                          {RigidbodyInterpolation::None, "None", -1.0f}};
    for (const Case& k : cases) {
        Harness fresh;
        GameObject* puck = GameObject::Create("Puck");
        Rigidbody* body = puck->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetVelocity({1, 0, 0});
        body->SetInterpolation(k.mode);
        // Four frames per step; the body starts at x = 0 in the first step, so after the steps
        // up to fixedTime it stands at x = fixedTime.
        for (int frame = 1; frame <= 40; ++frame) {
            fresh.StepWith(dt / 4.0f);
            // The first frames are passed over; by frame 12 several steps are done, so there are
            // two stepped positions to draw between.
            if (frame < 12) continue;
            const float stepped = Time::fixedTime();
            // For frame 14 the time is 0.07 and the last step stands at 0.06: Interpolate draws
            // 0.05, Extrapolate 0.07 and None 0.06.
            const float drawn = k.lag < 0.0f ? stepped : Time::time() - k.lag;
            EXPECT_NEAR(puck->transform().position().x, drawn, 1e-4f) << k.name << ", frame " << frame;
            EXPECT_NEAR(body->position().x, stepped, 1e-4f) << k.name << ": the body moves only in steps";
        }
        // A teleport is not smoothed: the next frames draw nothing between the old and the new place.
        body->SetPosition({10, 0, 0});
        // Eight frames cover two steps. The body moves towards larger x, so anything below 10
        // would be a blend with the old place near 0.2.
        for (int frame = 0; frame < 8; ++frame) {
            fresh.StepWith(dt / 4.0f);
            EXPECT_GE(puck->transform().position().x, 10.0f) << k.name << ", frame " << frame;
        }
    }
}

} // namespace

namespace {

// Only the bodies whose make-up changed are rebuilt: a body added under another takes its
// colliders from it and gives them back when removed; colliders of a body removed become
// static; the bodies that did not change keep moving as they were.
TEST_F(PhysicsTest, ABodySwitchedOnOrOffTakesOrGivesBackOnlyItsOwnColliders) {
    Ground();
    GameObject* cart = GameObject::Create("Cart");
    cart->transform().SetPosition({0, 3, 0});
    Rigidbody* body = cart->AddComponent<Rigidbody>();
    body->SetFreezeRotation(true);
    std::vector<SphereCollider*> wheels;
    for (float x : {-1.0f, 1.0f}) {
        GameObject* wheel = GameObject::Create(x < 0 ? "Left Wheel" : "Right Wheel");
        wheel->transform().SetParent(&cart->transform());
        wheel->transform().SetLocalPosition({x, -1.0f, 0});
        wheels.push_back(wheel->AddComponent<SphereCollider>());
        wheels.back()->SetRadius(0.5f);
    }
    // A bystander far from the cart. Its speed shows whether bodies that did not change are left
    // alone when the others are rebuilt.
    Rigidbody* falling = Ball({5, 20, 0}, 0.5f, "Falling");
    Steps(2);
    EXPECT_EQ(Physics::BodyCount(), 3) << "the ground, the cart with its wheels, the ball";
    const float speed = falling->velocity().y;
    EXPECT_LT(speed, 0.0f);

    Rigidbody* own = wheels[0]->gameObject().AddComponent<Rigidbody>();
    Steps(1);
    EXPECT_EQ(Physics::BodyCount(), 4);
    EXPECT_EQ(wheels[0]->attachedRigidbody(), own);
    EXPECT_EQ(wheels[1]->attachedRigidbody(), body);
    // After two steps the speed is about -0.39. A rebuild that lost it would leave about -0.20
    // after this step, which is not below the old value.
    EXPECT_LT(falling->velocity().y, speed) << "the ball, untouched, still speeds up";

    Object::DestroyImmediate(own);
    Steps(1);
    EXPECT_EQ(Physics::BodyCount(), 3);
    EXPECT_EQ(wheels[0]->attachedRigidbody(), body);

    // The cart has no collider, so with its body gone nothing of it remains in the world, and each
    // wheel becomes a static body of its own.
    Object::DestroyImmediate(body);
    Steps(1);
    EXPECT_EQ(Physics::BodyCount(), 4) << "the ground, two static wheels, the ball";
    EXPECT_EQ(wheels[0]->attachedRigidbody(), nullptr);
    const float y = wheels[1]->transform().position().y;
    Steps(20);
    // Equal to the last bit: a static wheel must not move at all, even over twenty steps.
    EXPECT_EQ(wheels[1]->transform().position().y, y) << "a static wheel stays put";
}

// A body or collider waiting to be rebuilt that is destroyed before the next step leaves the
// queue with it (run under AddressSanitizer, the step read the freed component).
TEST_F(PhysicsTest, APartDestroyedWhileItWaitsToBeRebuiltIsForgotten) {
    Ground();
    Rigidbody* kept = Ball({3, 2, 0}, 0.5f, "Kept");
    // Three ways to go while queued: the whole object before it was ever built, body and then
    // collider one by one, and the whole object after it was built.
    for (int round = 0; round < 3; ++round) {
        Rigidbody* gone = Ball({0, 2, 0}, 0.5f, "Gone");
        if (round == 0) Object::DestroyImmediate(&gone->gameObject()); // queued when added, never built
        if (round > 0) {
            Steps(1);
            gone->SetMass(2.0f); // queued again
            if (round == 1) {
                // Destroying the body queues its collider to stand alone; then the collider goes too.
                auto* collider = gone->gameObject().GetComponent<SphereCollider>();
                // The collider was fetched first because `gone` cannot be used after this line.
                Object::DestroyImmediate(gone);
                Object::DestroyImmediate(collider);
            } else {
                Object::DestroyImmediate(&gone->gameObject());
            }
        }
        // Works through the queue in every round, which is where a part left behind would be
        // touched.
        Steps(1);
    }
    EXPECT_EQ(Physics::BodyCount(), 2) << "the ground and the kept ball";
    // Only five steps have run in all, 0.1 s, so the kept ball is still high in the air and must
    // be falling undisturbed.
    EXPECT_LT(kept->velocity().y, 0.0f);
}

} // namespace
