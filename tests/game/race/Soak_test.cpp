#include "game/GameTypes.h"
#include "game/autoplay/RaceNarrator.h"
#include "game/autoplay/RobotPlayer.h"
#include "game/stairs/Staircase.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/ObjectTable.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Engine;

// Races back to back through the restart button: every race is decided and nothing piles up from
// one race to the next (under the asan preset LeakSanitizer checks the rest at exit).
TEST(Soak, TwoHundredRacesThroughTheRestartButton) {
    const int races =
        std::getenv("WORDRACE_SOAK_RACES") ? std::atoi(std::getenv("WORDRACE_SOAK_RACES")) : 200;
    Harness h;
    RegisterGameTypes();
    h.LoadBuildIndex(0);
    RobotPlayer::Settings settings;
    settings.thinkSecondsMin = 0.4f; // a quick player keeps the run short; the path is the same
    settings.thinkSecondsMax = 0.8f;
    settings.dragScreensPerSecond = 3.0f;
    settings.restartWhenDecided = true;
    RobotPlayer robot(settings);
    RaceNarrator narrator([](const std::string&) {});

    const float frame = 1.0f / 60.0f;
    std::size_t objectsAtStart = 0;
    int racesStarted = 0;
    const Scene* scene = nullptr;
    int frames = 0;
    while (narrator.racesDecided() < races && frames < races * 60 * 300) {
        robot.BeforeFrame(frame);
        h.StepWith(frame);
        narrator.AfterFrame();
        ++frames;
        if (&SceneManager::GetActiveScene() != scene) {
            // A fresh race: from the second on, the same number of live objects at every start
            // (the first race also loads the shared assets and makes the theme's materials).
            scene = &SceneManager::GetActiveScene();
            ++racesStarted;
            if (racesStarted <= 2) {
                objectsAtStart = ObjectTable::LiveCount();
            } else {
                ASSERT_EQ(ObjectTable::LiveCount(), objectsAtStart) << "race " << racesStarted;
            }
        }
    }
    EXPECT_EQ(narrator.racesDecided(), races);
    EXPECT_GE(racesStarted, races);
    EXPECT_EQ(h.log().Count(LogLevel::Error), 0) << h.log().Dump();
    std::printf("soak: %d races in %d frames (%.0f s of game time), %zu live objects at each start\n",
                narrator.racesDecided(), frames, static_cast<double>(frames) * frame, objectsAtStart);
}
