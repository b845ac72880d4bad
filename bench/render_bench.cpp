// Frame time of the OpenGL renderer on the offscreen backend at 540 x 960 (on a machine without a
// GPU: Mesa's software rasteriser). Each iteration is one whole frame (update, render) and waits
// for the GL to finish it, so the time is the frame's, not just the time to queue it; times
// are wall-clock (the rasteriser works on threads of its own).
//   SmallScene: a camera, a lit cube on a solid background, a canvas with a disc and a title.
//   RaceScene:  scenes/race.json with every staircase built 20 stairs high and the climbers on
//               their way up, the wheel, the start button and the progress bar shown.
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/platform/offscreen/OffscreenBackend.h"
#include "engine/render/gl/GL.h"
#include "engine/scene/Object.h"
#include "engine/testing/Harness.h"
#include "engine/testing/alloc/AllocationCounter.h"
#include "game/GameTypes.h"
#include "game/stairs/Staircase.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kWidth = 540, kHeight = 960;

// The scene of the render checks (tests/engine/gl).
const char* kSmallScene = "scenes/render_check.json";

struct Rig {
    Engine::Harness h{Engine::Harness::Options{.screenWidth = kWidth, .screenHeight = kHeight}};
    std::unique_ptr<Engine::OffscreenBackend> gl;

    bool Open() {
        gl = std::make_unique<Engine::OffscreenBackend>(Engine::OffscreenBackend::Settings{kWidth, kHeight});
        return gl->Open();
    }
    void Frame() {
        h.Step();
        gl->Render();
        gl->EndFrame();
        glFinish();
    }
};

void Measure(benchmark::State& state, Rig& rig) {
    for (int i = 0; i < 10; ++i)
        rig.Frame(); // shaders compiled, buffers grown, glyphs baked
    Engine::AllocationCounter::Scope allocations;
    for (auto _ : state)
        rig.Frame();
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations.Allocations()) / frames);
    state.counters["draw calls"] = benchmark::Counter(rig.gl->renderer().drawCalls());
    state.counters["ns/frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SmallSceneFrame(benchmark::State& state) {
    Rig rig;
    if (!rig.Open()) {
        state.SkipWithError("EGL cannot render here");
        return;
    }
    rig.h.LoadSceneFile(kSmallScene);
    Measure(state, rig);
}
BENCHMARK(BM_SmallSceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RaceSceneFrame(benchmark::State& state) {
    Rig rig;
    RegisterGameTypes();
    if (!rig.Open()) {
        state.SkipWithError("EGL cannot render here");
        return;
    }
    try {
        rig.h.LoadSceneFile("scenes/race.json");
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    for (Staircase* staircase : Engine::Object::FindObjectsOfType<Staircase>())
        staircase->AddStairs(20, false);
    rig.h.StepSeconds(1.0f);
    Measure(state, rig);
}
BENCHMARK(BM_RaceSceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
