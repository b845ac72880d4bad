/*
 * Checks how a climber walks toward the top of a staircase: when it starts and stops, how fast it
 * goes, what its animator is told and when it reports the finish. A test builds a scene through
 * Load, awards stairs to the staircase, steps the harness and then reads the climber's position,
 * speed and flags. The awards must come before the step, since a climber reacts to the top it
 * finds during a frame. The stair maximum is static and so shared by the tests, which set it
 * before they award stairs.
 */
#include "game/stairs/Climber.h"

#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "game/stairs/Staircase.h"
#include "tests/game/stairs/StairsTestKit.h"

#include <gtest/gtest.h>

#include <string>

using Engine::GameObject;
using Engine::Vector3;

namespace {

// Values spliced into the scene's JSON; the vectors are kept as JSON text and inserted unchanged.
// Tests fill this by position, as in {0.0f, 1, 4, enabled}, so the order of the first four fields
// matters.
struct ClimberSetup {
    float z = 0.0f;
    float speed = 0.0f;
    float maxSpeed = 0.0f;
    bool maxSpeedOnCompleted = false;
    std::string direction = "[0, 0, 1]";
    std::string rotation = "[0, 0, 0]";
    // Each stair moves the top 0.5 along z, so 20 stairs put it at z 10.
    std::string stairsOffset = "[0, 0, 0.5]";
};

class ClimberTest : public ::testing::Test {
protected:
    void SetUp() override {
        StairsTestKit::Prepare();
        // Tests lower this static value, so it is put back before each of them.
        FinishLine::MaxStairsCount = 30;
    }

    // May be called several times in one test. Each call looks the three pointers up again,
    // because the earlier ones belong to the scene loaded before, but it leaves the finish counter
    // as it was.
    void Load(const ClimberSetup& s) {
        // std::to_string writes six decimals, so a boundary value such as 9.5 arrives in the scene
        // exactly.
        h.LoadSceneText(StairsTestKit::Scene(
            StairsTestKit::StaircaseObject("stairs", "[0, 0, 0]", s.stairsOffset) +
            R"(, {"id": "climber", "name": "Climber", "position": [0, 0, )" + std::to_string(s.z) +
            R"(], "rotation": )" + s.rotation + R"(, "components": [
                {"type": "Climber", "_staircase": {"ref": "stairs", "component": "Staircase"},
                 "_movementDirection": )" +
            s.direction + R"(, "_speed": )" + std::to_string(s.speed) + R"(, "_maxSpeed": )" +
            std::to_string(s.maxSpeed) + R"(, "_maxSpeedOnStaircaseCompleted": )" +
            (s.maxSpeedOnCompleted ? "true" : "false") + R"(},
                {"type": "Animator", "_defaultState": "idle", "_clips": [{"state": "idle"}, {"state": "climb"}]}]})"));
        staircase = GameObject::Find("stairs")->GetComponent<Staircase>();
        climber = GameObject::Find("Climber")->GetComponent<Climber>();
        animator = GameObject::Find("Climber")->GetComponent<Engine::Animator>();
        climber->OnFinishLineReached.Subscribe([this] { ++finishes; });
    }

    float Z() const { return climber->transform().position().z; }

    Engine::Harness h;
    Staircase* staircase = nullptr;
    Climber* climber = nullptr;
    Engine::Animator* animator = nullptr;
    // Adds up over all scenes loaded in one test; a test that loads a second scene resets it
    // before counting again.
    int finishes = 0;
};

TEST_F(ClimberTest, StandsWithinTheStoppingDistanceOfTheTopAndClimbsFromItOn) {
    struct Case {
        float z;
        bool climbing;
    };
    // Top at z 10 (20 stairs of 0.5), default adjustement 0.5, no speed so nothing moves.
    for (const Case& c :
         {Case{9.6f, false}, Case{9.5f, true}, Case{9.0f, true}, Case{10.0f, false}, Case{12.0f, false}}) {
        SCOPED_TRACE(c.z);
        // Only z is given, so both speeds stay 0 and the distance is still the one set up when the
        // result is read. At 9.6 the climber is 0.4 from the top and stands; at 9.5 it is exactly
        // 0.5 away and climbs; at 12 it is past the top and stands.
        Load({c.z});
        staircase->AddStairs(20, false);
        h.Step();
        EXPECT_EQ(climber->Climbing(), c.climbing);
        EXPECT_EQ(animator->triggerCount(), c.climbing ? 1 : 0) << "a standing start fires no trigger";
        if (c.climbing) {
            EXPECT_EQ(animator->lastTrigger(), "climb");
        }
        // 20 stairs out of 30 leave the staircase uncompleted, so standing near its top is no
        // finish.
        EXPECT_FALSE(climber->FinishLineReached());
    }
}

