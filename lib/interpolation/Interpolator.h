#pragma once

#include "lib/interpolation/EasingUtility.h"
#include "lib/interpolation/LoopMode.h"
#include "lib/interpolation/Remainder.h"

#include <cstdint>
#include <functional>
#include <limits>

namespace Brindle::Interpolation {

/// One eased transition of a T from From to To: Delay seconds of waiting, then Loops passes of
/// Duration seconds each, the odd-numbered ones shaped by WrapMode. It has no clock: Interpolate
/// answers for any time since the start, in any order, and never changes the interpolator.
///
///    Interpolator<float> fade(&Engine::Mathf::LerpUnclamped);   // any T (T a, T b, float t)
///    fade.SetFrom(0.0f).SetTo(1.0f).SetDuration(0.3f).SetEase(Utilities::Ease::EaseOutBack);
///    float alpha = fade.Interpolate(0.15f);
///
/// Contracts:
/// - Single-precision arithmetic; Interpolate allocates nothing.
/// - From and To start as T{} (for Quaternion that is the identity, not the zero quaternion).
/// - No setter refuses a value: a negative Duration or Delay is kept as given; SetLoops keeps at
///   least 1 pass. A Duration of 0 or less counts every pass as done once the delay is over.
/// - Up to Delay (inclusive) the value is From. From TotalDuration on it is FinishedValue(), exactly:
///   the float rounding of secondsPassed - Delay never leaves the last pass a hair short (where an
///   elastic ease would answer 1.0005 instead of 1). A NaN time also counts as finished.
/// - The pass count and the time into the pass are taken from one exact division, so a time a hair
///   before a pass boundary belongs to the pass that ends there, also where the float quotient rounds
///   up onto the boundary (PingPong would otherwise show From for an instant where it shows To).
/// - The interpolation function is called only inside a pass, with an eased fraction that may leave
///   [0, 1]; it should extrapolate. A null function is noticed only there, as
///   std::bad_function_call. An Ease outside the enumeration throws std::out_of_range there as well;
///   a LoopMode outside it behaves as Repeat.
template <typename T>
class Interpolator {
public:
    /// A plain function rather than std::function: a single indirect call per sample and nothing to
    /// copy into each interpolator a tween creates. Stateful (capturing) callables are not taken.
    using LerpFunction = T (*)(T a, T b, float t);

    /// An interpolator of T{} to T{} over 0 s; lerpFunction interpolates T (T::LerpUnclamped as a
    /// rule) and may be null only if Interpolate is never asked inside a pass.
    explicit Interpolator(LerpFunction lerpFunction) : _lerp(lerpFunction) {}

    ///@{
    /// Settings, written through the fluent setters below.
    const T& From() const { return _from; }
    const T& To() const { return _to; }
    float Duration() const { return _duration; }
    float Delay() const { return _delay; }
    LoopMode WrapMode() const { return _wrapMode; }
    Utilities::Ease Ease() const { return _ease; }
    std::int32_t Loops() const { return _loops; }
    ///@}
    /// Duration * Loops + Delay.
    float TotalDuration() const { return _duration * static_cast<float>(_loops) + _delay; }

    /// The value up to the end of the delay. Each setter returns the interpolator, for chaining.
    Interpolator& SetFrom(const T& from) {
        _from = from;
        return *this;
    }
    /// The value the first pass ends on.
    Interpolator& SetTo(const T& to) {
        _to = to;
        return *this;
    }
    /// Seconds per pass, kept as given; 0 or less makes every pass done at once.
    Interpolator& SetDuration(float seconds) {
        _duration = seconds;
        _inverseDuration = 1.0f / seconds;
        return *this;
    }
    /// Seconds of From before the first pass, kept as given.
    Interpolator& SetDelay(float seconds) {
        _delay = seconds;
        return *this;
    }
    /// Number of passes; at least 1.
    Interpolator& SetLoops(std::int32_t count) {
        _loops = count > 1 ? count : 1;
        return *this;
    }
    /// The ease of every pass; Linear by default.
    Interpolator& SetEase(Utilities::Ease ease) {
        _ease = ease;
        return *this;
    }
    /// How the odd-numbered passes run: Repeat (From to To again), Rewind or PingPong.
    Interpolator& SetLoopMode(LoopMode mode) {
        _wrapMode = mode;
        return *this;
    }

    /// The value secondsPassed seconds after the start. Always inlined: a tween's update is little
    /// more than this call, and inlined the lerp below can be too (a tween of 1,000 updates about
    /// 10% faster).
    [[gnu::always_inline]] T Interpolate(float secondsPassed) const {
        if (secondsPassed <= _delay) return _from;
        // Also where Duration is 0 or less, and where secondsPassed - Delay rounds a hair short.
        if (secondsPassed >= TotalDuration()) return FinishedValue();
        std::int32_t completed = 0;
        float intoPass = secondsPassed - _delay;
        if (_loops == 1) {
            // One pass: the exact split reduces to this comparison (NaN fails it too).
            if (!(intoPass < _duration)) return FinishedValue();
        } else {
            intoPass = Detail::SplitLaps(intoPass, _duration, _inverseDuration, completed);
            if (completed >= _loops) return FinishedValue();
        }

        if (_lerp == nullptr) throw std::bad_function_call();
        float p = intoPass * _inverseDuration;
        p = p < 0.0f ? 0.0f : (p > 1.0f ? 1.0f : p);
        if ((completed & 1) == 0 || !Reverses(_wrapMode)) return Lerp(_from, _to, FilterPercentage(p));
        if (_wrapMode == LoopMode::Rewind) return Lerp(_from, _to, FilterPercentage(1.0f - p));
        return Lerp(_to, _from, FilterPercentage(p));
    }

    /// The value the last pass ends on: To, or From after an even number of Rewind or PingPong passes.
    const T& FinishedValue() const { return (_loops & 1) != 0 || !Reverses(_wrapMode) ? _to : _from; }

private:
    /// The Tween factories' function, T::LerpUnclamped, is called directly where it is the one
    /// set, so that it inlines: a tween's update is mostly calls, and this is the one that can go.
    T Lerp(const T& a, const T& b, float t) const {
        if constexpr (requires { static_cast<LerpFunction>(&T::LerpUnclamped); }) {
            if (_lerp == static_cast<LerpFunction>(&T::LerpUnclamped)) return T::LerpUnclamped(a, b, t);
        }
        return _lerp(a, b, t);
    }

    static bool Reverses(LoopMode mode) { return mode == LoopMode::Rewind || mode == LoopMode::PingPong; }

    float FilterPercentage(float percentage) const {
        return Utilities::EasingUtility::Evaluate01(_ease, percentage);
    }

    T _from{};
    T _to{};
    float _duration = 0.0f;
    float _inverseDuration = std::numeric_limits<float>::infinity();
    float _delay = 0.0f;
    LoopMode _wrapMode = LoopMode::Repeat;
    Utilities::Ease _ease = Utilities::Ease::Linear;
    std::int32_t _loops = 1;
    LerpFunction _lerp;
};

} // namespace Brindle::Interpolation
