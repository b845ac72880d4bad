/*
 * Computes the easing curves as closed formulas of start, end and a time value. Except for Sine,
 * the in-out curves join two halves at the midpoint: time is doubled, and Pick chooses the half
 * that applies without a branch. The table at the end lists the functions in the order of Ease,
 * because EasingUtility::Get indexes it with the enum value; swapping two entries would swap two
 * curves for callers that select them by Ease.
 */
#include "lib/interpolation/EasingUtility.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace Brindle::Utilities {

namespace {

// Single-precision constants, written out so that every platform rounds them the same way.
constexpr float PI = 3.1415927f;
constexpr float HALF_PI = 1.5707964f;
constexpr float TWO_PI = 6.2831855f;

// With this strength EaseInBack dips about 10% of the range below start, near value 0.42.
constexpr float BACK_S = 1.70158f;
constexpr float BACK_S1 = 2.70158f;        // BACK_S + 1
// An in-out half covers only half the range, so it takes this larger strength to keep the dip at
// about 10% of the whole.
constexpr float BACK_INOUT_S = 2.5949094f; // BACK_S * 1.525
constexpr float BACK_INOUT_S1 = 3.5949094f;

constexpr float ELASTIC_PERIOD = 0.3f;
constexpr float ELASTIC_PHASE = 0.075f; // a quarter period

// This is 2.75 squared, so the first arc of Bounce reaches 1 at v = 1 / 2.75.
constexpr float BOUNCE_K = 7.5625f;

// a where pick holds, else b, without a branch: pick changes from one call to the next (which half
// of an in-out curve a tween is on), so a branch on it would be mispredicted about as often as not.
// Bitwise, so the value picked is exactly the one computed.
float Pick(bool pick, float a, float b) {
    std::uint32_t ia, ib;
    std::memcpy(&ia, &a, sizeof ia);
    std::memcpy(&ib, &b, sizeof ib);
    // true gives 0 - 1, all 32 bits set, and false gives 0, so exactly one of the two operands
    // survives the masks.
    const std::uint32_t mask = 0u - static_cast<std::uint32_t>(pick);
    const std::uint32_t picked = (ia & mask) | (ib & ~mask);
    float result;
    std::memcpy(&result, &picked, sizeof result);
    return result;
}

// NaN fails both comparisons and comes back as NaN.
float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

float Cube(float v) {
    return v * v * v;
}

// At w = 0 the phase puts the sine at -90 degrees, so the wave is -1; the elastic formulas rely on
// this to meet start, end or the midpoint there.
float ElasticWave(float w) {
    return std::sin((w - ELASTIC_PHASE) * TWO_PI / ELASTIC_PERIOD);
}

// The bounce shape on 0..1, from 0 to 1: four arcs of one parabola. The arc's constants are picked
// rather than branched to, since which arc a tween is on changes from frame to frame and from one
// tween to the next; the first arc's offset and lift of 0 leave its value as it was.
float Bounce(float v) {
    // Compared in double: the curve has always been tuned against this threshold.
    const bool first = v < 0.36363637f, second = v < 0.72727275f;
    const bool third = static_cast<double>(v) < 2.5 / 2.75;
    // The flags overlap: a v in the first arc is also below the later thresholds, so the outermost
    // Pick has to test first. At v = 0.5 the second arc applies, and 7.5625 * (0.5 - 0.54545456)^2
    // + 0.75 is about 0.7656.
    const float offset = Pick(first, 0.0f, Pick(second, 0.54545456f, Pick(third, 0.8181818f, 0.95454544f)));
    const float lift = Pick(first, 0.0f, Pick(second, 0.75f, Pick(third, 0.9375f, 0.984375f)));
    const float w = v - offset;
    return BOUNCE_K * w * w + lift;
}

} // namespace

// Called by Get, whose cast to unsigned turns a negative Ease into a large index, so one
// comparison covers both ends.
void EasingUtility::ThrowOutOfRange() {
    throw std::out_of_range("Index was outside the bounds of the array.");
}

float EasingUtility::Linear(float start, float end, float value) {
    return start + (end - start) * Clamp01(value);
}

float EasingUtility::Spring(float start, float end, float value) {
    // The clamp keeps 1 - c from going negative, where pow with the exponent 2.2 would return NaN.
    const float c = Clamp01(value);
    // The ends come out at 0 and 1, yet the curve overshoots in between: at c = 0.5 shaped is
    // about 1.05.
    const float shaped = (c + std::sin(c * PI * (0.2f + 2.5f * Cube(c))) * std::pow(1.0f - c, 2.2f)) *
                         (1.0f + 1.2f * (1.0f - c));
    return start + (end - start) * shaped;
}

float EasingUtility::EaseInQuad(float start, float end, float value) {
    return start + (end - start) * value * value;
}

float EasingUtility::EaseOutQuad(float start, float end, float value) {
    // Peaks at value 1 and turns back beyond it: a value of 2 gives start again.
    return start - (end - start) * value * (value - 2.0f);
}

