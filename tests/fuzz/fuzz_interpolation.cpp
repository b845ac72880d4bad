// Any floats, NaN and infinities included, through the easing curves, interpolators, tweens, the
// legacy chains and the Catmull-Rom sampler. Nothing may crash or read out of bounds, and the
// contracts that hold for every value are checked: the value up to Delay is From, from the total
// duration on (and at a NaN time) it is the finished value, an Ease outside the enumeration throws
// std::out_of_range and nothing else does, and the sampler returns the promised number of points.
//
// Input: records of 20 bytes, an operation byte, three argument bytes and four floats (x, y, z, w);
// a shorter tail is ignored. The floats of every record, three by three, are also the control
// points of one Catmull-Rom curve at the end, with the first byte choosing its resolution.
#include "engine/core/Color32.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "lib/interpolation/CurveUtility.h"
#include "lib/interpolation/EasingUtility.h"
#include "lib/interpolation/Interpolator.h"
#include "lib/interpolation/LegacyInterpolator.h"
#include "lib/interpolation/Tween.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

using Brindle::Interpolation::Interpolator;
using Brindle::Interpolation::LoopMode;
using Brindle::Interpolation::Tween;
using Brindle::Utilities::Ease;
using Brindle::Utilities::EasingUtility;

[[noreturn]] void Fail(const char* what, float t) {
    std::fprintf(stderr, "fuzz_interpolation: %s (time %a)\n", what, static_cast<double>(t));
    std::abort();
}

struct Record {
    std::uint8_t op, b1, b2, b3;
    float x, y, z, w;
};

