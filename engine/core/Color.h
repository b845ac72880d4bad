#pragma once

#include "engine/core/Inline.h"
#include "engine/core/Mathf.h"

#include <stdexcept>

namespace Engine {

// Linear RGBA, nominally 0..1 per channel; values outside are kept (HDR, intermediate sums).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    // The default is transparent black (0, 0, 0, 0); the four-value constructor defaults alpha to 1.
    constexpr Color() = default;
    ENGINE_INLINE constexpr Color(float r_, float g_, float b_, float a_ = 1.0f)
        : r(r_), g(g_), b(b_), a(a_) {}

    ENGINE_INLINE static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    ENGINE_INLINE static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    ENGINE_INLINE static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    ENGINE_INLINE static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    ENGINE_INLINE static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // The warmer yellow (255, 235, 4) game programmers know, not pure (1, 1, 0).
    ENGINE_INLINE static constexpr Color yellow() { return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}; }
    ENGINE_INLINE static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    ENGINE_INLINE static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    ENGINE_INLINE static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    ENGINE_INLINE static constexpr Color grey() { return gray(); }
    ENGINE_INLINE static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    float& operator[](int index) {
        switch (index) {
        case 0:
            return r;
        case 1:
            return g;
        case 2:
            return b;
        case 3:
            return a;
        default:
            throw std::out_of_range("Invalid Color index!");
        }
    }
    float operator[](int index) const { return const_cast<Color&>(*this)[index]; }

    // Perceived brightness (Rec. 601 weights); alpha is ignored.
    ENGINE_INLINE constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    ENGINE_INLINE constexpr float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

    ENGINE_INLINE static constexpr Color LerpUnclamped(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    ENGINE_INLINE static constexpr Color Lerp(Color x, Color y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }

    // Hue, saturation and value all in 0..1 (hue wraps); alpha is 1.
    static Color HSVToRGB(float h, float s, float v);
    // Alpha is ignored; hue is 0 for greys.
    static void RGBToHSV(Color rgb, float& h, float& s, float& v);

    ENGINE_INLINE constexpr Color& operator+=(Color o) {
        r += o.r;
        g += o.g;
        b += o.b;
        a += o.a;
        return *this;
    }
    ENGINE_INLINE constexpr Color& operator-=(Color o) {
        r -= o.r;
        g -= o.g;
        b -= o.b;
        a -= o.a;
        return *this;
    }
    ENGINE_INLINE constexpr Color& operator*=(Color o) {
        r *= o.r;
        g *= o.g;
        b *= o.b;
        a *= o.a;
        return *this;
    }
    ENGINE_INLINE constexpr Color& operator*=(float s) {
        r *= s;
        g *= s;
        b *= s;
        a *= s;
        return *this;
    }
    ENGINE_INLINE constexpr Color& operator/=(float s) {
        r /= s;
        g /= s;
        b /= s;
        a /= s;
        return *this;
    }
};

// All four channels, alpha included.
ENGINE_INLINE constexpr Color operator+(Color x, Color y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
ENGINE_INLINE constexpr Color operator-(Color x, Color y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
ENGINE_INLINE constexpr Color operator*(Color x, Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
ENGINE_INLINE constexpr Color operator*(Color c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
ENGINE_INLINE constexpr Color operator*(float s, Color c) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
ENGINE_INLINE constexpr Color operator/(Color c, float s) {
    return {c.r / s, c.g / s, c.b / s, c.a / s};
}

// Exact, channel by channel: colours come from settings and byte conversions rather than long
// float computations, and an exact rule keeps "did the colour change" checks honest.
ENGINE_INLINE constexpr bool operator==(Color x, Color y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
ENGINE_INLINE constexpr bool operator!=(Color x, Color y) {
    return !(x == y);
}

} // namespace Engine
