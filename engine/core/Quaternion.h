#pragma once

#include "engine/core/Inline.h"
#include "engine/core/Vector3.h"

namespace Engine {

// A rotation as a unit quaternion. Angles at the interface are in degrees; a positive angle turns
// clockwise seen from the tip of the axis (left-hand rule), so AngleAxis(90, up) turns forward to right.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    // Default-constructed quaternions are the identity, not the zero quaternion, so a member left
    // at its default is a valid rotation.
    constexpr Quaternion() = default;
    ENGINE_INLINE constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    ENGINE_INLINE static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    ENGINE_INLINE static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // The inverse rotation; exact also for quaternions that have drifted off unit length.
    static Quaternion Inverse(Quaternion q);
    // Smallest angle in degrees, 0..180, that turns a into b.
    static float Angle(Quaternion a, Quaternion b);

    // A zero axis gives the identity.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Angle in degrees, 0..360; the axis is (1, 0, 0) for the identity.
    void ToAngleAxis(float& angle, Vector3& axis) const;

    // Rotates around z, then x, then y: Euler(x, y, z) == Euler(0, y, 0) * Euler(x, 0, 0) * Euler(0, 0, z).
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Angles for Euler(), each in [0, 360). At x = +-90 (gimbal lock) z is 0 and y carries the rest.
    Vector3 eulerAngles() const;

    // Turns forward (0, 0, 1) onto forward and up as close to upwards as it can. A zero forward
    // gives the identity; a forward parallel to upwards takes the shortest turn from (0, 0, 1).
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up());
    // The shortest rotation that turns the direction of from onto the direction of to.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // Turns from towards to by at most maxDegreesDelta, never past to.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    // Spherical interpolation along the shorter arc; Slerp clamps t to 0..1.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Normalised linear interpolation along the shorter arc: cheaper, not constant speed.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);

    // Unit length; a quaternion too short to normalise becomes the identity.
    static Quaternion Normalize(Quaternion q);
    void Normalize() { *this = Normalize(*this); }
    Quaternion normalized() const { return Normalize(*this); }
};

// Composition: (a * b) applies b first, then a.
ENGINE_INLINE constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v by q (q assumed unit length).
ENGINE_INLINE constexpr Vector3 operator*(Quaternion q, Vector3 v) {
    // v + 2w (u x v) + 2 u x (u x v), with u the vector part: two cross products, no matrix.
    const Vector3 u(q.x, q.y, q.z);
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

// True when the two describe the same rotation to within about 0.16 degrees. q and -q are the
// same rotation, so the test is on |Dot|, not Dot.
ENGINE_INLINE constexpr bool operator==(Quaternion a, Quaternion b) {
    return Mathf::Abs(Quaternion::Dot(a, b)) > 1.0f - 1e-6f;
}
ENGINE_INLINE constexpr bool operator!=(Quaternion a, Quaternion b) {
    return !(a == b);
}

} // namespace Engine