// The very same float (a copy of it), any NaN matching any NaN.
bool Same(float a, float b) {
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

// An Ease read from a byte; 32 and 33 lie outside the enumeration on purpose.
Ease EaseOf(std::uint8_t b, std::uint8_t range) {
    return static_cast<Ease>(b % range);
}

void CheckEase(const Record& r) {
    const auto index = static_cast<std::uint32_t>(r.b1 % 34);
    EasingUtility::Function f = nullptr;
    try {
        f = EasingUtility::Get(static_cast<Ease>(index));
    } catch (const std::out_of_range&) {
        if (index < EasingUtility::FUNCTION_COUNT) Fail("a named ease was refused", 0.0f);
        return;
    }
    if (index >= EasingUtility::FUNCTION_COUNT) Fail("an ease outside the enumeration was accepted", 0.0f);
    const float a = f(r.x, r.y, r.z);
    const float b = f(r.x, r.y, r.w);
    (void)a;
    (void)b;
    // Inside [0, 1] and between moderate ends every curve stays finite (the Circ arcs included).
    if (std::fabs(r.x) <= 1e6f && std::fabs(r.y) <= 1e6f && r.z >= 0.0f && r.z <= 1.0f &&
        !std::isfinite(f(r.x, r.y, r.z)))
        Fail("a curve left the finite numbers inside [0, 1]", r.z);
}

template <typename T>
void Configure(Interpolator<T>& interp, const T& from, const T& to, const Record& r) {
    interp.SetFrom(from)
        .SetTo(to)
        .SetDuration(r.z)
        .SetDelay(r.w)
        .SetLoops(static_cast<std::int16_t>(r.b1 | r.b2 << 8))
        .SetEase(EaseOf(r.b3, 32))
        .SetLoopMode(static_cast<LoopMode>((r.b3 >> 5) % 4));
}

void CheckFloatInterpolator(const Interpolator<float>& interp, float t) {
    const float value = interp.Interpolate(t);
    if (t <= interp.Delay()) {
        if (!Same(value, interp.From())) Fail("before the delay ends the value is not From", t);
    } else if (t >= interp.TotalDuration() || std::isnan(t)) {
        if (!Same(value, interp.FinishedValue())) Fail("after the end the value is not the finished one", t);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Engine::LogCapture* log = new Engine::LogCapture();
    log->Clear();

    std::vector<Record> records(size / sizeof(Record));
    if (!records.empty()) std::memcpy(records.data(), data, records.size() * sizeof(Record));

    Interpolator<float> scalar(&Engine::Mathf::LerpUnclamped);
    Interpolator<Engine::Color32> color(&Engine::Color32::LerpUnclamped);
    Interpolator<Engine::Quaternion> rotation(&Engine::Quaternion::LerpUnclamped);
    Tween<Engine::Vector3> tween = Tween<>::Vector3();
    auto head = Brindle::Interpolation::Legacy::Interpolator::Float();
    std::vector<Brindle::Interpolation::Legacy::Interpolable<float>*> segments;
    std::vector<Engine::Vector3> points;

    for (const Record& r : records) {
        points.emplace_back(r.x, r.y, r.z);
        points.emplace_back(r.w, r.x, r.y);
        switch (r.op % 6) {
        case 0:
            CheckEase(r);
            break;
        case 1:
            Configure(scalar, r.x, r.y, r);
            Configure(color, Engine::Color32(r.b1, r.b2, r.b3, r.op), Engine::Color32(r.b3, r.b1, r.op, r.b2),
                      r);
            Configure(rotation, Engine::Quaternion(r.x, r.y, r.z, r.w),
                      Engine::Quaternion(r.w, r.z, r.y, r.x), r);
            break;
        case 2:
            for (float t :
                 {r.x, r.y, r.z, r.w, scalar.Delay(), scalar.TotalDuration(), NAN, INFINITY, -INFINITY}) {
                CheckFloatInterpolator(scalar, t);
                color.Interpolate(t);
                rotation.Interpolate(t);
            }
            break;
        case 3: {
            auto& interp = tween[static_cast<std::int8_t>(r.b1)];
            interp.SetFrom(Engine::Vector3(r.x, r.x, r.y))
                .SetTo(Engine::Vector3(r.y, r.z, r.z))
                .SetDuration(r.z)
                .SetDelay(r.w)
                .SetLoops(static_cast<std::int8_t>(r.b2))
                .SetEase(EaseOf(r.b3, 32))
                .SetLoopMode(static_cast<LoopMode>((r.b3 >> 5) % 4));
            tween.SetLoop((r.op & 0x80) != 0);
            break;
        }
        case 4:
            tween.Play();
            tween.Update(r.x);
            tween.Evaluate(r.y);
            tween.SetSecondsPassed(r.z);
            tween.Update(r.w);
            if (r.b1 & 1) tween.Stop();
            if (tween.SecondsPassed() < 0.0f || std::isnan(tween.SecondsPassed()))
                Fail("the tween clock went below 0", tween.SecondsPassed());
            break;
        case 5: {
            // Through the head or a segment: the one after it is made, or reset in place.
            const std::size_t after = segments.empty() || (r.b1 & 1) ? 0 : r.b2 % segments.size() + 1;
            auto& from = after == 0 ? head : *segments[after - 1];
            auto& segment = from.Interpolate(r.x, r.y, r.z)
                                .WithDelay(r.w)
                                .WithEase(EaseOf(r.b3, 32))
                                .WithLoops(static_cast<std::int8_t>(r.b2), static_cast<LoopMode>(r.op >> 6));
            if (after == segments.size()) segments.push_back(&segment);
            if (segments[after] != &segment) Fail("a chain segment moved", 0.0f);
            const auto* at = segments[r.b1 % segments.size()];
            at->At(r.x, false);
            at->At(r.y, true);
            break;
        }
        }
    }

    std::vector<Engine::Vector3> curve;
    const int resolution = size > 0 ? static_cast<int>(data[0] % 70) - 4 : 0;
    Brindle::Utilites::CurveUtility::GetCatmullRom(points, resolution, curve);
    const std::size_t samples = static_cast<std::size_t>(resolution > 2 ? resolution : 2);
    if (points.size() >= 2 && curve.size() != samples * (points.size() - 1))
        Fail("the curve has the wrong number of samples", static_cast<float>(curve.size()));
    if (points.size() < 2 && !curve.empty()) Fail("too few control points still gave a curve", 0.0f);
    return 0;
}
