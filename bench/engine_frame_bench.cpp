// Cost of the frame loop itself: N components whose Update does nothing, one object each.
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"
#include "engine/testing/Harness.h"
#include "engine/testing/alloc/AllocationCounter.h"

#include <benchmark/benchmark.h>

namespace {

// Times a harness step over many components with trivial updates, so what is left is the engine's
// own work per frame and per component. The benchmark creates the objects, lets them settle,
// checks that they are all in the update list, and only then counts allocations and time.
class EmptyUpdate : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<EmptyUpdate>& f) { f.Name("EmptyUpdate"); }

protected:
    // A compiler barrier that emits no instructions of its own, so the body adds next to nothing
    // to the call being measured.
    void Update() override { benchmark::ClobberMemory(); }
};

void BM_FrameWithEmptyUpdates(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    Engine::Harness h;
    for (int i = 0; i < count; ++i)
        Engine::GameObject::Create("updater")->AddComponent<EmptyUpdate>();
    // Warm-up: Start runs, the frame lists settle.
    h.Step(3);
    if (Engine::Lifecycle::UpdateListSize() != static_cast<std::size_t>(count))
        state.SkipWithError("components missing");
    Engine::AllocationCounter::Scope allocations;
    for (auto _ : state)
        h.Step();
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations.Allocations()) /
                                                        static_cast<double>(state.iterations()));
    // Rate and invert together give time divided by components updated: a 10 us frame over 1000
    // components reads as 10 ns.
    state.counters["ns/component"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithEmptyUpdates)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
