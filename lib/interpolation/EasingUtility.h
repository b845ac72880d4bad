#pragma once

#include "lib/interpolation/Ease.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Brindle::Utilities {

/// The easing curves: each maps value (a normalised time) to a progress from start to end.
///
///    float y = EasingUtility::Evaluate01(Ease::EaseOutBack, 0.5f);      // ~1.0877
///    EasingUtility::Function f = EasingUtility::Get(Ease::EaseInQuad);   // f(start, end, value)
///
/// Contracts:
/// - Single-precision arithmetic throughout; the functions are pure and allocation-free.
/// - Only Linear and Spring clamp value into [0, 1]. Every other curve extrapolates outside it, so
///   Back, Elastic and Spring leave [0, 1] even inside it and EaseInQuad(0, 1, 2) == 4.
/// - The Circ curves are arcs of a circle and cannot extrapolate: they return NaN outside the arc
///   (EaseInCirc outside [-1, 1], EaseOutCirc outside [0, 2], EaseInOutCirc outside [-0.5, 1.5]).
///   Interpolators clamp their fraction, so they never get there.
/// - The Expo curves miss their ends by a power of two: EaseInExpo(0, 1, 0) == 2^-10,
///   EaseOutExpo(0, 1, 1) == 1 - 2^-10; EaseInOutExpo misses both by 2^-11.
/// - Get and Evaluate01 throw std::out_of_range for an Ease outside 0..31; nothing is read out of
///   bounds.
class EasingUtility {
public:
    using Function = float (*)(float start, float end, float value);
    static constexpr std::size_t FUNCTION_COUNT = 32;

    /// The function of that name, from a table built once at load.
    static Function Get(Ease ease) {
        const auto index = static_cast<std::uint32_t>(ease);
        if (index >= FUNCTION_COUNT) ThrowOutOfRange();
        return m_functions[index];
    }
    /// The curve from 0 to 1 at t.
    static float Evaluate01(Ease ease, float t) { return Get(ease)(0.0f, 1.0f, t); }

    ///@{
    /// The curves, named and ordered as Ease.
    static float Linear(float start, float end, float value);
    static float Spring(float start, float end, float value);
    static float EaseInQuad(float start, float end, float value);
    static float EaseOutQuad(float start, float end, float value);
    static float EaseInOutQuad(float start, float end, float value);
    static float EaseInCubic(float start, float end, float value);
    static float EaseOutCubic(float start, float end, float value);
    static float EaseInOutCubic(float start, float end, float value);
    static float EaseInQuart(float start, float end, float value);
    static float EaseOutQuart(float start, float end, float value);
    static float EaseInOutQuart(float start, float end, float value);
    static float EaseInQuint(float start, float end, float value);
    static float EaseOutQuint(float start, float end, float value);
    static float EaseInOutQuint(float start, float end, float value);
    static float EaseInSine(float start, float end, float value);
    static float EaseOutSine(float start, float end, float value);
    static float EaseInOutSine(float start, float end, float value);
    static float EaseInExpo(float start, float end, float value);
    static float EaseOutExpo(float start, float end, float value);
    static float EaseInOutExpo(float start, float end, float value);
    static float EaseInCirc(float start, float end, float value);
    static float EaseOutCirc(float start, float end, float value);
    static float EaseInOutCirc(float start, float end, float value);
    static float EaseInBounce(float start, float end, float value);
    static float EaseOutBounce(float start, float end, float value);
    static float EaseInOutBounce(float start, float end, float value);
    static float EaseInBack(float start, float end, float value);
    static float EaseOutBack(float start, float end, float value);
    static float EaseInOutBack(float start, float end, float value);
    ///@}
    ///@{
    /// At exactly 0 and 1 the elastic curves return their ends; the formula alone would miss them.
    static float EaseInElastic(float start, float end, float value);
    static float EaseOutElastic(float start, float end, float value);
    static float EaseInOutElastic(float start, float end, float value);
    ///@}

    EasingUtility() = delete;

private:
    [[noreturn]] static void ThrowOutOfRange();

    static const std::array<Function, FUNCTION_COUNT> m_functions;
};

} // namespace Brindle::Utilities
