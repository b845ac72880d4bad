/*
 * Draws integers and floats from one generator state shared by the whole program, which InitState
 * seeds and SetState restores. NextUInt advances it, so a repeatable sequence needs the same calls
 * in the same order. Float draws use one raw number; integer draws may use several, or none when
 * both bounds are equal.
 */
#include "engine/core/Random.h"

namespace Engine {

namespace {

// xoshiro128**: small state, fast, and good enough statistically for gameplay.
Random::State g_state = {{0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x5851F42Du}};

// k must lie in 1..31, since shifting a 32-bit value by 32 is undefined.
std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

std::uint32_t SplitMix32(std::uint32_t& x) {
    std::uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

// Uniform in [0, bound) without modulo bias (Lemire's multiply-and-reject).
std::uint32_t Below(std::uint32_t bound) {
    std::uint64_t m = std::uint64_t(Random::NextUInt()) * bound;
    auto low = static_cast<std::uint32_t>(m);
    if (low < bound) {
        // This is 2^32 mod bound, the number of low values to reject: for a bound of 6 it is 4, so
        // low values 0 to 3 are redrawn. It is below bound, so the outer test can skip the costly
        // remainder.
        const std::uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = std::uint64_t(Random::NextUInt()) * bound;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32);
}

} // namespace

void Random::InitState(std::uint32_t seed) {
    std::uint32_t x = seed;
    // x advances with each call, so the four words differ even for seed 0.
    for (std::uint32_t& word : g_state.s)
        word = SplitMix32(x);
    if ((g_state.s[0] | g_state.s[1] | g_state.s[2] | g_state.s[3]) == 0) g_state.s[0] = 1;
}

Random::State Random::GetState() {
    return g_state;
}

void Random::SetState(const State& state) {
    g_state = state;
    // An all-zero state would produce zeros forever.
    if ((g_state.s[0] | g_state.s[1] | g_state.s[2] | g_state.s[3]) == 0) g_state.s[0] = 1;
}

std::uint32_t Random::NextUInt() {
    std::uint32_t* s = g_state.s;
    const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    // Must be taken before the xors below change s[1], or the sequence for a seed changes.
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int min, int max) {
    if (min == max) return min;
    if (min < max) {
        // The subtraction is done in 64 bits because the span of two ints can exceed the int
        // range.
        const auto span = static_cast<std::uint32_t>(std::int64_t(max) - min);
        return static_cast<int>(std::int64_t(min) + Below(span));
    }
    const auto span = static_cast<std::uint32_t>(std::int64_t(min) - max);
    // For min 5 and max 2 the span is 3 and the results are 3, 4 and 5.
    return static_cast<int>(std::int64_t(max) + 1 + Below(span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
    return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f);
}

float Random::Range(float min, float max) {
    const float t = value();
    const float result = min + (max - min) * t;
    // Rounding in min + (max - min) * 1 can land a hair past max; keep the promise of the range.
    if (min <= max) return result < min ? min : (result > max ? max : result);
    return result > min ? min : (result < max ? max : result);
}

} // namespace Engine