TEST_F(ClimberTest, SpeedFollowsTheDistanceBetweenItsFloorAndItsCeiling) {
    struct Case {
        float speed, maxSpeed, zDiff, expected;
    };
    // The expected values fit speed * min(speed * zDiff / 0.5, maxSpeed). With speed 2, maximum 6
    // and zDiff 1 that is 2 * min(4, 6) = 8, so the result may exceed maxSpeed itself.
    const Case cases[] = {
        {1, 4, 0.5f, 1}, {1, 4, 0.6f, 1.2f}, {1, 4, 1.5f, 3}, {1, 4, 2, 4},
        {1, 4, 7, 4},    {2, 6, 1, 8},       {2, 6, 0.5f, 4}, // floor: speed squared
        {2, 1, 5, 2}, // a ceiling below the floor wins: the upper bound is tested last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "speed " << c.speed << ", max " << c.maxSpeed << ", zDiff " << c.zDiff);
        Load({10.0f - c.zDiff, c.speed, c.maxSpeed});
        staircase->AddStairs(20, false);
        // A single short frame makes the speed depend on the starting distance alone; a second
        // frame would measure from a nearer position.
        h.StepWith(0.01f, 1);
        ASSERT_TRUE(climber->Climbing());
        EXPECT_NEAR(climber->CurrentSpeed(), c.expected, 1e-4f);
        EXPECT_NEAR(Z(), 10.0f - c.zDiff + c.expected * 0.01f, 1e-5f);
    }
}

TEST_F(ClimberTest, WalksAlongItsDirectionInItsOwnAxesAndDrivesTheAnimator) {
    // Turned around, walking "backwards" in its own axes is walking forwards in the world.
    ClimberSetup s{0.0f, 1, 3};
    s.rotation = "[0, 180, 0]";
    // The length of 2 must not count: at speed 3 a frame of 0.1 s moves the climber 0.3, not 0.6.
    // The half turn makes local -z point along world +z.
    s.direction = "[0, 0, -2]";
    Load(s);
    staircase->AddStairs(20, false); // zDiff 10: speed 3
    h.StepWith(0.1f, 1);
    EXPECT_NEAR(climber->CurrentSpeed(), 3.0f, 1e-5f);
    EXPECT_NEAR(Z(), 0.3f, 1e-5f);
    EXPECT_NEAR(climber->transform().position().x, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(animator->speed(), 2.0f) << "the animation plays at most twice as fast";
    EXPECT_EQ(animator->lastTrigger(), "climb");

    // Closer in: speed 1.5 plays at 1.5.
    Load({9.25f, 1, 3});
    staircase->AddStairs(20, false);
    h.StepWith(0.01f, 1);
    EXPECT_NEAR(climber->CurrentSpeed(), 1.5f, 1e-5f);
    EXPECT_NEAR(animator->speed(), 1.5f, 1e-5f);

    // The climber starts 0.75 from the top and slows as it nears, so its last moving frame is
    // measured just over 0.5 away, which gives a speed close to 1.
    h.StepSeconds(3.0f);
    EXPECT_FALSE(climber->Climbing());
    EXPECT_GT(Z(), 9.5f);
    EXPECT_EQ(animator->lastTrigger(), "idle");
    EXPECT_EQ(animator->triggerCount(), 2) << "one trigger per change";
    EXPECT_FLOAT_EQ(animator->speed(), 1.0f);
    EXPECT_NEAR(climber->CurrentSpeed(), 1.0f, 0.05f) << "the last climbing frame's speed is kept";
}

TEST_F(ClimberTest, ReportsTheFinishOnceWhenItStopsAtTheTopOfACompletedStaircase) {
    FinishLine::MaxStairsCount = 6;
    Load({0.0f, 1, 4});
    // The climber has to stop after each of the first five stairs without reporting, because the
    // staircase is one short of its maximum of 6 until the last award.
    for (int i = 0; i < 5; ++i) {
        staircase->AddStairs(1, true);
        h.StepSeconds(2.0f);
        ASSERT_FALSE(climber->Climbing()) << "caught up with stair " << i;
        EXPECT_FALSE(climber->FinishLineReached());
    }
    staircase->AddStairs(4, true); // cut to 1: completes
    h.StepSeconds(2.0f);
    EXPECT_TRUE(climber->FinishLineReached());
    EXPECT_EQ(finishes, 1);
    h.StepSeconds(2.0f);
    EXPECT_EQ(finishes, 1);
}

TEST_F(ClimberTest, RunsAtTheCompletionSpeedFromTheFrameAfterTheCompletingAward) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        FinishLine::MaxStairsCount = 20;
        ClimberSetup s{0.0f, 1, 4, enabled};
        Load(s);
        staircase->AddStairs(20, true); // zDiff 10: the law gives 4
        // At speed 5 the completion speed lies above the ceiling of 4 that the distance law would
        // give, so the two cases can't be confused.
        h.StepWith(0.01f, 1);
        EXPECT_NEAR(climber->CurrentSpeed(), enabled ? 5.0f : 4.0f, 1e-5f);
        // Without the completion speed the climber is near z 7.64 by now, still about 2.36 from
        // the top. The law reaches its ceiling from a distance of 2 on, so 4 is expected here too.
        h.StepSeconds(1.9f);
        EXPECT_NEAR(climber->CurrentSpeed(), enabled ? 5.0f : 4.0f, 1e-5f) << "whatever the distance left";

        // Clearing the staircase brings back the speed law.
        staircase->Clear();
        // One stair short of the maximum keeps the staircase uncompleted. The top is then at 9.5,
        // and the climber placed 0.6 below it gets 2 * 0.6 = 1.2.
        staircase->AddStairs(19, false);
        climber->transform().SetPosition(Vector3(0, 0, 9.5f - 0.6f));
        h.StepWith(0.01f, 1);
        EXPECT_NEAR(climber->CurrentSpeed(), 1.2f, 1e-4f);
    }
}

