#include "GameTypes.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

namespace {

// The template's own scene, stepped a quarter second at a time: the scene's settings (0.5 to 1.5
// over 0.5 s each way, eased in and out) must reach the component, and the tween must turn at
// each end instead of jumping back.
TEST(Pulse, TheSceneCubeGrowsAndShrinksAtTheScenePace) {
    Engine::AssetDatabase::SetRoot(MY_GAME_ASSETS);
    RegisterGameTypes();
    Engine::Harness harness;
    harness.LoadSceneFile("scenes/main.json");
    const Engine::GameObject* heart = Engine::GameObject::Find("Heart");
    ASSERT_NE(heart, nullptr);
    EXPECT_FLOAT_EQ(heart->transform().localScale().x, 0.5f) << "before the first frame";

    // Half way through a pass an in-out ease is half way between the ends.
    const float expected[] = {1.0f, 1.5f, 1.0f, 0.5f, 1.0f, 1.5f};
    for (float size : expected) {
        harness.StepWith(0.25f);
        EXPECT_NEAR(heart->transform().localScale().x, size, 1e-4f) << "at " << Engine::Time::time() << " s";
    }
    EXPECT_EQ(harness.log().Count(Engine::LogLevel::Warning), 0);
}

} // namespace
