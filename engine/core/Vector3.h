/*
 * Holds three floats and does the arithmetic on them for points, directions and scales. Besides
 * the length, interpolation and clamping helpers it has a cross product, on which SignedAngle
 * relies for its sign. Project is the base of ProjectOnPlane, and LerpUnclamped that of Lerp, so a
 * change to either base reaches both. Functions that need a square root or arccosine are not
 * constexpr, while the purely arithmetic ones are and can be used in constant expressions.
 */
#pragma once

#include "engine/core/Inline.h"
#include "engine/core/Mathf.h"
#include "engine/core/Vector2.h"

#include <stdexcept>

namespace Engine {

// Left-handed, y up, z forward.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    // With z_ left out, a pair such as {1, 2} makes a vector in the plane z = 0.
    ENGINE_INLINE constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Explicit, so a Vector2 does not turn into a Vector3 unnoticed, for instance when passed as
    // an argument.
    ENGINE_INLINE constexpr explicit Vector3(Vector2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}
    // Drops z.
    ENGINE_INLINE constexpr explicit operator Vector2() const { return {x, y}; }

    ENGINE_INLINE static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    ENGINE_INLINE static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    ENGINE_INLINE static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    ENGINE_INLINE static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    ENGINE_INLINE static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    ENGINE_INLINE static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    ENGINE_INLINE static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    ENGINE_INLINE static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

    float& operator[](int index) {
        switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        default:
            throw std::out_of_range("Invalid Vector3 index!");
        }
    }
    float operator[](int index) const { return const_cast<Vector3&>(*this)[index]; }

    ENGINE_INLINE constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // The zero vector when the magnitude is below 1e-5, where the direction is noise.
    Vector3 normalized() const {
        const float mag = magnitude();
        // The test comes before the division, so a zero vector yields zero and not NaN. A NaN
        // component fails the comparison and passes through to the result.
        return mag < 1e-5f ? zero() : Vector3(x / mag, y / mag, z / mag);
    }
    void Normalize() { *this = normalized(); }
    static Vector3 Normalize(Vector3 v) { return v.normalized(); }

    ENGINE_INLINE constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    ENGINE_INLINE constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    ENGINE_INLINE constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    ENGINE_INLINE constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // s is a copy, which matters in v /= v.x: all three components are divided by the old x,
    // although x changes first.
    ENGINE_INLINE constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    ENGINE_INLINE static constexpr float Dot(Vector3 a, Vector3 b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // Left-handed: Cross(right, up) == forward.
    ENGINE_INLINE static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        // Swapping a and b flips the sign of the result, so argument order decides the direction.
        // Parallel vectors give zero, and the length grows with both inputs; it is not normalized.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) {
        return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).magnitude();
    }
    // t outside 0 to 1 runs past the ends: between 2 and 6, t = 1.5 gives 2 + 4 * 1.5 = 8. Lerp
    // stops at 6 for the same t.
    ENGINE_INLINE static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    ENGINE_INLINE static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
        const Vector3 to(target.x - current.x, target.y - current.y, target.z - current.z);
        const float sqrDist = to.sqrMagnitude();
        // Comparing squares settles arrival without a root. The sign of the step is checked first
        // because squaring would lose it.
        if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
            return target;
        // From zero to (2, 3, 6), a distance of 7, a step of 3.5 gives k = 0.5 and the point (1,
        // 1.5, 3).
        const float k = maxDistanceDelta / std::sqrt(sqrDist);
        return {current.x + to.x * k, current.y + to.y * k, current.z + to.z * k};
    }
    ENGINE_INLINE static constexpr Vector3 Scale(Vector3 a, Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    ENGINE_INLINE static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    ENGINE_INLINE static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        const float sqr = v.sqrMagnitude();
        // Short vectors return untouched, so no rounding creeps in. It also keeps a zero vector
        // from reaching the division, as 0 is never above a square.
        if (sqr <= maxLength * maxLength) return v;
        const float k = maxLength / std::sqrt(sqr);
        return {v.x * k, v.y * k, v.z * k};
    }
    // Unsigned, in degrees; 0 when either vector is too short to have a direction.
    static float Angle(Vector3 from, Vector3 to) {
        const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        // One root of the product replaces two separate lengths. The limit therefore applies to
        // both lengths multiplied together, not to each vector alone.
        if (denominator < 1e-15f) return 0.0f;
        return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // Positive when turning from towards to is a positive rotation about axis, in the sense of
    // Quaternion::AngleAxis: forward to right about up is +90.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        // axis supplies only the sign, so its length does not matter. The size stays the full
        // angle between the two vectors, even when they do not lie in the plane perpendicular to
        // axis.
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }
    ENGINE_INLINE static constexpr Vector3 Reflect(Vector3 inDirection, Vector3 inNormal) {
        // A unit inNormal is required. (1, -2, 0) against up gives dot -2 and k = 4, so y becomes
        // 4 - 2 = 2 while x and z stay.
        const float k = -2.0f * Dot(inNormal, inDirection);
        return {inNormal.x * k + inDirection.x, inNormal.y * k + inDirection.y,
                inNormal.z * k + inDirection.z};
    }
    // The part of v along onNormal; zero for a degenerate normal.
    ENGINE_INLINE static constexpr Vector3 Project(Vector3 v, Vector3 onNormal) {
        const float sqr = onNormal.sqrMagnitude();
        if (sqr < Mathf::Epsilon) return zero();
        // onNormal need not be unit: (3, 4, 5) onto (0, 2, 0) gives k = 8 / 4 = 2, hence (0, 4,
        // 0).
        const float k = Dot(v, onNormal) / sqr;
        return {onNormal.x * k, onNormal.y * k, onNormal.z * k};
    }
    // Removes the part along the normal, so (3, 4, 5) with up leaves (3, 0, 5). With a degenerate
    // normal Project returns zero and v comes back unchanged.
    ENGINE_INLINE static constexpr Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
        const Vector3 p = Project(v, planeNormal);
        return {v.x - p.x, v.y - p.y, v.z - p.z};
    }
};

ENGINE_INLINE constexpr Vector3 operator+(Vector3 a, Vector3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
ENGINE_INLINE constexpr Vector3 operator-(Vector3 a, Vector3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
ENGINE_INLINE constexpr Vector3 operator*(Vector3 v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}
ENGINE_INLINE constexpr Vector3 operator*(float s, Vector3 v) {
    return {v.x * s, v.y * s, v.z * s};
}
ENGINE_INLINE constexpr Vector3 operator/(Vector3 v, float s) {
    return {v.x / s, v.y / s, v.z / s};
}

// Approximate: equal when the squared distance is below 1e-10. The difference is taken in float,
// the type's own precision, so a == b agrees with (a - b).sqrMagnitude() < 1e-10f written by callers.
ENGINE_INLINE constexpr bool operator==(Vector3 a, Vector3 b) {
    // The limit is on the distance, about 1e-5, whatever the size of the vectors. Tiny vectors can
    // thus equal zero, and a NaN component makes the comparison false.
    return (a - b).sqrMagnitude() < 1e-10f;
}
ENGINE_INLINE constexpr bool operator!=(Vector3 a, Vector3 b) {
    // Negating == keeps the two exact opposites, so a vector holding NaN is unequal even to
    // itself.
    return !(a == b);
}

} // namespace Engine