float EasingUtility::EaseInOutQuad(float start, float end, float value) {
    const float half = (end - start) * 0.5f;
    const float u = value * 2.0f;
    // From 0 to 1, value 0.25 gives 0.125 by this formula and 0.75 gives 0.875 by the next; at u =
    // 1 both give 0.5.
    const float in = start + half * u * u;
    const float out = start - half * ((u - 1.0f) * (u - 3.0f) - 1.0f);
    return Pick(u < 1.0f, in, out);
}

float EasingUtility::EaseInCubic(float start, float end, float value) {
    return start + (end - start) * Cube(value);
}

float EasingUtility::EaseOutCubic(float start, float end, float value) {
    // value - 1 is negative before the end and its cube keeps the sign, so adding 1 climbs from 0
    // to 1; 0.5 gives 0.875.
    return start + (end - start) * (Cube(value - 1.0f) + 1.0f);
}

float EasingUtility::EaseInOutCubic(float start, float end, float value) {
    const float half = (end - start) * 0.5f;
    const float u = value * 2.0f;
    const float in = start + half * Cube(u);
    const float out = start + half * (Cube(u - 2.0f) + 2.0f);
    return Pick(u < 1.0f, in, out);
}

float EasingUtility::EaseInQuart(float start, float end, float value) {
    const float v2 = value * value;
    return start + (end - start) * v2 * v2;
}

float EasingUtility::EaseOutQuart(float start, float end, float value) {
    const float w = value - 1.0f;
    // The fourth power loses the sign of w, so the term is subtracted here where the cubic and
    // quint versions add it.
    return start - (end - start) * (w * w * w * w - 1.0f);
}

float EasingUtility::EaseInOutQuart(float start, float end, float value) {
    const float half = (end - start) * 0.5f;
    const float u = value * 2.0f;
    const float w = u - 2.0f;
    const float in = start + half * u * u * u * u;
    const float out = start - half * (w * w * w * w - 2.0f);
    return Pick(u < 1.0f, in, out);
}

float EasingUtility::EaseInQuint(float start, float end, float value) {
    return start + (end - start) * value * value * value * value * value;
}

float EasingUtility::EaseOutQuint(float start, float end, float value) {
    const float w = value - 1.0f;
    return start + (end - start) * (w * w * w * w * w + 1.0f);
}

float EasingUtility::EaseInOutQuint(float start, float end, float value) {
    const float half = (end - start) * 0.5f;
    const float u = value * 2.0f;
    const float w = u - 2.0f;
    const float in = start + half * u * u * u * u * u;
    const float out = start + half * (w * w * w * w * w + 2.0f);
    return Pick(u < 1.0f, in, out);
}

float EasingUtility::EaseInSine(float start, float end, float value) {
    const float d = end - start;
    return start + d - d * std::cos(value * HALF_PI);
}

float EasingUtility::EaseOutSine(float start, float end, float value) {
    return start + (end - start) * std::sin(value * HALF_PI);
}

float EasingUtility::EaseInOutSine(float start, float end, float value) {
    return start - (end - start) * 0.5f * (std::cos(PI * value) - 1.0f);
}

float EasingUtility::EaseInExpo(float start, float end, float value) {
    return start + (end - start) * std::exp2(10.0f * (value - 1.0f));
}

float EasingUtility::EaseOutExpo(float start, float end, float value) {
    return start + (end - start) * (1.0f - std::exp2(-10.0f * value));
}

float EasingUtility::EaseInOutExpo(float start, float end, float value) {
    const float half = (end - start) * 0.5f;
    const float u = value * 2.0f;
    const bool first = u < 1.0f;
    // The sign is picked so that the exponent is at most 0 in either half: e grows to 1 at the
    // middle and shrinks after it, from a single exp2 call. Values 0.25 and 0.75 both give 2^-5.
    const float e = std::exp2(Pick(first, 10.0f * (u - 1.0f), -10.0f * (u - 1.0f)));
    return Pick(first, start + half * e, start + half * (2.0f - e));
}

float EasingUtility::EaseInCirc(float start, float end, float value) {
    return start - (end - start) * (std::sqrt(1.0f - value * value) - 1.0f);
}

float EasingUtility::EaseOutCirc(float start, float end, float value) {
    const float w = value - 1.0f;
    return start + (end - start) * std::sqrt(1.0f - w * w);
}

float EasingUtility::EaseInOutCirc(float start, float end, float value) {
    const float half = (end - start) * 0.5f;
    const float u = value * 2.0f;
    const float w = u - 2.0f;
    const bool first = u < 1.0f;
    // Picking under the root takes one sqrt and keeps it off the other half's expression, which
    // can be negative: at value 0.3, 1 - u * u is 0.64 while 1 - w * w is -0.96.
    const float root = std::sqrt(Pick(first, 1.0f - u * u, 1.0f - w * w));
    return Pick(first, start - half * (root - 1.0f), start + half * (root + 1.0f));
}

