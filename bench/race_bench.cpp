// One frame of the race scene while the robot forms words through the real input path.
#include "game/GameTypes.h"
#include "game/autoplay/RobotPlayer.h"
#include "game/race/DemoManager.h"
#include "game/stairs/Staircase.h"

#include "engine/scene/Object.h"
#include "engine/testing/Harness.h"
#include "engine/testing/alloc/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

void BM_RaceFrameWithRobotTyping(benchmark::State& state) {
    Engine::Harness h;
    RegisterGameTypes();
    h.LoadBuildIndex(0);
    RobotPlayer::Settings settings;
    // The default player: a word every 3 to 4 seconds, so the measured frames cover many words.
    RobotPlayer robot(settings);
    const float frame = 1.0f / 60.0f;
    // Warm-up: the start button, a few dozen words, every pool grown to what a race needs.
    for (int i = 0; i < 60 * 15; ++i) {
        robot.BeforeFrame(frame);
        h.StepWith(frame);
    }
    auto* manager = Engine::Object::FindObjectOfType<DemoManager>();
    const auto staircases = Engine::Object::FindObjectsOfType<Staircase>();
    auto piecesMade = [&] {
        int made = 0;
        for (const Staircase* s : staircases)
            made += s->CreatedStairsCount();
        return made;
    };
    // A race only grows its staircases, so every awarded stair is a piece made new: those frames
    // allocate for the copy. Every other frame must allocate nothing.
    std::uint64_t quietAllocations = 0, quietFrames = 0, growthAllocations = 0;
    const int wordsBefore = robot.wordsTried();
    const int piecesBefore = piecesMade();
    for (auto _ : state) {
        const int before = piecesMade();
        Engine::AllocationCounter::Scope allocations;
        robot.BeforeFrame(frame);
        h.StepWith(frame);
        if (piecesMade() == before) {
            quietAllocations += allocations.Allocations();
            ++quietFrames;
        } else {
            growthAllocations += allocations.Allocations();
        }
    }
    const int pieces = piecesMade() - piecesBefore;
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(quietAllocations) / static_cast<double>(quietFrames));
    state.counters["allocs/new piece"] =
        benchmark::Counter(pieces ? static_cast<double>(growthAllocations) / pieces : 0.0);
    state.counters["words"] = robot.wordsTried() - wordsBefore;
    state.counters["pieces made"] = pieces;
    if (manager && manager->GameOver())
        state.SkipWithError("the race ended during the measurement; shorten it");
}
BENCHMARK(BM_RaceFrameWithRobotTyping)->Iterations(2400)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
