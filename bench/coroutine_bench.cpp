// Cost of resuming coroutines: N routines on one behaviour, each waiting one frame at a time, and
// the same N waiting on seconds (counted down each frame, resumed every third frame).
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/CoroutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/testing/alloc/AllocationCounter.h"

#include <benchmark/benchmark.h>

namespace {

// Measures how much a frame costs when many coroutines are suspended on one component. Run starts
// the routines, steps a few frames so they settle, then times single harness steps. The shared
// resumes counter shows how much resuming those frames really did.
class Runner : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<Runner>& f) { f.Name("CoroutineBenchRunner"); }
    Engine::Coroutine EachFrame() {
        for (;;) {
            ++resumes;
            co_await Engine::NextFrame{};
        }
    }
    // At a 1/60 s step, 0.04 s is 2.4 frames, so the wait ends on the third.
    Engine::Coroutine EverySeconds() {
        for (;;) {
            ++resumes;
            co_await Engine::WaitForSeconds{0.04f};
        }
    }
    long resumes = 0;
};

void Run(benchmark::State& state, bool seconds) {
    const auto count = static_cast<int>(state.range(0));
    Engine::Harness h;
    Engine::TypeRegistry::Register<Runner>();
    auto* runner = Engine::GameObject::Create("runner")->AddComponent<Runner>();
    for (int i = 0; i < count; ++i)
        runner->StartCoroutine(seconds ? runner->EverySeconds() : runner->EachFrame());
    h.Step(3);
    // Both routines loop forever, so a lower count means some never started or were dropped. After
    // SkipWithError the timed loop runs no iterations.
    if (Engine::CoroutineScheduler::RunningCount() != static_cast<std::size_t>(count))
        state.SkipWithError("routines missing");
    // Read after the warm-up, so the resumes of those three frames stay out of the average.
    const long before = runner->resumes;
    Engine::AllocationCounter::Scope allocations;
    for (auto _ : state)
        h.Step();
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations.Allocations()) /
                                                        static_cast<double>(state.iterations()));
    // With 100 routines, about 100 when each waits one frame, and about 33 when they resume every
    // third frame.
    state.counters["resumes/frame"] = benchmark::Counter(static_cast<double>(runner->resumes - before) /
                                                         static_cast<double>(state.iterations()));
}

void BM_CoroutinesEachFrame(benchmark::State& state) {
    Run(state, false);
}
void BM_CoroutinesWaitingSeconds(benchmark::State& state) {
    Run(state, true);
}
BENCHMARK(BM_CoroutinesEachFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CoroutinesWaitingSeconds)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