float EasingUtility::EaseInBounce(float start, float end, float value) {
    const float d = end - start;
    // The ease-out run backwards in time and flipped: from 0 to 1, value 0.5 gives 1 - 0.765625,
    // or 0.234375.
    return start + d - EaseOutBounce(0.0f, d, 1.0f - value);
}

float EasingUtility::EaseOutBounce(float start, float end, float value) {
    return start + (end - start) * Bounce(value);
}

float EasingUtility::EaseInOutBounce(float start, float end, float value) {
    const float d = end - start;
    // EaseInBounce and EaseOutBounce written out, so that one bounce serves both halves.
    const bool first = value < 0.5f;
    const float bounced = 0.0f + d * Bounce(Pick(first, 1.0f - value * 2.0f, value * 2.0f - 1.0f));
    return Pick(first, start + 0.5f * (0.0f + d - bounced), start + 0.5f * d + 0.5f * bounced);
}

float EasingUtility::EaseInBack(float start, float end, float value) {
    // BACK_S1 - BACK_S is 1, so the bracket is 1 at value 1 and the curve lands on end.
    return start + (end - start) * value * value * (BACK_S1 * value - BACK_S);
}

float EasingUtility::EaseOutBack(float start, float end, float value) {
    const float w = value - 1.0f;
    return start + (end - start) * (w * w * (BACK_S1 * w + BACK_S) + 1.0f);
}

float EasingUtility::EaseInOutBack(float start, float end, float value) {
    const float half = (end - start) * 0.5f;
    const float u = value * 2.0f;
    const float w = u - 2.0f;
    const float in = start + half * u * u * (BACK_INOUT_S1 * u - BACK_INOUT_S);
    const float out = start + half * (w * w * (BACK_INOUT_S1 * w + BACK_INOUT_S) + 2.0f);
    return Pick(u < 1.0f, in, out);
}

float EasingUtility::EaseInElastic(float start, float end, float value) {
    const float d = end - start;
    // Without this test the formula would miss start by half of 2^-10 of the range, about 0.0005.
    if (value == 0.0f) return start;
    if (value == 1.0f) return start + d;
    const float w = value - 1.0f;
    return start - d * std::exp2(10.0f * w) * ElasticWave(w);
}

float EasingUtility::EaseOutElastic(float start, float end, float value) {
    const float d = end - start;
    if (value == 0.0f) return start;
    if (value == 1.0f) return start + d;
    return start + d + d * std::exp2(-10.0f * value) * ElasticWave(value);
}

float EasingUtility::EaseInOutElastic(float start, float end, float value) {
    const float d = end - start;
    if (value == 0.0f) return start;
    const float u = value * 2.0f;
    if (u == 2.0f) return start + d;
    const float w = u - 1.0f;
    const bool first = u < 1.0f;
    // At the middle w is 0, the power is 1 and the wave is -1, so swing is -0.5 * d and both
    // formulas below give the midpoint.
    const float swing = 0.5f * d * std::exp2(Pick(first, 10.0f * w, -10.0f * w)) * ElasticWave(w);
    return Pick(first, start - swing, start + d + swing);
}

// Constant-initialised: the table exists before any static constructor could ask for it.
constinit const std::array<EasingUtility::Function, EasingUtility::FUNCTION_COUNT> EasingUtility::m_functions{
    &EasingUtility::Linear,         &EasingUtility::Spring,           &EasingUtility::EaseInQuad,
    &EasingUtility::EaseOutQuad,    &EasingUtility::EaseInOutQuad,    &EasingUtility::EaseInCubic,
    &EasingUtility::EaseOutCubic,   &EasingUtility::EaseInOutCubic,   &EasingUtility::EaseInQuart,
    &EasingUtility::EaseOutQuart,   &EasingUtility::EaseInOutQuart,   &EasingUtility::EaseInQuint,
    &EasingUtility::EaseOutQuint,   &EasingUtility::EaseInOutQuint,   &EasingUtility::EaseInSine,
    &EasingUtility::EaseOutSine,    &EasingUtility::EaseInOutSine,    &EasingUtility::EaseInExpo,
    &EasingUtility::EaseOutExpo,    &EasingUtility::EaseInOutExpo,    &EasingUtility::EaseInCirc,
    &EasingUtility::EaseOutCirc,    &EasingUtility::EaseInOutCirc,    &EasingUtility::EaseInBounce,
    &EasingUtility::EaseOutBounce,  &EasingUtility::EaseInOutBounce,  &EasingUtility::EaseInBack,
    &EasingUtility::EaseOutBack,    &EasingUtility::EaseInOutBack,    &EasingUtility::EaseInElastic,
    &EasingUtility::EaseOutElastic, &EasingUtility::EaseInOutElastic,
};

} // namespace Brindle::Utilities
