// Timer::Update over 100 schedules at a 60 fps frame: half endless, half counted (which finish and
// then only count their phase), periods spread so that a few fire on each frame.
#include "lib/interpolation/Timer.h"

#include "engine/testing/alloc/AllocationCounter.h"

#include <benchmark/benchmark.h>

namespace {

using Brindle::Interpolation::Timer;

constexpr float FRAME = 1.0f / 60.0f;

void Fill(Timer& timer, int& fired, int schedules) {
    for (int i = 0; i < schedules; ++i) {
        const float period = 0.05f + 0.01f * static_cast<float>(i % 50);
        if (i % 2 == 0) {
            timer.Call([&fired] { ++fired; }, period, 0.0f);
        } else {
            timer.Call([&fired] { ++fired; }, period, 1 + i % 7, 0.1f * static_cast<float>(i % 5));
        }
    }
}

void BM_TimerUpdate(benchmark::State& state) {
    const auto schedules = static_cast<int>(state.range(0));
    Timer timer;
    int fired = 0;
    Fill(timer, fired, schedules);
    timer.Play();
    timer.Update(FRAME);

    Engine::AllocationCounter::Scope allocations;
    for (auto _ : state) {
        timer.Update(FRAME);
        benchmark::DoNotOptimize(fired);
    }
    state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(allocations.Allocations()) /
                                                     static_cast<double>(state.iterations()));
    state.counters["ns/schedule"] =
        benchmark::Counter(static_cast<double>(schedules) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TimerUpdate)->Arg(100);

// Steady use: clear and refill 100 schedules, then one update; records come from the pool.
void BM_TimerClearRefillUpdate(benchmark::State& state) {
    const auto schedules = static_cast<int>(state.range(0));
    Timer timer;
    int fired = 0;
    Fill(timer, fired, schedules);
    timer.Play();

    Engine::AllocationCounter::Scope allocations;
    for (auto _ : state) {
        timer.ClearCallbacks();
        Fill(timer, fired, schedules);
        timer.Update(FRAME);
        benchmark::DoNotOptimize(fired);
    }
    state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(allocations.Allocations()) /
                                                     static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TimerClearRefillUpdate)->Arg(100);

} // namespace

BENCHMARK_MAIN();
