// Tween<Vector3>::Update over 1,000 live tweens, held against the tween library of the field
// (tweeny) doing the same: each tween runs from the origin to its own target over its own
// length, is stepped by one frame at a time, hands its value on, and starts again once done.
#include "GoalsRows.h"
#include "GoalsTable.h"

#include "engine/core/Vector3.h"
#include "engine/testing/alloc/AllocationCounter.h"
#include "lib/interpolation/Tween.h"

// tweeny uses fixed-width integers without including their header.
#include <cstdint>
#include <tweeny/tweeny.h>

#include <cstddef>
#include <string>
#include <vector>

namespace Goals {
namespace {

using Brindle::Interpolation::Tween;
using Brindle::Utilities::Ease;
using Engine::Vector3;

constexpr int kTweens = 1000;
constexpr int kFrames = 600;
// tweeny counts time in whole units: 1/600 s, so that a 1/60 s frame is exactly 10 of them.
constexpr int kUnitsPerSecond = 600;
constexpr int kUnitsPerFrame = 10;

// The eases both sides have, side by side (tweeny has no Spring).
struct EasePair {
    Ease ours;
    void (*via)(tweeny::tween<float, float, float>&);
};

template <typename E>
void Via(tweeny::tween<float, float, float>& t) {
    t.via(E{}, E{}, E{});
}

const EasePair kEases[] = {
    {Ease::Linear, &Via<tweeny::easing::linearEasing>},
    {Ease::EaseInQuad, &Via<tweeny::easing::quadraticInEasing>},
    {Ease::EaseOutQuad, &Via<tweeny::easing::quadraticOutEasing>},
    {Ease::EaseInOutQuad, &Via<tweeny::easing::quadraticInOutEasing>},
    {Ease::EaseInCubic, &Via<tweeny::easing::cubicInEasing>},
    {Ease::EaseOutCubic, &Via<tweeny::easing::cubicOutEasing>},
    {Ease::EaseInOutCubic, &Via<tweeny::easing::cubicInOutEasing>},
    {Ease::EaseInQuart, &Via<tweeny::easing::quarticInEasing>},
    {Ease::EaseOutQuart, &Via<tweeny::easing::quarticOutEasing>},
    {Ease::EaseInOutQuart, &Via<tweeny::easing::quarticInOutEasing>},
    {Ease::EaseInQuint, &Via<tweeny::easing::quinticInEasing>},
    {Ease::EaseOutQuint, &Via<tweeny::easing::quinticOutEasing>},
    {Ease::EaseInOutQuint, &Via<tweeny::easing::quinticInOutEasing>},
    {Ease::EaseInSine, &Via<tweeny::easing::sinusoidalInEasing>},
    {Ease::EaseOutSine, &Via<tweeny::easing::sinusoidalOutEasing>},
    {Ease::EaseInOutSine, &Via<tweeny::easing::sinusoidalInOutEasing>},
    {Ease::EaseInExpo, &Via<tweeny::easing::exponentialInEasing>},
    {Ease::EaseOutExpo, &Via<tweeny::easing::exponentialOutEasing>},
    {Ease::EaseInOutExpo, &Via<tweeny::easing::exponentialInOutEasing>},
    {Ease::EaseInCirc, &Via<tweeny::easing::circularInEasing>},
    {Ease::EaseOutCirc, &Via<tweeny::easing::circularOutEasing>},
    {Ease::EaseInOutCirc, &Via<tweeny::easing::circularInOutEasing>},
    {Ease::EaseInBounce, &Via<tweeny::easing::bounceInEasing>},
    {Ease::EaseOutBounce, &Via<tweeny::easing::bounceOutEasing>},
    {Ease::EaseInOutBounce, &Via<tweeny::easing::bounceInOutEasing>},
    {Ease::EaseInBack, &Via<tweeny::easing::backInEasing>},
    {Ease::EaseOutBack, &Via<tweeny::easing::backOutEasing>},
    {Ease::EaseInOutBack, &Via<tweeny::easing::backInOutEasing>},
    {Ease::EaseInElastic, &Via<tweeny::easing::elasticInEasing>},
    {Ease::EaseOutElastic, &Via<tweeny::easing::elasticOutEasing>},
    {Ease::EaseInOutElastic, &Via<tweeny::easing::elasticInOutEasing>},
};
constexpr int kEaseCount = static_cast<int>(sizeof(kEases) / sizeof(kEases[0]));
constexpr int kOneEase = 26; // EaseOutBack, the stairs' pop

// Tween i: 12 to 41 frames long, towards its own target, started at its own frame.
int LengthFrames(int i) {
    return 12 + (i * 7) % 30;
}
Vector3 Target(int i) {
    return Vector3(1.0f + static_cast<float>(i % 5), 2.0f, static_cast<float>(i % 3) - 1.0f);
}

void TweenUpdate(bool mixed, int repetitions) {
    std::vector<Vector3> oursOut(kTweens), peerOut(kTweens);
    std::vector<Tween<Vector3>> ours;
    std::vector<tweeny::tween<float, float, float>> peer;
    ours.reserve(kTweens);
    peer.reserve(kTweens);
    // Each side made in a loop of its own, so that neither's pieces lie between the other's.
    // Tween i starts at frame i % its length on both sides.
    for (int i = 0; i < kTweens; ++i) {
        const int frames = LengthFrames(i);
        ours.push_back(Tween<>::Vector3());
        Tween<Vector3>& t = ours.back();
        t[0].SetFrom(Vector3::zero())
            .SetTo(Target(i))
            .SetDuration(static_cast<float>(frames) / 60.0f)
            .SetEase(kEases[mixed ? i % kEaseCount : kOneEase].ours);
        Vector3* out = &oursOut[static_cast<std::size_t>(i)];
        t.OnUpdate.Subscribe([out](Vector3 v) { *out = v; });
        t.Play();
        t.SetSecondsPassed(static_cast<float>(i % frames) / 60.0f);
    }
    for (int i = 0; i < kTweens; ++i) {
        const int frames = LengthFrames(i);
        const Vector3 to = Target(i);
        peer.push_back(tweeny::from(0.0f, 0.0f, 0.0f).to(to.x, to.y, to.z));
        tweeny::tween<float, float, float>& p = peer.back();
        p.during(frames * kUnitsPerFrame);
        kEases[mixed ? i % kEaseCount : kOneEase].via(p);
        p.seek(static_cast<std::int32_t>(i % frames * kUnitsPerFrame));
    }
    static_assert(kUnitsPerSecond / 60 == kUnitsPerFrame);

    std::vector<double> oursTimes, peerTimes;
    std::uint64_t allocations = 0;
    const float dt = 1.0f / 60.0f;
    for (int r = 0; r < repetitions; ++r) {
        double t0 = 0.0;
        {
            Engine::AllocationCounter::Scope scope;
            t0 = ThreadSeconds();
            for (int f = 0; f < kFrames; ++f) {
                for (Tween<Vector3>& t : ours) {
                    t.Update(dt);
                    if (!t.IsPlaying()) {
                        t.Stop();
                        t.Play();
                    }
                }
            }
            const double t1 = ThreadSeconds();
            allocations += scope.Allocations();
            oursTimes.push_back(t1 - t0);
        }
        asm volatile("" : : "r"(oursOut.data()) : "memory");
        t0 = ThreadSeconds();
        for (int f = 0; f < kFrames; ++f) {
            for (std::size_t i = 0; i < peer.size(); ++i) {
                tweeny::tween<float, float, float>& p = peer[i];
                const auto& v = p.step(static_cast<std::int32_t>(kUnitsPerFrame));
                peerOut[i] = Vector3(std::get<0>(v), std::get<1>(v), std::get<2>(v));
                if (p.progress() >= 1.0f) p.seek(static_cast<std::int32_t>(0));
            }
        }
        peerTimes.push_back(ThreadSeconds() - t0);
        asm volatile("" : : "r"(peerOut.data()) : "memory");
    }
    const double perUpdate = 1e9 / (static_cast<double>(kFrames) * kTweens);
    const double o = Median(oursTimes) * perUpdate, p = Median(peerTimes) * perUpdate;
    const std::string label = mixed ? "all 31 eases mixed" : "one ease (EaseOutBack)";
    Add({"Tween<Vector3>::Update, 1,000 tweens, " + label, "tweeny", o, p, "ns", "<= 0.4x", o <= 0.4 * p});
    Add({"Tween<Vector3>::Update allocations, " + label, "limit", static_cast<double>(allocations), 0.0, "",
         "0", allocations == 0});
}

} // namespace

void TweenRows(int repetitions) {
    TweenUpdate(false, repetitions);
    TweenUpdate(true, repetitions);
}

} // namespace Goals
