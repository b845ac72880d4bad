// Easing curves and tween updates: the per-frame cost of every animated piece of the game.
#include "lib/interpolation/EasingUtility.h"
#include "lib/interpolation/Tween.h"

#include "engine/testing/alloc/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using Brindle::Interpolation::LoopMode;
using Brindle::Interpolation::Tween;
using Brindle::Utilities::Ease;
using Brindle::Utilities::EasingUtility;
using Engine::Vector3;

void ReportAllocations(benchmark::State& state, const Engine::AllocationCounter::Scope& allocations) {
    state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(allocations.Allocations()) /
                                                     static_cast<double>(state.iterations()));
}

void BM_Evaluate01(benchmark::State& state) {
    const auto ease = static_cast<Ease>(state.range(0));
    state.SetLabel(std::string(ReflectEnum(ease).NameOf(ease)));
    float t = 0.0f;
    Engine::AllocationCounter::Scope allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(EasingUtility::Evaluate01(ease, t));
        // Sweeps 0..1 so that every branch of the split curves is taken.
        t += 0.0009765625f;
        if (t > 1.0f) t = 0.0f;
    }
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_Evaluate01)->DenseRange(0, 31);

// A stair's pop-in as the game plays it: Update every frame, and Stop then Play once it has ended.
// One key, or three of mixed eases and loop modes, each with a delay; the value is applied through
// an OnUpdate handler. With Loop set, the sequence wraps instead (its clock put back now and then,
// as a tween does not loop for days).
void BM_TweenVector3Update(benchmark::State& state) {
    const auto keys = static_cast<int>(state.range(0));
    const bool loop = state.range(1) != 0;
    Tween<Vector3> tween = Tween<>::Vector3();
    const Ease eases[] = {Ease::EaseOutBack, Ease::EaseInOutQuad, Ease::EaseOutBounce};
    const LoopMode modes[] = {LoopMode::Repeat, LoopMode::PingPong, LoopMode::Rewind};
    for (int i = 0; i < keys; ++i) {
        tween[i].SetFrom(Vector3::zero()).SetTo(Vector3::one()).SetDuration(0.2f).SetDelay(0.05f);
        tween[i].SetLoops(2).SetEase(eases[i]).SetLoopMode(modes[i]);
    }
    Vector3 applied;
    tween.OnUpdate.Subscribe([&applied](Vector3 scale) { applied = scale; });
    tween.SetLoop(loop);
    tween.Play();

    Engine::AllocationCounter::Scope allocations;
    int frame = 0;
    for (auto _ : state) {
        tween.Update(1.0f / 60.0f);
        benchmark::DoNotOptimize(applied);
        if (!tween.IsPlaying()) {
            tween.Stop();
            tween.Play();
        }
        if (++frame == 36000) {
            frame = 0;
            tween.SetSecondsPassed(0.0f);
        }
    }
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_TweenVector3Update)
    ->ArgNames({"keys", "loop"})
    ->Args({1, 0})
    ->Args({3, 0})
    ->Args({1, 1})
    ->Args({3, 1});

} // namespace

BENCHMARK_MAIN();
