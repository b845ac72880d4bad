#pragma once

#include "engine/core/Color.h"
#include "engine/core/Inline.h"
#include "engine/core/Mathf.h"

#include <cmath>
#include <cstdint>

namespace Engine {

// Four bytes in the order of Color. Converts explicitly in both directions.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    ENGINE_INLINE constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    // Each channel clamped to 0..1, then rounded to the nearest byte; NaN becomes 0.
    explicit Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
    // Each byte divided by 255.
    ENGINE_INLINE constexpr explicit operator Color() const {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    // Channels are rounded to the nearest byte (the ends come back exactly) and, for the
    // unclamped form, saturate at 0 and 255.
    static Color32 LerpUnclamped(Color32 x, Color32 y, float t) {
        return {Mix(x.r, y.r, t), Mix(x.g, y.g, t), Mix(x.b, y.b, t), Mix(x.a, y.a, t)};
    }
    static Color32 Lerp(Color32 x, Color32 y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }

private:
    static std::uint8_t ToByte(float f) {
        if (!(f > 0.0f)) return 0;
        if (f >= 1.0f) return 255;
        return static_cast<std::uint8_t>(std::lround(f * 255.0f));
    }
    static std::uint8_t Mix(std::uint8_t from, std::uint8_t to, float t) {
        const float value = std::round(from + (static_cast<float>(to) - static_cast<float>(from)) * t);
        if (!(value > 0.0f)) return 0;
        return value >= 255.0f ? 255 : static_cast<std::uint8_t>(value);
    }
};

ENGINE_INLINE constexpr bool operator==(Color32 x, Color32 y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
ENGINE_INLINE constexpr bool operator!=(Color32 x, Color32 y) {
    return !(x == y);
}

} // namespace Engine
