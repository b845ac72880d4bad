// The race frame over a whole seeded race: flat to the finish, a bounded tail, no allocation.
#include "GoalsRows.h"
#include "GoalsTable.h"

#include "game/GameTypes.h"
#include "game/autoplay/RobotPlayer.h"
#include "game/words/DemoManager.h"

#include "engine/scene/Object.h"
#include "engine/testing/Harness.h"
#include "engine/testing/alloc/AllocationCounter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Goals {
namespace {

struct RaceRun {
    double firstMedian = 0.0, lastMedian = 0.0, p99 = 0.0, max = 0.0;
    std::uint64_t allocationsAfterWake = 0;
    bool decided = false;
};

RaceRun OneRace(std::uint32_t seed) {
    Engine::Harness::Options options;
    options.seed = seed;
    Engine::Harness h(options);
    RegisterGameTypes();
    h.LoadBuildIndex(0);
    RobotPlayer::Settings settings;
    settings.seed = seed;
    RobotPlayer robot(settings);
    const float frame = 1.0f / 60.0f;
    // Wake: the first frame starts every component and fills the pools.
    robot.BeforeFrame(frame);
    h.StepWith(frame);
    auto* manager = Engine::Object::FindObjectOfType<DemoManager>();
    std::vector<double> seconds, micros;
    std::uint64_t allocations = 0;
    const int limit = 60 * 400;
    for (int i = 0; i < limit && manager && !manager->GameOver(); ++i) {
        Engine::AllocationCounter::Scope scope;
        const double t0 = ThreadSeconds();
        robot.BeforeFrame(frame);
        h.StepWith(frame);
        const double t = ThreadSeconds() - t0;
        allocations += scope.Allocations();
        if (Spikes() && (t > 20e-6 || scope.Allocations() > 0))
            std::printf("  frame %d, race %.2f s: %.1f us, %llu allocations\n", i, manager->RaceSeconds(),
                        t * 1e6, static_cast<unsigned long long>(scope.Allocations()));
        if (manager->RaceStarted()) {
            seconds.push_back(manager->RaceSeconds());
            micros.push_back(t * 1e6);
        }
    }
    RaceRun run;
    run.decided = manager && manager->GameOver();
    run.allocationsAfterWake = allocations;
    if (micros.empty()) return run;
    const double end = seconds.back();
    std::vector<double> first, last;
    for (std::size_t i = 0; i < micros.size(); ++i) {
        if (seconds[i] <= 10.0) first.push_back(micros[i]);
        if (seconds[i] >= end - 10.0) last.push_back(micros[i]);
    }
    run.firstMedian = Median(first);
    run.lastMedian = Median(last);
    run.p99 = Percentile(micros, 99.0);
    run.max = *std::max_element(micros.begin(), micros.end());
    return run;
}

void RaceFrame(int repetitions) {
    std::vector<double> first, last, p99, max;
    std::uint64_t allocations = 0;
    int decided = 0;
    for (int r = 0; r < repetitions; ++r) {
        const RaceRun run = OneRace(7);
        first.push_back(run.firstMedian);
        last.push_back(run.lastMedian);
        p99.push_back(run.p99);
        max.push_back(run.max);
        allocations = std::max(allocations, run.allocationsAfterWake);
        decided += run.decided ? 1 : 0;
    }
    const double f = Median(first), l = Median(last);
    Add({"race frame, last 10 s median (4 staircases, seed 7)", "first 10 s median", l, f, "us", "<= 1.3x",
         l <= 1.3 * f});
    const double p = Median(p99), m = Median(max);
    Add({"race frame p99 (4 staircases)", "limit 20 us", p, 0.0, "us", "<= 20 us", p <= 20.0});
    Add({"race frame max (4 staircases)", "limit 60 us", m, 0.0, "us", "<= 60 us", m <= 60.0});
    Add({"race allocations after wake (most of any race)", "limit", static_cast<double>(allocations), 0.0, "",
         "0", allocations == 0});
    Add({"races decided", "of " + std::to_string(repetitions), static_cast<double>(decided), 0.0, "", "all",
         decided == repetitions});
}

} // namespace

void RaceRows(int repetitions) {
    RaceFrame(repetitions);
}

} // namespace Goals
