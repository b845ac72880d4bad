#pragma once

#include "engine/core/Inline.h"
#include <cmath>
#include <cstdint>
#include <limits>

namespace Engine {

// Scalar helpers with the behaviour game code expects from the mainstream engines: angles in
// degrees, Lerp clamped, Round to even, Sign(0) == 1.
class Mathf {
public:
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest positive float, as the mainstream engines define it; Approximately uses it as
    // the floor of its tolerance near zero.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    // NaN values fall through unchanged; callers that may feed NaN check for it themselves.
    ENGINE_INLINE static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    ENGINE_INLINE static constexpr int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    ENGINE_INLINE static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    ENGINE_INLINE static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    ENGINE_INLINE static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // 0 when a == b, so a degenerate range never divides by zero.
    ENGINE_INLINE static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    // Interpolates along the shorter way round the circle; the result is not wrapped to 0..360.
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

    static float MoveTowards(float current, float target, float maxDelta) {
        if (Abs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float delta = DeltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta) return target;
        return MoveTowards(current, current + delta, maxDelta);
    }
    // Shortest signed difference from current to target in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }

    // Critically damped spring towards target. maxSpeed caps the speed (pass Infinity for none).
    // A non-positive deltaTime leaves current and currentVelocity untouched.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    // The same over the current frame's Time::deltaTime().
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed = Infinity);

    ENGINE_INLINE static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }

    // Relative tolerance of 1e-6, never tighter than 8 * Epsilon.
    static bool Approximately(float a, float b) {
        return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
    }

    ENGINE_INLINE static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
    // Wraps t into [0, length), also for negative t.
    static float Repeat(float t, float length) { return Clamp(t - Floor(t / length) * length, 0.0f, length); }
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - Abs(t - length);
    }

    ENGINE_INLINE static constexpr float Abs(float f) { return f < 0.0f ? -f : f; }
    ENGINE_INLINE static constexpr int Abs(int value) { return value < 0 ? -value : value; }
    ENGINE_INLINE static constexpr float Min(float a, float b) { return a < b ? a : b; }
    ENGINE_INLINE static constexpr int Min(int a, int b) { return a < b ? a : b; }
    ENGINE_INLINE static constexpr float Max(float a, float b) { return a > b ? a : b; }
    ENGINE_INLINE static constexpr int Max(int a, int b) { return a > b ? a : b; }

    static float Sqrt(float f) { return std::sqrt(f); }
    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    static float Tan(float radians) { return std::tan(radians); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float power) { return std::exp(power); }
    static float Log(float f) { return std::log(f); }
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Log10(float f) { return std::log10(f); }
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    // Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), independent of the
    // floating-point rounding mode.
    static float Round(float f);
    static int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
    static int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
    static int RoundToInt(float f) { return static_cast<int>(Round(f)); }

    // Zero and negative values are not powers of two.
    ENGINE_INLINE static constexpr bool IsPowerOfTwo(int value) {
        return value > 0 && (value & (value - 1)) == 0;
    }
    // The smallest power of two >= value; 0 for value <= 0 and for values above 2^30, which have
    // no answer in an int.
    static int NextPowerOfTwo(int value);

    // Improved gradient noise over the plane, remapped from -1..1 to about 0..1 (it may stray a
    // little outside). 0.5 at every integer lattice point; repeats every 256 units.
    static float PerlinNoise(float x, float y);

    Mathf() = delete;
};

} // namespace Engine
