#pragma once

#include "lib/interpolation/Ease.h"
#include "lib/interpolation/LoopMode.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace Brindle::Interpolation::Legacy {

/// The options of one segment of a legacy chain. No write fails: values below their minimum are
/// raised to it (Delay 0, Loops 1).
class InterpolableData {
public:
    /// Maps a pass's elapsed fraction in [0, 1] to the fraction handed to the interpolation;
    /// when set it replaces Ease.
    using CurveFunction = std::function<float(float)>;

    /// Seconds before the first pass; at least 0 (NaN reads as 0).
    float Delay() const { return _delay; }
    /// Raised to 0 when below it.
    void SetDelay(float seconds) { _delay = seconds > 0.0f ? seconds : 0.0f; }

    /// How the odd-numbered passes run; Repeat by default.
    Interpolation::LoopMode LoopMode() const { return _loopMode; }
    /// Any value; one outside LoopMode behaves as Repeat.
    void SetLoopMode(Interpolation::LoopMode mode) { _loopMode = mode; }

    /// The ease of each pass when no Curve is set; Linear by default.
    Utilities::Ease Ease() const { return _ease; }
    /// Any value; one outside Ease throws std::out_of_range when a pass is sampled.
    void SetEase(Utilities::Ease ease) { _ease = ease; }

    /// Empty when the ease applies.
    const CurveFunction& Curve() const { return _curve; }
    /// Replaces the ease; an empty function returns to it.
    void SetCurve(CurveFunction curve) { _curve = std::move(curve); }

    /// Passes; at least 1.
    std::int32_t Loops() const { return _loops; }
    /// Raised to 1 when below it.
    void SetLoops(std::int32_t loops) { _loops = loops > 1 ? loops : 1; }

    /// Every option of `source`, through the setters' rules.
    void CopyFrom(const InterpolableData& source) {
        SetDelay(source._delay);
        SetLoopMode(source._loopMode);
        SetEase(source._ease);
        SetCurve(source._curve);
        SetLoops(source._loops);
    }

private:
    float _delay = 0.0f;
    Interpolation::LoopMode _loopMode = Interpolation::LoopMode::Repeat;
    Utilities::Ease _ease = Utilities::Ease::Linear;
    CurveFunction _curve;
    std::int32_t _loops = 1;
};

} // namespace Brindle::Interpolation::Legacy
