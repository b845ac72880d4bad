#include "game/GameTypes.h"
#include "game/demos/HopperContext.h"
#include "game/demos/LevelDemo.h"
#include "game/demos/PatrolDemo.h"

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/testing/Harness.h"
#include "lib/controls/LineDrawer.h"
#include "lib/controls/SwerveFilter.h"
#include "lib/levels/LevelBuilder.h"
#include "lib/levels/LevelSection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::GameObject;
using Engine::Harness;
using Engine::LogLevel;

namespace {

class DemoScenes : public ::testing::Test {
protected:
    void SetUp() override { RegisterGameTypes(); }
    // Loads the scene of the build list named `name` and checks it woke without a word in the log.
    void Load(const std::string& name) {
        h.LoadSceneFile("scenes/" + name + ".json");
        h.Step();
        EXPECT_EQ(h.log().Count(LogLevel::Warning) + h.log().Count(LogLevel::Error), 0) << h.log().Dump();
    }
    Harness h;
};

TEST_F(DemoScenes, SwerveDragMovesTheRunnerAcrossItsTrack) {
    Load("swerve");
    auto* runner = GameObject::Find("Runner");
    auto* swerve = GameObject::Find("Touch Input")->GetComponent<Brindle::Controls::SwerveFilter>();
    EXPECT_FLOAT_EQ(runner->transform().position().x, 0.0f);
    // Half the screen's width to the right: the value goes from 0.5 to 1 (range 0.5), in steps.
    h.PointerDown({300, 900});
    h.Step();
    for (int i = 1; i <= 10; ++i) {
        h.PointerMove({300.0f + 54.0f * static_cast<float>(i), 900});
        h.Step();
    }
    EXPECT_NEAR(swerve->Value(), 1.0f, 1e-4f);
    EXPECT_NEAR(runner->transform().position().x, 2.0f, 1e-4f);
    for (int i = 1; i <= 5; ++i) {
        h.PointerMove({840.0f - 108.0f * static_cast<float>(i), 900});
        h.Step();
    }
    h.PointerUp({300, 900});
    h.Step();
    EXPECT_NEAR(swerve->Value(), 0.0f, 1e-4f);
    EXPECT_NEAR(runner->transform().position().x, -2.0f, 1e-4f);
    EXPECT_EQ(h.log().Count(LogLevel::Error), 0) << h.log().Dump();
}

TEST_F(DemoScenes, LevelsAreBuiltAndRebuiltFromTheWorldOnTheKey) {
    Load("levels");
    auto* builder = GameObject::Find("Level Builder")->GetComponent<Brindle::LevelManagement::LevelBuilder>();
    auto* demo = GameObject::Find("Level Builder")->GetComponent<LevelDemo>();
    // Gate and finish around every level; the endless group adds a road to each of its levels.
    const std::size_t sizes[] = {5, 7, 8, 8, 10, 8, 8};
    for (int level = 0; level < 7; ++level) {
        if (level > 0) {
            h.KeyDown(Engine::KeyCode::N);
            h.Step();
            h.KeyUp(Engine::KeyCode::N);
            h.Step();
        }
        EXPECT_EQ(demo->CurrentLevel(), level);
        const auto& sections = builder->Level();
        ASSERT_EQ(sections.size(), sizes[level]) << "level " << level;
        // Face to face from the end of the start pad (z 0..2).
        float end = 2.0f;
        for (const auto* section : sections) {
            EXPECT_TRUE(section->gameObject().activeInHierarchy());
            const float z = section->transform().position().z;
            EXPECT_NEAR(z - section->Size().z / 2, end, 1e-4f) << "level " << level;
            end = z + section->Size().z / 2;
        }
        EXPECT_TRUE(h.log().Contains("levels demo: Level " + std::to_string(level) + ": " +
                                     std::to_string(sizes[level]) + " sections"));
    }
    // The pools keep the instances of earlier levels switched off.
    int live = 0, waiting = 0;
    for (auto* section : Engine::Object::FindObjectsOfType<Brindle::LevelManagement::LevelSection>(true))
        (section->gameObject().activeInHierarchy() ? live : waiting)++;
    EXPECT_EQ(live, 8 + 1) << "the last level and the start pad";
    EXPECT_GT(waiting, 0);
    EXPECT_EQ(h.log().Count(LogLevel::Error), 0) << h.log().Dump();
}

TEST_F(DemoScenes, HopperRestsRunsAndHopsOnSpace) {
    Load("automaton");
    auto* context = GameObject::Find("Hopper")->GetComponent<HopperContext>();
    std::vector<std::string> seen{context->CurrentLabel()};
    const auto watch = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            h.Step();
            if (seen.back() != context->CurrentLabel()) seen.emplace_back(context->CurrentLabel());
        }
    };
    watch(60 * 6);
    // 0.8 s rest, 1.6 s run, rest, run, then the second run ends in a hop and a landing.
    const std::vector<std::string> cycle{"Resting", "Running", "Resting", "Running", "Hopping", "Resting"};
    ASSERT_GE(seen.size(), cycle.size());
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 6), cycle);

    // Space hops from any state; the hop lands back at rest on the ground.
    seen.assign({context->CurrentLabel()});
    h.KeyDown(Engine::KeyCode::Space);
    h.Step();
    h.KeyUp(Engine::KeyCode::Space);
    EXPECT_STREQ(context->CurrentLabel(), "Hopping");
    EXPECT_GT(GameObject::Find("Hopper")->transform().position().y, 0.0f);
    watch(60);
    EXPECT_EQ(seen.back(), "Resting");
    EXPECT_FLOAT_EQ(GameObject::Find("Hopper")->transform().position().y, 0.0f);
    EXPECT_EQ(h.log().Count(LogLevel::Error), 0) << h.log().Dump();
}

