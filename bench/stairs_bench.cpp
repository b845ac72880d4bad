// One frame of the stairs race scene: four staircases (three driven by bots, one by a stand-in
// player scoring a four-letter word every two seconds), four climbers and the pieces popping in.
// When every staircase is complete and every climber has stopped, the staircases are cleared
// and the climbers sent back, so the race runs again on pieces the pools already hold.
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/testing/Harness.h"
#include "engine/testing/alloc/AllocationCounter.h"
#include "game/GameTypes.h"
#include "game/stairs/Climber.h"
#include "game/stairs/Staircase.h"
#include "game/stairs/StaircaseAI.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class RaceLoop {
public:
    RaceLoop() {
        RegisterGameTypes();
        _h.SeedRandom(7);
        _h.LoadSceneFile("scenes/stairs_test.json");
        _staircases = Engine::Object::FindObjectsOfType<Staircase>();
        _climbers = Engine::Object::FindObjectsOfType<Climber>();
        _player = Engine::GameObject::Find("Player Staircase")->GetComponent<Staircase>();
        for (StaircaseAI* driver : Engine::Object::FindObjectsOfType<StaircaseAI>())
            driver->Begin();
    }

    void Frame() {
        if (_frame++ % 120 == 0) _player->AddStairs(4, true);
        _h.Step();
        if (RaceOver()) Restart();
    }

    int races() const { return _races; }
    bool valid() const { return _staircases.size() == 4 && _climbers.size() == 4 && _player; }
    int CreatedStairs() const {
        int created = 0;
        for (const Staircase* staircase : _staircases)
            created += staircase->CreatedStairsCount();
        return created;
    }

private:
    bool RaceOver() const {
        for (const Staircase* staircase : _staircases)
            if (!staircase->Completed()) return false;
        for (const Climber* climber : _climbers)
            if (climber->Climbing()) return false;
        return true;
    }

    void Restart() {
        for (Staircase* staircase : _staircases)
            staircase->Clear();
        for (Climber* climber : _climbers)
            climber->transform().SetPosition(climber->StartingPosition());
        ++_races;
    }

    Engine::Harness _h;
    std::vector<Staircase*> _staircases;
    std::vector<Climber*> _climbers;
    Staircase* _player = nullptr;
    int _frame = 0;
    int _races = 0;
};

void BM_StairsRaceFrame(benchmark::State& state) {
    RaceLoop race;
    if (!race.valid()) {
        state.SkipWithError("the race scene is not as expected");
        return;
    }
    // Two whole races first: every pool has grown to its 30 pieces, every particle buffer is reserved.
    while (race.races() < 2)
        race.Frame();
    const int racesBefore = race.races();
    Engine::AllocationCounter::Scope allocations;
    for (auto _ : state)
        race.Frame();
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations.Allocations()) / frames);
    state.counters["races"] = benchmark::Counter(static_cast<double>(race.races() - racesBefore));
    state.counters["pieces"] = benchmark::Counter(static_cast<double>(race.CreatedStairs()));
}
BENCHMARK(BM_StairsRaceFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
