#include "game/GameTypes.h"
#include "game/autoplay/RobotPlayer.h"
#include "game/race/DemoManager.h"
#include "game/race/GhostMarker.h"
#include "game/race/GhostRace.h"
#include "game/race/GhostStore.h"
#include "game/race/RaceKey.h"
#include "game/settings/Difficulty.h"
#include "game/settings/GameSettings.h"
#include "game/stairs/Climber.h"
#include "game/stairs/GhostClimber.h"
#include "game/stairs/Staircase.h"
#include "tests/game/race/RaceTestKit.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/PersistentData.h"
#include "engine/testing/Harness.h"
#include "engine/testing/alloc/AllocationCounter.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <vector>

using namespace Engine;

namespace {

class GhostRaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Difficulty::SetCurrent(Difficulty::Level::Normal);
        RegisterGameTypes();
        RaceKey::SetCurrent("seed-5");
    }
    void TearDown() override { Difficulty::SetCurrent(Difficulty::Level::Normal); }

    // The player's stairs after each frame of a race, by race time, as the test saw them; with
    // `check`, also called after each frame, and the allocations of each frame. Returns the race
    // time the player finished (0: did not).
    template <typename Check>
    float Play(RobotPlayer::Settings settings, std::map<float, int>& seen, Check check,
               std::vector<std::size_t>* allocations = nullptr) {
        RobotPlayer robot(settings);
        const float frame = 1.0f / 60.0f;
        robot.BeforeFrame(frame);
        h.StepWith(frame);
        auto* manager = Object::FindObjectOfType<DemoManager>();
        Staircase* player = GameObject::Find("Player Staircase")->GetComponent<Staircase>();
        for (int i = 0; i < 60 * 400 && !manager->GameOver(); ++i) {
            AllocationCounter::Scope scope;
            robot.BeforeFrame(frame);
            h.StepWith(frame);
            if (allocations) allocations->push_back(scope.Allocations());
            if (manager->RaceStarted()) seen[manager->RaceSeconds()] = player->StairsCount();
            check(manager->RaceSeconds());
        }
        EXPECT_TRUE(manager->GameOver());
        return manager->Player()->FinishLineReached() ? manager->RaceSeconds() : 0.0f;
    }

    static RobotPlayer::Settings Robot(float think, std::uint32_t seed) {
        RobotPlayer::Settings settings;
        settings.thinkSecondsMin = think;
        settings.thinkSecondsMax = think + 0.2f;
        settings.mistakeRate = 0.0f;
        settings.seed = seed;
        return settings;
    }

    Harness h;
};

// A first race leaves its run; the next race on the same key shows the ghost, which climbs to the
// count the player had at every race time of the first race, and the end screen tells the gap.
TEST_F(GhostRaceTest, TheNextRaceReplaysTheFinishedRunExactly) {
    h.LoadBuildIndex(0);
    h.Step();
    auto* ghost = Object::FindObjectOfType<GhostClimber>(true);
    ASSERT_NE(ghost, nullptr);
    EXPECT_FALSE(ghost->gameObject().activeSelf()) << "nothing to replay yet";
    std::map<float, int> first;
    std::vector<std::size_t> firstAllocations;
    const float firstSeconds = Play(
        Robot(0.3f, 3), first, [](float) {}, &firstAllocations);
    ASSERT_GT(firstSeconds, 0.0f);
    // A player this fast makes the race grow its pools early on (none of it the ghost's); the frame
    // that keeps the run and starts writing the file allocates nothing.
    ASSERT_FALSE(firstAllocations.empty());
    EXPECT_EQ(firstAllocations.back(), 0u) << "keeping the run in the deciding frame allocated";
    EXPECT_EQ(Object::FindObjectOfType<GhostRace>()->Verdict(), "") << "no ghost to race";

    SceneManager::ReloadActiveScene();
    h.Step();
    ghost = Object::FindObjectOfType<GhostClimber>();
    ASSERT_NE(ghost, nullptr) << "the ghost is out";
    auto* marker = GameObject::Find("Ghost Marker");
    ASSERT_NE(marker, nullptr);
    int mismatches = 0;
    std::vector<std::size_t> allocations;
    float lastProgress = 0.0f;
    auto* markerLogic = Object::FindObjectOfType<GhostMarker>();
    std::map<float, int> second;
    const float secondSeconds = Play(
        Robot(2.0f, 9), second,
        [&](float t) {
            if (t <= 0.0f) return;
            // The count of the first race at this race time: its last frame at or before t.
            auto at = first.upper_bound(t);
            const int expected = at == first.begin() ? 0 : std::prev(at)->second;
            if (ghost->Stairs() != expected && mismatches++ < 5)
                ADD_FAILURE() << "at " << t << " s the ghost has " << ghost->Stairs() << ", the run had "
                              << expected;
            EXPECT_GE(markerLogic->Progress(), lastProgress);
            lastProgress = markerLogic->Progress();
        },
        &allocations);
    ASSERT_GT(secondSeconds, firstSeconds);
    EXPECT_EQ(mismatches, 0);
    ASSERT_GT(allocations.size(), static_cast<std::size_t>(RaceTestKit::WarmUpFrames()));
    EXPECT_EQ(std::count_if(allocations.begin() + RaceTestKit::WarmUpFrames(), allocations.end(),
                            [](std::size_t n) { return n > 0; }),
              0)
        << "race frames with the ghost out allocated";
    EXPECT_TRUE(ghost->FinishLineReached());
    EXPECT_EQ(markerLogic->Progress(), 1.0f);
    const std::string verdict = GhostRace::DescribeGap(firstSeconds - secondSeconds);
    EXPECT_NE(verdict.find(" s behind\n"), std::string::npos) << verdict;
    h.StepSeconds(1.0f);
    EXPECT_EQ(GameObject::Find("Win Window")
                  ->transform()
                  .Find("Panel")
                  ->Find("Ghost Verdict")
                  ->gameObject()
                  .GetComponent<Text>()
                  ->text(),
              verdict);
    // The slower run left the ghost as it was.
    PersistentData::FinishWrites();
    EXPECT_EQ(GhostStore::Load().Find("seed-5")->FinishSeconds(), firstSeconds);
    EXPECT_EQ(h.log().Count(LogLevel::Warning) + h.log().Count(LogLevel::Error), 0) << h.log().Dump();
}

