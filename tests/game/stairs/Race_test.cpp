// The bots of the stairs test scene race to its finish line on their own.

#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/services/Haptics.h"
#include "engine/testing/Harness.h"
#include "engine/testing/alloc/AllocationCounter.h"
#include "game/stairs/Climber.h"
#include "game/stairs/FinishLine.h"
#include "game/stairs/FloatingStair.h"
#include "game/stairs/Staircase.h"
#include "game/stairs/StaircaseAI.h"
#include "tests/game/stairs/StairsTestKit.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using Engine::GameObject;
using Engine::Object;
using Engine::Vector3;

namespace {

TEST(StairsRace, BotsAloneRaceToTheFinishLineAndEachReportsItOnce) {
    // The race is run from three random seeds, each with a fresh harness, so passing does not hang
    // on one lucky sequence.
    for (std::uint32_t seed : {1u, 42u, 31337u}) {
        SCOPED_TRACE(seed);
        Engine::Harness h;
        RegisterGameTypes();
        h.SeedRandom(seed);
        h.LoadSceneFile("scenes/stairs_test.json");
        EXPECT_EQ(FinishLine::MaxStairsCount, 30);

        const std::vector<Climber*> climbers = Object::FindObjectsOfType<Climber>();
        const std::vector<StaircaseAI*> drivers = Object::FindObjectsOfType<StaircaseAI>();
        const std::vector<Staircase*> staircases = Object::FindObjectsOfType<Staircase>();
        ASSERT_EQ(climbers.size(), 4u);
        ASSERT_EQ(drivers.size(), 3u);
        ASSERT_EQ(staircases.size(), 4u);
        Climber* player = GameObject::FindWithTag("Player")->GetComponent<Climber>();
        ASSERT_NE(player, nullptr);

        std::map<Climber*, int> finishes;
        // The handler copies the climber pointer, since the loop variable changes on each turn,
        // and counts into the shared map. A climber that reports twice would show up as 2.
        for (Climber* climber : climbers)
            climber->OnFinishLineReached.Subscribe([&finishes, climber] { ++finishes[climber]; });
        for (StaircaseAI* driver : drivers)
            driver->Begin();

        int frames = 0;
        // The player is left out because there are only three drivers for four climbers: nobody
        // awards the player stairs in this test, so waiting for the player would never end.
        auto botsDone = [&] {
            for (Climber* climber : climbers)
                if (climber != player && !climber->FinishLineReached()) return false;
            return true;
        };
        // The limit of 3600 frames, a minute at 60 frames a second, keeps a stuck bot from hanging
        // the run; the assertion after the loop then reports it. The piece count is checked on
        // every frame, so going over the limit for a moment is caught too.
        for (; frames < 60 * 60 && !botsDone(); ++frames) {
            h.Step();
            for (Staircase* staircase : staircases)
                ASSERT_LE(staircase->CreatedStairsCount(), FinishLine::MaxStairsCount) << staircase->name();
        }
        ASSERT_TRUE(botsDone()) << "after " << frames << " frames";
        h.StepSeconds(5.0f); // long past the finish: nothing is reported again

        const Vector3 line = GameObject::Find("Finish Line")->transform().position();
        EXPECT_EQ(line, Vector3(0, 7.25f, 14.5f));
        for (Climber* climber : climbers) {
            SCOPED_TRACE(climber->name());
            if (climber == player) {
                EXPECT_FALSE(climber->FinishLineReached());
                // Looking up a climber that never reported inserts a zero, which is just what the
                // player should have.
                EXPECT_EQ(finishes[climber], 0);
                continue;
            }
            EXPECT_EQ(finishes[climber], 1);
            EXPECT_FALSE(climber->Climbing());
            EXPECT_EQ(climber->GetComponent<Engine::Animator>()->currentState(), "idle");
            // Stopped on the last stair, level with the line: within one frame's walk past the stopping
            // point.
            const float stop = line.z + 0.5f - climber->adjustement;
            const float z = climber->transform().position().z;
            // The climber must have passed the stopping point, but by less than 0.1. At 60 frames
            // a second that covers one frame's walk at up to 6 units a second.
            EXPECT_GT(z, stop);
            EXPECT_LT(z, stop + 0.1f);
        }
        for (Staircase* staircase : staircases) {
            SCOPED_TRACE(staircase->name());
            const bool isPlayer = staircase->name() == "Player Staircase";
            EXPECT_EQ(staircase->Completed(), !isPlayer);
            EXPECT_EQ(staircase->StairsCount(), isPlayer ? 0 : 30);
            EXPECT_EQ(staircase->CreatedStairsCount(), isPlayer ? 0 : 30);
        }
        // Every piece made has shown and finished popping; the player's template stays as it was.
        for (FloatingStair* piece : Object::FindObjectsOfType<FloatingStair>(true)) {
            if (!piece->gameObject().activeSelf()) continue;
            EXPECT_TRUE(piece->Idle());
            EXPECT_FALSE(piece->PopTween().IsPlaying());
        }
        // The three bots have popped in 90 stairs by now without a single tap.
        EXPECT_EQ(Engine::Haptics::lightImpactCount(), 0) << "only the player's stairs tap";
        EXPECT_EQ(h.log().Count(Engine::LogLevel::Warning), 0) << h.log().Dump();
        EXPECT_EQ(h.log().Count(Engine::LogLevel::Error), 0) << h.log().Dump();
    }
}

TEST(StairsRace, ThePlayersStairsTapWhenTheyPopIn) {
    Engine::Harness h;
    RegisterGameTypes();
    h.LoadSceneFile("scenes/stairs_test.json");
    Staircase* staircase = GameObject::Find("Player Staircase")->GetComponent<Staircase>();
    staircase->AddStairs(5, true);
    // Pieces of a delayed award show one after another. At 0.2 s apart the fifth waits 0.8 s, so
    // 1.5 s leaves time for all five to pop in and tap.
    h.StepSeconds(1.5f);
    EXPECT_EQ(Engine::Haptics::lightImpactCount(), 5);
    EXPECT_EQ(staircase->CreatedStairsCount(), 5);
}

TEST(StairsRace, AFrameAllocatesNothingOnceThePoolsHaveGrown) {
    Engine::Harness h;
    RegisterGameTypes();
    h.SeedRandom(9);
    h.LoadSceneFile("scenes/stairs_test.json");
    // The lists are gathered once, before anything is measured, because each search builds a new
    // vector and would count as an allocation.
    const std::vector<Staircase*> staircases = Object::FindObjectsOfType<Staircase>();
    const std::vector<Climber*> climbers = Object::FindObjectsOfType<Climber>();
    Staircase* player = GameObject::Find("Player Staircase")->GetComponent<Staircase>();
    for (StaircaseAI* driver : Object::FindObjectsOfType<StaircaseAI>())
        driver->Begin();

    // The player scores every two seconds; a finished race is cleared and run again.
    int frame = 0, races = 0;
    // Runs one frame and restarts the race when it is over. The player needs eight awards of 4 to
    // reach 30, the last one cut to 2, so a race takes at least 841 frames. Clearing waits until
    // every staircase is complete and nobody is climbing, so no climber loses the stairs under it.
    auto runFrame = [&] {
        if (frame++ % 120 == 0) player->AddStairs(4, true);
        h.Step();
        for (Staircase* s : staircases)
            if (!s->Completed()) return;
        for (Climber* c : climbers)
            if (c->Climbing()) return;
        for (Staircase* s : staircases)
            s->Clear();
        for (Climber* c : climbers)
            c->transform().SetPosition(c->StartingPosition());
        ++races;
    };
    // Two whole races, restarts included, let the pools and other buffers reach full size before
    // counting begins.
    while (races < 2)
        runFrame();

    Engine::AllocationCounter::Scope allocations;
    const int racesBefore = races;
    // These 3000 frames hold 25 player awards, enough for three full sets of eight, so at least
    // two restarts fall inside the measured stretch.
    for (int i = 0; i < 3000; ++i)
        runFrame();
    EXPECT_GE(races - racesBefore, 2) << "the measured frames cover whole races, restarts included";
    EXPECT_EQ(allocations.Allocations(), 0u);
    // Still 30 after several races: a restart lends the old pieces again instead of making more.
    for (Staircase* s : staircases)
        EXPECT_EQ(s->CreatedStairsCount(), 30) << s->name();
}

} // namespace
