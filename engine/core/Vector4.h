/*
 * Holds four floats and treats w like the other three: it counts in lengths, dot products, angles
 * and equality, and no operation divides by it. Conversions to and from the shorter vectors are
 * explicit, since going down loses components and going up fills them in. Normalizing, distance,
 * stepping and clamping build on sqrMagnitude, while reflection and projection build on Dot, so
 * those two must keep covering the same four components.
 */
#pragma once

#include "engine/core/Inline.h"
#include "engine/core/Mathf.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

#include <stdexcept>

namespace Engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    ENGINE_INLINE constexpr Vector4(float x_, float y_, float z_, float w_ = 0.0f)
        : x(x_), y(y_), z(z_), w(w_) {}
    ENGINE_INLINE constexpr explicit Vector4(Vector3 v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}
    // z and w are not in the initializer list and so take their member defaults of 0.
    ENGINE_INLINE constexpr explicit Vector4(Vector2 v) : x(v.x), y(v.y) {}
    // Drop the trailing components.
    ENGINE_INLINE constexpr explicit operator Vector3() const { return {x, y, z}; }
    ENGINE_INLINE constexpr explicit operator Vector2() const { return {x, y}; }

    ENGINE_INLINE static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    ENGINE_INLINE static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    float& operator[](int index) {
        switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        case 3:
            return w;
        default:
            // Throwing stops a bad index here; the const overload goes through this same switch
            // and throws likewise.
            throw std::out_of_range("Invalid Vector4 index!");
        }
    }
    float operator[](int index) const { return const_cast<Vector4&>(*this)[index]; }

    ENGINE_INLINE constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    // For comparing lengths sqrMagnitude is enough and saves the root; one() has sqrMagnitude 4
    // and magnitude 2.
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // The zero vector when the magnitude is below 1e-5, where the direction is noise.
    Vector4 normalized() const {
        const float mag = magnitude();
        // All four components share one divisor, w included: one() becomes 0.5 in each. To
        // normalize only x, y and z, convert to Vector3 first.
        return mag < 1e-5f ? zero() : Vector4(x / mag, y / mag, z / mag, w / mag);
    }
    void Normalize() { *this = normalized(); }
    static Vector4 Normalize(Vector4 v) { return v.normalized(); }

    ENGINE_INLINE constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    ENGINE_INLINE constexpr Vector4& operator+=(Vector4 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    ENGINE_INLINE constexpr Vector4& operator-=(Vector4 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    ENGINE_INLINE constexpr Vector4& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    ENGINE_INLINE constexpr Vector4& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }

    ENGINE_INLINE static constexpr float Dot(Vector4 a, Vector4 b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(Vector4 a, Vector4 b) {
        return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w).magnitude();
    }
    ENGINE_INLINE static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    // Limits t first, so the result stays between a and b; t = -0.5 gives a, where LerpUnclamped
    // would go back beyond it.
    ENGINE_INLINE static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
        const Vector4 to(target.x - current.x, target.y - current.y, target.z - current.z,
                         target.w - current.w);
        const float sqrDist = to.sqrMagnitude();
        // A step that reaches or passes target ends on target exactly, so repeated calls settle
        // there and do not swing around it. Equal points return here too, before the division.
        if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
            return target;
        // From zero to (2, 2, 2, 2) the distance is 4, so a step of 1 gives k = 0.25 and 0.5 in
        // each component.
        const float k = maxDistanceDelta / std::sqrt(sqrDist);
        return {current.x + to.x * k, current.y + to.y * k, current.z + to.z * k, current.w + to.w * k};
    }
    ENGINE_INLINE static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    // Chosen per component, so the result can be neither input: (1, 5, 0, 0) and (3, 2, 0, 0) give
    // (1, 2, 0, 0).
    ENGINE_INLINE static constexpr Vector4 Min(Vector4 a, Vector4 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    ENGINE_INLINE static constexpr Vector4 Max(Vector4 a, Vector4 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
    static Vector4 ClampMagnitude(Vector4 v, float maxLength) {
        const float sqr = v.sqrMagnitude();
        if (sqr <= maxLength * maxLength) return v;
        // Scaling all components by one factor keeps the direction. one() cut to length 1 has sqr
        // 4, so k = 0.5 and each component becomes 0.5.
        const float k = maxLength / std::sqrt(sqr);
        return {v.x * k, v.y * k, v.z * k, v.w * k};
    }
    // Unsigned, in degrees; 0 when either vector is too short to have a direction.
    static float Angle(Vector4 from, Vector4 to) {
        const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < 1e-15f) return 0.0f;
        // one() against (1, 1, 0, 0) gives 2 / sqrt(4 * 2), about 0.707, which is 45 degrees. The
        // clamp keeps rounding from taking acos out of its domain.
        return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    ENGINE_INLINE static constexpr Vector4 Reflect(Vector4 inDirection, Vector4 inNormal) {
        // Flips the part along inNormal, which must be unit over all four components. one()
        // against (0, 0, 0, 1) has k = -2, so only w changes, to -1.
        const float k = -2.0f * Dot(inNormal, inDirection);
        return {inNormal.x * k + inDirection.x, inNormal.y * k + inDirection.y,
                inNormal.z * k + inDirection.z, inNormal.w * k + inDirection.w};
    }
    // The part of v along onNormal; zero for a degenerate normal.
    ENGINE_INLINE static constexpr Vector4 Project(Vector4 v, Vector4 onNormal) {
        const float sqr = onNormal.sqrMagnitude();
        // Leaves before the division below, which a zero normal would turn into NaN.
        if (sqr < Mathf::Epsilon) return zero();
        // (1, 2, 3, 4) onto (0, 0, 0, 2) gives k = 8 / 4 = 2 and the result (0, 0, 0, 4).
        const float k = Dot(v, onNormal) / sqr;
        return {onNormal.x * k, onNormal.y * k, onNormal.z * k, onNormal.w * k};
    }
};

ENGINE_INLINE constexpr Vector4 operator+(Vector4 a, Vector4 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
ENGINE_INLINE constexpr Vector4 operator-(Vector4 a, Vector4 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
ENGINE_INLINE constexpr Vector4 operator*(Vector4 v, float s) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
ENGINE_INLINE constexpr Vector4 operator*(float s, Vector4 v) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
ENGINE_INLINE constexpr Vector4 operator/(Vector4 v, float s) {
    return {v.x / s, v.y / s, v.z / s, v.w / s};
}

// The same approximate rule as Vector3, over all four components.
ENGINE_INLINE constexpr bool operator==(Vector4 a, Vector4 b) {
    // Differences add up over the components: 6e-6 in one squares to 3.6e-11 and passes, but the
    // same in all four sums to 1.44e-10 and does not.
    return (a - b).sqrMagnitude() < 1e-10f;
}
ENGINE_INLINE constexpr bool operator!=(Vector4 a, Vector4 b) {
    // Defined through == so that a changed tolerance there applies here as well.
    return !(a == b);
}

} // namespace Engine
