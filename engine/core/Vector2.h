/*
 * Holds a pair of floats and the arithmetic on it. Length work starts from sqrMagnitude, and a
 * square root is taken only where a true length or angle is needed. Arguments come in by value, so
 * the static helpers leave the caller's vectors alone, while the compound assignments and the
 * Normalize without arguments change the object itself. The free operators follow the struct, and
 * equality is built on the subtraction among them.
 */
#pragma once

#include "engine/core/Inline.h"
#include "engine/core/Mathf.h"

#include <stdexcept>

namespace Engine {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    ENGINE_INLINE constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    ENGINE_INLINE static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    ENGINE_INLINE static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    ENGINE_INLINE static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    ENGINE_INLINE static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    ENGINE_INLINE static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    ENGINE_INLINE static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    float& operator[](int index) {
        switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        default:
            throw std::out_of_range("Invalid Vector2 index!");
        }
    }
    // Borrows the switch and its range check from the writable overload. The cast writes nothing,
    // since the float is returned as a copy.
    float operator[](int index) const { return const_cast<Vector2&>(*this)[index]; }

    ENGINE_INLINE constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // The zero vector when the magnitude is below 1e-5, where the direction is noise.
    Vector2 normalized() const {
        const float mag = magnitude();
        return mag < 1e-5f ? zero() : Vector2(x / mag, y / mag);
    }
    void Normalize() { *this = normalized(); }
    // Works on a copy, so the argument keeps its length; the overload without arguments changes
    // the object instead.
    static Vector2 Normalize(Vector2 v) { return v.normalized(); }

    ENGINE_INLINE constexpr Vector2 operator-() const { return {-x, -y}; }
    ENGINE_INLINE constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    ENGINE_INLINE constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    ENGINE_INLINE constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    ENGINE_INLINE constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    ENGINE_INLINE static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    // The difference is spelled out because the binary operator- is declared only after the struct
    // and cannot be found here.
    static float Distance(Vector2 a, Vector2 b) { return Vector2(a.x - b.x, a.y - b.y).magnitude(); }
    ENGINE_INLINE static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    ENGINE_INLINE static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
        const Vector2 to(target.x - current.x, target.y - current.y);
        const float sqrDist = to.sqrMagnitude();
        // Returning target itself makes arrival exact instead of nearly there, and the zero test
        // keeps the division below from seeing a zero distance. A negative step skips the second
        // test, because its square would look like a reachable distance.
        if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
            return target;
        // The share of the way to go: from (0, 0) to (3, 4) with step 2, k is 2 / 5 = 0.4, giving
        // (1.2, 1.6). A negative step makes k negative and moves away from target.
        const float k = maxDistanceDelta / std::sqrt(sqrDist);
        return {current.x + to.x * k, current.y + to.y * k};
    }
    ENGINE_INLINE static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    ENGINE_INLINE static constexpr Vector2 Min(Vector2 a, Vector2 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    ENGINE_INLINE static constexpr Vector2 Max(Vector2 a, Vector2 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        const float sqr = v.sqrMagnitude();
        if (sqr <= maxLength * maxLength) return v;
        const float k = maxLength / std::sqrt(sqr);
        return {v.x * k, v.y * k};
    }
    // Unsigned, in degrees; 0 when either vector is too short to have a direction.
    static float Angle(Vector2 from, Vector2 to) {
        const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < 1e-15f) return 0.0f;
        // Rounding can push the ratio of parallel vectors slightly past 1, where acos would return
        // NaN, hence the clamp.
        return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // Positive when to lies counter-clockwise of from.
    static float SignedAngle(Vector2 from, Vector2 to) {
        // The sign comes from the z a 3D cross product would have: right to up gives 1 * 1 - 0 * 0
        // = 1, so +90.
        return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
    }
    static Vector2 Reflect(Vector2 inDirection, Vector2 inNormal) {
        // inNormal must have unit length, as nothing here divides by it. (1, -1) against up has
        // dot -1, so k is 2 and the result is (1, 1).
        const float k = -2.0f * Dot(inNormal, inDirection);
        return {inNormal.x * k + inDirection.x, inNormal.y * k + inDirection.y};
    }
    // The part of v along onNormal; zero for a degenerate normal.
    static Vector2 Project(Vector2 v, Vector2 onNormal) {
        const float sqr = onNormal.sqrMagnitude();
        if (sqr < Mathf::Epsilon) return zero();
        // Dividing by the squared length lets onNormal have another length than 1: (3, 4) onto (2,
        // 0) gives k = 6 / 4 = 1.5 and the result (3, 0).
        const float k = Dot(v, onNormal) / sqr;
        return {onNormal.x * k, onNormal.y * k};
    }
};

ENGINE_INLINE constexpr Vector2 operator+(Vector2 a, Vector2 b) {
    return {a.x + b.x, a.y + b.y};
}
ENGINE_INLINE constexpr Vector2 operator-(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}
ENGINE_INLINE constexpr Vector2 operator*(Vector2 v, float s) {
    return {v.x * s, v.y * s};
}
ENGINE_INLINE constexpr Vector2 operator*(float s, Vector2 v) {
    return {v.x * s, v.y * s};
}
ENGINE_INLINE constexpr Vector2 operator/(Vector2 v, float s) {
    return {v.x / s, v.y / s};
}

// Approximate: equal when the squared distance is below 1e-10. The difference is taken in float,
// the type's own precision, so a == b agrees with (a - b).sqrMagnitude() < 1e-10f written by callers.
ENGINE_INLINE constexpr bool operator==(Vector2 a, Vector2 b) {
    // A difference of 9e-6 in x alone squares to 8.1e-11 and counts as equal. Such equality does
    // not chain: a == b and b == c can hold while a == c fails.
    return (a - b).sqrMagnitude() < 1e-10f;
}
ENGINE_INLINE constexpr bool operator!=(Vector2 a, Vector2 b) {
    return !(a == b);
}

} // namespace Engine
