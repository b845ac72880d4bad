#include "game/GameTypes.h"
#include "game/stairs/Jumpman.h"

#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using Engine::GameObject;
using Engine::KeyCode;
using Engine::LogLevel;

namespace {

class JumpmanTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterGameTypes(); }

    Jumpman& Load(const std::string& settings, const std::string& position = "[0, 0, 0]") {
        h.LoadSceneText(R"({"objects": [{"id": "j", "name": "J", "position": )" + position +
                        R"(, "components": [{"type": "Jumpman")" + settings + "}]}]}");
        return *GameObject::Find("J")->GetComponent<Jumpman>();
    }
    void PressSpace() {
        h.KeyDown(KeyCode::Space);
        h.Step();
        h.KeyUp(KeyCode::Space);
    }
    Engine::Vector3 Position() { return GameObject::Find("J")->transform().position(); }

    Engine::Harness h;
};

TEST_F(JumpmanTest, ApexHeightAndTimeFollowTheDurationAndHeight) {
    Jumpman& j = Load(R"(, "_landOffset": [0, 1, 1], "_jumpSeconds": 1)", "[3, 0, 0]");
    EXPECT_FLOAT_EQ(j.timeToJumpApex(), 0.5f);
    EXPECT_FLOAT_EQ(j.gravity(), -16.0f);
    EXPECT_FLOAT_EQ(j.jumpVelocity(), 8.0f);
    h.Step();
    PressSpace(); // the jump is asked for at the end of this frame's Update
    EXPECT_EQ(h.log().Count(LogLevel::Info, "Jump"), 1);
    float apex = 0.0f;
    int apexFrame = 0;
    for (int frame = 1; frame <= 90; ++frame) {
        h.Step();
        if (Position().y > apex) {
            apex = Position().y;
            apexFrame = frame;
        }
    }
    // Frame-by-frame integration peaks a little below the exact curve's 2 units.
    EXPECT_NEAR(apex, 2.0f, 0.1f);
    EXPECT_NEAR(apexFrame / 60.0f, 0.5f, 2.0f / 60.0f);
    EXPECT_FLOAT_EQ(Position().y, 1.0f) << "at rest one landing offset above the take-off height";
    EXPECT_FLOAT_EQ(Position().z, 1.0f);
    EXPECT_FLOAT_EQ(Position().x, 3.0f);
    h.Step(30);
    EXPECT_FLOAT_EQ(Position().y, 1.0f) << "gravity at rest is undone every frame";
    EXPECT_EQ(j.verticalVelocity(), 0.0f);
}

TEST_F(JumpmanTest, AJumpWhileAirborneStartsFromThePositionReached) {
    Load(R"(, "_landOffset": [0, 1, 1], "_jumpSeconds": 1)");
    PressSpace();
    h.Step(10);
    PressSpace();
    // The jump comes at the end of the frame's step, from where that step left the jumper.
    const Engine::Vector3 reached = Position();
    ASSERT_GT(reached.y, 0.5f);
    EXPECT_FLOAT_EQ(GameObject::Find("J")->GetComponent<Jumpman>()->currentTarget().y, reached.y + 1.0f);
    h.Step(120);
    EXPECT_FLOAT_EQ(Position().y, reached.y + 1.0f);
    EXPECT_FLOAT_EQ(Position().z, reached.z + 1.0f);
    EXPECT_EQ(h.log().Count(LogLevel::Info, "Jump"), 2);
}

TEST_F(JumpmanTest, ForwardMotionIsIndependentAndALowerLandingIsReachedFromAbove) {
    struct Case {
        const char* settings;
        float restY;
        float zWhenLanded; // z in the frame the jumper first comes to rest
    };
    // Default speed 1.1: a z offset of 1 takes about 0.91 s. With a 0.5 s jump the jumper lands
    // at about z 0.55 and keeps sliding; with a 2 s jump it is over the landing point first.
    const Case cases[] = {
        {R"(, "_landOffset": [0, 0, 1], "_jumpSeconds": 0.5)", 0.0f, 0.55f},
        {R"(, "_landOffset": [0, 0, 1], "_jumpSeconds": 2)", 0.0f, 1.0f},
        {R"(, "_landOffset": [0, -1, 1], "_jumpSeconds": 1, "_relativeLandJumpHeight": 2)", -1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        Jumpman& j = Load(c.settings);
        PressSpace();
        float z = -1.0f;
        for (int frame = 0; frame < 300 && z < 0.0f; ++frame) {
            h.Step();
            if (j.verticalVelocity() == 0.0f) z = Position().z;
        }
        EXPECT_NEAR(z, c.zWhenLanded, 0.03f);
        EXPECT_FLOAT_EQ(Position().y, c.restY);
        h.Step(120);
        EXPECT_FLOAT_EQ(Position().z, 1.0f);
        EXPECT_FLOAT_EQ(Position().y, c.restY);
    }
}

TEST_F(JumpmanTest, AZeroDurationIsReportedAndTheJumperStaysPut) {
    Load(R"(, "_landOffset": [0, 1, 1])");
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 1) << h.log().Dump();
    PressSpace();
    h.Step(10);
    EXPECT_EQ(Position(), Engine::Vector3(0, 0, 0));
}

// The demo scene, headless: the space key and the on-screen button each climb one step.
TEST(JumperScene, SpaceAndTheButtonClimbOneStepEach) {
    Engine::Harness h;
    RegisterGameTypes();
    h.LoadSceneFile("scenes/jumper.json");
    EXPECT_EQ(h.log().Count(LogLevel::Error), 0) << h.log().Dump();
    Engine::Transform& jumper = GameObject::Find("Jumper")->transform();
    const Engine::Vector3 start = jumper.position();
    for (int i = 0; i < 2; ++i) {
        h.KeyDown(KeyCode::Space);
        h.Step();
        h.KeyUp(KeyCode::Space);
        h.Step(90);
    }
    h.Click(Engine::Harness::ScreenCenter(
        *GameObject::Find("Jump Button")->GetComponent<Engine::RectTransform>()));
    h.Step(90);
    EXPECT_EQ(h.log().Count(LogLevel::Info, "Jump"), 3);
    EXPECT_FLOAT_EQ(jumper.position().y, start.y + 1.5f);
    EXPECT_FLOAT_EQ(jumper.position().z, start.z + 3.0f);
}

} // namespace