// The gap in tenths, then what it is against: the best run of this race, never to be taken for
// the best time of the level that the summary shows beside it.
TEST(GhostRaceGap, SaysAheadBehindOrLevelInTenthsAgainstTheBestRunOfThisRace) {
    const struct {
        float gained;
        const char* said;
    } cases[] = {
        {3.21f, "3.2 s ahead of\nyour best run of this race"},
        {-0.46f, "0.5 s behind\nyour best run of this race"},
        {-61.0f, "61.0 s behind\nyour best run of this race"},
        {965.14f, "965.1 s ahead of\nyour best run of this race"},
        {0.04f, "Level with\nyour best run of this race"},
        {-0.04f, "Level with\nyour best run of this race"},
        {std::numeric_limits<float>::quiet_NaN(), "Level with\nyour best run of this race"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GhostRace::DescribeGap(c.gained), c.said) << c.gained;
}

// A ghost file the race cannot read is set aside with one warning and the race plays on, leaving
// its own run; with the ghost switched off a kept run is not shown.
TEST_F(GhostRaceTest, ADamagedGhostFileIsSetAsideAndTheRacePlaysOn) {
    ASSERT_TRUE(PersistentData::WriteFileAtomically(GhostStore::FILE_NAME, "seed-5 12 1 3:x\n\x01\x02"));
    h.LoadBuildIndex(0);
    h.Step();
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 1) << h.log().Dump();
    EXPECT_TRUE(h.log().Contains(GhostStore::SET_ASIDE_NAME));
    EXPECT_FALSE(Object::FindObjectOfType<GhostClimber>(true)->gameObject().activeSelf());
    std::map<float, int> seen;
    ASSERT_GT(Play(Robot(0.3f, 3), seen, [](float) {}), 0.0f);
    PersistentData::FinishWrites();
    EXPECT_NE(GhostStore::Load().Find("seed-5"), nullptr) << "the race's own run is kept";
    EXPECT_EQ(h.log().Count(LogLevel::Error), 0) << h.log().Dump();

    GameSettings off;
    off.ghost = false;
    GameSettings::Apply(off);
    SceneManager::ReloadActiveScene();
    h.Step(2);
    EXPECT_FALSE(Object::FindObjectOfType<GhostClimber>(true)->gameObject().activeSelf());
    EXPECT_EQ(GameObject::Find("Ghost Marker"), nullptr);
    // Switched back on from the start screen's settings, before the race starts.
    GameSettings::Apply(GameSettings());
    h.Step(2);
    EXPECT_TRUE(Object::FindObjectOfType<GhostClimber>(true)->gameObject().activeSelf());
    EXPECT_NE(GameObject::Find("Ghost Marker"), nullptr);
}

} // namespace
