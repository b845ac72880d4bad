// Automaton::Tick on a ring of 10 states: each tick checks the current state's list (a guard that
// fails, then one that holds) and moves to the next state, so every tick runs a transition with
// both events and the exit, entry and tick callbacks. The history is a 10-slot DropOutStack,
// or an UnlimitedStack walked nine states forward and nine back again through the history.
#include "lib/automaton/pushdown/AutomatonBuilder.h"

#include "engine/testing/alloc/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

using namespace Brindle::PushdownAutomaton;

struct CountingState final : IState {
    void OnEntry() override { ++entries; }
    void OnExit() override { ++exits; }
    void OnTick() override { ++ticks; }
    int entries = 0, exits = 0, ticks = 0;
};

constexpr int kStates = 10;

void Report(benchmark::State& state, const Engine::AllocationCounter::Scope& allocations) {
    const auto ticks = static_cast<double>(state.iterations());
    state.counters["allocs/tick"] =
        benchmark::Counter(static_cast<double>(allocations.Allocations()) / ticks);
    state.counters["ns/tick"] =
        benchmark::Counter(ticks, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_AutomatonTickRing(benchmark::State& state) {
    std::array<CountingState, kStates> states;
    int frame = 0;
    AutomatonBuilder builder;
    for (int i = 0; i < kStates; ++i) {
        builder.From(&states[i])
            .To(&states[(i + 5) % kStates], [&frame] { return frame < 0; })
            .To(&states[(i + 1) % kStates], [&frame] { return frame >= 0; });
    }
    builder.FromAny().ToPrevious([&frame] { return frame < 0; });
    auto machine = builder.Build(&states[0], kStates);
    for (int i = 0; i < 100; ++i)
        machine->Tick();
    Engine::AllocationCounter::Scope allocations;
    for (auto _ : state) {
        machine->Tick();
        ++frame;
    }
    Report(state, allocations);
    benchmark::DoNotOptimize(states[0].ticks);
}
BENCHMARK(BM_AutomatonTickRing);

void BM_AutomatonTickUnlimitedThereAndBack(benchmark::State& state) {
    std::array<CountingState, kStates> states;
    int frame = 0;
    AutomatonBuilder builder;
    for (int i = 0; i < kStates; ++i) {
        builder.From(&states[i])
            .ToPrevious([&frame] { return frame % 18 >= 9; })
            .To(&states[(i + 1) % kStates], [&frame] { return frame % 18 < 9; });
    }
    auto machine = builder.Build(&states[0]);
    for (int i = 0; i < 180; ++i, ++frame)
        machine->Tick();
    Engine::AllocationCounter::Scope allocations;
    for (auto _ : state) {
        machine->Tick();
        ++frame;
    }
    Report(state, allocations);
}
BENCHMARK(BM_AutomatonTickUnlimitedThereAndBack);

} // namespace

BENCHMARK_MAIN();
