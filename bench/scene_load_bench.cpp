// Loading and unloading a scene file of N objects, in two shapes: every object a root (flat), and
// parent chains as deep as a hierarchy may go (deep). Both must cost time in proportion to N.
// Unloading is loading an empty scene over it plus the frame that follows.
#include "engine/assets/AssetError.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/testing/Harness.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Objects "o0" ... in file order; with `chainLength` > 1 each object is the child of the one before
// it, starting a new chain every `chainLength` objects.
std::string SceneText(int count, int chainLength) {
    std::string text = "{\"objects\": [\n";
    text.reserve(static_cast<std::size_t>(count) * 48);
    for (int i = 0; i < count; ++i) {
        text += "{\"id\": \"o" + std::to_string(i) + "\", \"position\": [1, 0, 0]";
        if (chainLength > 1 && i % chainLength != 0)
            text += ", \"parent\": \"o" + std::to_string(i - 1) + "\"";
        text += i + 1 < count ? "},\n" : "}\n";
    }
    return text + "]}";
}

constexpr int DEEP = Engine::Transform::MAX_HIERARCHY_DEPTH;

void Run(benchmark::State& state, int chainLength, bool timeLoad) {
    const int count = static_cast<int>(state.range(0));
    const std::string text = SceneText(count, chainLength);
    const std::string empty = "{\"objects\": []}";
    Engine::Harness h;
    for (auto _ : state) {
        if (!timeLoad) state.PauseTiming();
        h.LoadSceneText(text, "bench.json");
        if (Engine::SceneManager::GetActiveScene().objectCount() != static_cast<std::size_t>(count))
            state.SkipWithError("objects missing");
        if (timeLoad)
            state.PauseTiming();
        else
            state.ResumeTiming();
        // Unloading ends with the frame that sweeps the freed components out of its lists.
        h.LoadSceneText(empty, "empty.json");
        h.Step();
        if (timeLoad) state.ResumeTiming();
    }
    state.counters["ns/object"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LoadFlat(benchmark::State& state) {
    Run(state, 1, true);
}
void BM_UnloadFlat(benchmark::State& state) {
    Run(state, 1, false);
}
void BM_LoadDeepChains(benchmark::State& state) {
    Run(state, DEEP, true);
}
void BM_UnloadDeepChains(benchmark::State& state) {
    Run(state, DEEP, false);
}

// One chain of N objects, past the depth limit: the file is refused whole, in time linear in N.
void BM_RefuseOneChain(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string text = SceneText(count, count);
    Engine::Harness h;
    for (auto _ : state) {
        try {
            h.LoadSceneText(text, "bench.json");
            state.SkipWithError("a chain past the depth limit loaded");
        } catch (const Engine::AssetError&) {
        }
    }
}

#define SIZES                                                                                                \
    ->Arg(10'000)                                                                                            \
        ->Arg(100'000)                                                                                       \
        ->Arg(1'000'000)                                                                                     \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->MeasureProcessCPUTime()                                                                            \
        ->UseRealTime()
BENCHMARK(BM_LoadFlat) SIZES;
BENCHMARK(BM_UnloadFlat) SIZES;
BENCHMARK(BM_LoadDeepChains) SIZES;
BENCHMARK(BM_UnloadDeepChains) SIZES;
BENCHMARK(BM_RefuseOneChain)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