TEST_F(DemoScenes, PatrolTurnsAtTheEndsAndResumesTheWalkAPauseInterrupted) {
    Load("automaton");
    auto* patrol = GameObject::Find("Patrol")->GetComponent<PatrolDemo>();
    std::vector<std::string> seen{patrol->CurrentLabel()};
    const auto watch = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            h.Step();
            if (seen.back() != patrol->CurrentLabel()) seen.emplace_back(patrol->CurrentLabel());
        }
    };
    // From x 0 at 2 units/s between -1.5 and 1.5: right until 0.75 s, left until 2.25 s, right
    // again; the pause at 2.5 s returns to walking right through the history.
    watch(60 * 3 + 30);
    EXPECT_EQ(seen, (std::vector<std::string>{"Walking right", "Walking left", "Walking right", "Paused",
                                              "Walking right"}));

    // Walking left, P pauses at once and the pause returns to walking left.
    seen.assign({patrol->CurrentLabel()});
    watch(60);
    ASSERT_EQ(seen.back(), "Walking left");
    h.KeyDown(Engine::KeyCode::P);
    h.Step();
    h.KeyUp(Engine::KeyCode::P);
    EXPECT_STREQ(patrol->CurrentLabel(), "Paused");
    seen.assign({patrol->CurrentLabel()});
    watch(40);
    EXPECT_EQ(seen, (std::vector<std::string>{"Paused", "Walking left"}));
}

} // namespace

namespace {

TEST_F(DemoScenes, SpaceShakesTheCameraAndTheShakeDiesAway) {
    Load("shaker");
    auto& camera = GameObject::Find("Main Camera")->transform();
    h.StepSeconds(0.2f);
    EXPECT_EQ(camera.localPosition(), Engine::Vector3::zero()) << "still before the key";
    h.KeyDown(Engine::KeyCode::Space);
    h.Step();
    h.KeyUp(Engine::KeyCode::Space);
    h.Step();
    EXPECT_GT(camera.localPosition().magnitude(), 0.0f);
    h.StepSeconds(1.0f);
    EXPECT_EQ(camera.localPosition(), Engine::Vector3::zero()) << "a trauma of 0.5 recovers in 0.625 s";
}

} // namespace

namespace {

TEST_F(DemoScenes, ADragDrawsALineOnTheGroundThatIsSimplifiedWhenTheFingerLifts) {
    Load("line_drawing");
    auto* pen = GameObject::Find("Pen");
    auto* drawer = pen->GetComponent<Brindle::Miscellaneous::LineDrawer>();
    auto* line = pen->GetComponent<Engine::LineRenderer>();
    EXPECT_EQ(line->positionCount(), 17) << "the scene's wave, until the first drag";
    const auto& camera = *GameObject::Find("Main Camera")->GetComponent<Engine::Camera>();
    auto pixel = [&](float x, float z) {
        const Engine::Vector3 p = camera.WorldToScreenPoint({x, 0.02f, z});
        return Engine::Vector2(p.x, p.y);
    };
    // Along x, then a right angle up the screen: 2 + 2 units in steps of 0.25, each far enough
    // for a point; a step of 0.1 in between only moves the free end.
    h.PointerDown(pixel(-1, 0));
    h.Step();
    for (int i = 1; i <= 16; ++i) {
        const float s = 0.25f * static_cast<float>(i);
        h.PointerMove(i <= 8 ? pixel(-1.0f + s - 0.15f, 0) : pixel(1, s - 2.15f));
        h.Step();
        h.PointerMove(i <= 8 ? pixel(-1.0f + s, 0) : pixel(1, s - 2.0f));
        h.Step();
    }
    EXPECT_EQ(drawer->Points().size(), 17u) << "a point every 0.25";
    const int shown = line->positionCount();
    EXPECT_EQ(shown, 18) << "the points and the free end";
    h.PointerUp(pixel(1, 2));
    h.Step();
    ASSERT_EQ(drawer->Points().size(), 3u) << "simplified to the ends and the corner";
    EXPECT_NEAR((drawer->Points()[1] - Engine::Vector3(1, 0.02f, 0)).magnitude(), 0.0f, 1e-3f);
    EXPECT_EQ(line->positionCount(), shown) << "the line stays as drawn";
    EXPECT_EQ(h.log().Count(LogLevel::Warning) + h.log().Count(LogLevel::Error), 0) << h.log().Dump();
}

} // namespace