TEST_F(ClimberTest, AClimberStandingWhenTheCompletingAwardArrivesFinishesWhereItStands) {
    {
        SCOPED_TRACE("the award moves the top a full stopping distance: it climbs, then finishes");
        FinishLine::MaxStairsCount = 3;
        Load({0.0f, 1, 4});
        staircase->AddStairs(2, false);
        h.StepSeconds(2.0f);
        ASSERT_FALSE(climber->Climbing());
        // The climber stopped just past z 0.5 with the top at 1.0. The third stair completes the
        // staircase and moves the top to 1.5, nearly 1.0 away, so it has to walk again.
        staircase->AddStairs(1, false);
        h.Step();
        EXPECT_TRUE(climber->Climbing());
        EXPECT_FALSE(climber->FinishLineReached()) << "not while it climbs";
        h.StepSeconds(2.0f);
        EXPECT_FALSE(climber->Climbing());
        EXPECT_TRUE(climber->FinishLineReached());
        EXPECT_EQ(finishes, 1);
    }
    {
        SCOPED_TRACE("the award moves the top less than the stopping distance: it finishes where it stands");
        FinishLine::MaxStairsCount = 1;
        ClimberSetup s{0.0f, 1, 4};
        s.stairsOffset = "[0, 0, 0.2]";
        Load(s);
        h.Step();
        // The first block left the counter at 1.
        finishes = 0;
        // The top moves only to z 0.2, inside the stopping distance of 0.5, so the finish has to
        // be noticed without any change from climbing to standing.
        staircase->AddStairs(1, false);
        h.Step();
        EXPECT_FALSE(climber->Climbing()) << "it never starts climbing";
        EXPECT_EQ(animator->triggerCount(), 0);
        EXPECT_TRUE(climber->FinishLineReached());
        EXPECT_EQ(finishes, 1);
        h.StepSeconds(1.0f);
        EXPECT_EQ(finishes, 1);
    }
}

TEST_F(ClimberTest, WithoutStaircaseOrAnimatorItSaysSoAndDoesNotFail) {
    h.LoadSceneText(R"({"objects": [{"id": "c", "name": "Lost", "components": [
        {"type": "Climber", "_movementDirection": [0, 0, 1], "_speed": 1, "_maxSpeed": 2}]}]})");
    // Three frames show that each message is logged once and not once per frame.
    h.Step(3);
    EXPECT_EQ(h.log().Count(Engine::LogLevel::Error, "Climber \"Lost\" has no staircase to climb"), 1);
    EXPECT_EQ(h.log().Count(Engine::LogLevel::Warning, "Climber \"Lost\" has no Animator on its object"), 1);
    EXPECT_EQ(GameObject::Find("Lost")->transform().position(), Vector3(0, 0, 0));
}

} // namespace
