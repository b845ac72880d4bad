// Event::Invoke with 1 and 8 member handlers: on plain objects, and on engine Objects (whose
// subscriptions end when the object is destroyed), with the allocations per raise.
#include "engine/core/Event.h"
#include "engine/scene/NamedObject.h"

#include "engine/testing/alloc/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Compares the cost of raising an event for plain listeners and for engine objects. Both listener
// types have the same handler, so one template runs the same loop over either and the difference
// lies in how the event treats the subscriber.
struct PlainListener {
    int sum = 0;
    void OnValue(int v) { sum += v; }
};

struct ObjectListener : Engine::NamedObject {
    int sum = 0;
    void OnValue(int v) { sum += v; }
};

template <typename Listener>
void RunInvoke(benchmark::State& state) {
    const auto handlers = static_cast<int>(state.range(0));
    // Held by pointer so that growing the vector does not move a listener the event already refers
    // to. Declared before the event, so the event is destroyed first.
    std::vector<std::unique_ptr<Listener>> listeners;
    Engine::Event<int> event;
    for (int i = 0; i < handlers; ++i) {
        listeners.push_back(std::make_unique<Listener>());
        event.Subscribe(listeners.back().get(), &Listener::OnValue);
    }
    // One raise before counting keeps any first-time work out of the figures.
    event.Invoke(1);

    Engine::AllocationCounter::Scope allocations;
    for (auto _ : state) {
        event.Invoke(1);
        benchmark::ClobberMemory();
    }
    // One op is a whole raise, so with 8 handlers it covers 8 calls.
    state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(allocations.Allocations()) /
                                                     static_cast<double>(state.iterations()));
    benchmark::DoNotOptimize(listeners.front()->sum);
}

void BM_EventInvokePlain(benchmark::State& state) {
    RunInvoke<PlainListener>(state);
}
BENCHMARK(BM_EventInvokePlain)->Arg(1)->Arg(8);

void BM_EventInvokeObject(benchmark::State& state) {
    RunInvoke<ObjectListener>(state);
}
BENCHMARK(BM_EventInvokeObject)->Arg(1)->Arg(8);

} // namespace

BENCHMARK_MAIN();
