#pragma once

#include <cstdint>

namespace Engine {

// The engine-wide random source: deterministic for a seed, so a seeded race plays the same way
// every time. Not for anything security-related.
class Random {
public:
    struct State {
        std::uint32_t s[4];
    };

    static void InitState(std::uint32_t seed);
    static State GetState();
    static void SetState(const State& state);

    // Uniform in [min, max); returns min when min == max. With min > max the roles swap and the
    // result lies in (max, min], as callers of the mainstream engines expect.
    static int Range(int min, int max);
    // Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform in [0, 1], both ends included.
    static float value();

    // The raw 32-bit generator output, for helpers that build their own distributions.
    static std::uint32_t NextUInt();
};

} // namespace Engine
