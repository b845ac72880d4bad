/*
 * Converts rotations between quaternions, axis-angle, Euler angles and look directions, and blends
 * between them. LookRotation builds perpendicular axes for FromBasis and turns to FromToRotation
 * when the up hint gives no sideways direction. RotateTowards measures the gap with Angle and
 * moves through SlerpUnclamped, which hands nearly equal inputs to LerpUnclamped. The basis,
 * from-to and blending paths end in Normalize, which removes rounding drift in length.
 */
#include "engine/core/Quaternion.h"

#include <cmath>

namespace Engine {

namespace {

// Dot products above this count as "the same orientation" for the interpolation shortcuts.
constexpr float kDotEqual = 1.0f - 1e-6f;

// Expects perpendicular unit axes. In each branch s is four times the component set to 0.25 * s,
// and the others come from sums or differences of mirrored entries. For a quarter turn about y,
// right is (0, 0, -1) and forward (1, 0, 0): trace is 1, s is 2.83, y = (1 + 1) / 2.83 = 0.707 and
// w = 0.707.
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
    // Columns of the rotation matrix are right, up, forward; m[row][col].
    const float m00 = right.x, m01 = up.x, m02 = forward.x;
    const float m10 = right.y, m11 = up.y, m12 = forward.y;
    const float m20 = right.z, m21 = up.z, m22 = forward.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Branch on the largest diagonal term so the square root never sees a small number.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

} // namespace

Quaternion Quaternion::Inverse(Quaternion q) {
    const float sqr = Dot(q, q);
    if (sqr < Mathf::Epsilon) return identity();
    // Negating the vector part reverses the turn; dividing by the squared length makes q times the
    // result the identity even when q has length 2.
    return {-q.x / sqr, -q.y / sqr, -q.z / sqr, q.w / sqr};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as one rotation, and the cap keeps a rounded dot above 1
    // from making acos return NaN.
    const float dot = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    // Gaps below about 0.16 degrees report exactly 0, which RotateTowards tests for before
    // dividing.
    return dot > kDotEqual ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const float length = axis.magnitude();
    if (length < 1e-6f) return identity();
    const float half = degrees * Mathf::Deg2Rad * 0.5f;
    // Dividing by the length here normalises the axis, so callers may pass one of another length.
    const float s = std::sin(half) / length;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    const float w = Mathf::Clamp(q.w, -1.0f, 1.0f);
    angle = 2.0f * std::acos(w) * Mathf::Rad2Deg;
    const float s = std::sqrt(1.0f - w * w);
    // The sine of the half angle vanishes at w = 1 and at w = -1, leaving no axis to recover. Both
    // are the identity, so the 360 degrees that w = -1 gives is reset to 0.
    if (s < 1e-6f) {
        angle = 0.0f;
        axis = Vector3::right();
        return;
    }
    axis = Vector3(q.x / s, q.y / s, q.z / s);
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    const float hx = x * Mathf::Deg2Rad * 0.5f;
    const float hy = y * Mathf::Deg2Rad * 0.5f;
    const float hz = z * Mathf::Deg2Rad * 0.5f;
    const Quaternion qx(std::sin(hx), 0.0f, 0.0f, std::cos(hx));
    const Quaternion qy(0.0f, std::sin(hy), 0.0f, std::cos(hy));
    const Quaternion qz(0.0f, 0.0f, std::sin(hz), std::cos(hz));
    return qy * qx * qz;
}

Vector3 Quaternion::eulerAngles() const {
    // Work in double: near gimbal lock the angles come from small differences of products.
    double qx = x, qy = y, qz = z, qw = w;
    const double length = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (length < 1e-12) return Vector3::zero();
    qx /= length;
    qy /= length;
    qz /= length;
    qw /= length;

    // Entries of the rotation matrix R = Ry * Rx * Rz; R[1][2] = -sin(x).
    const double m12 = 2.0 * (qy * qz - qw * qx);
    // Rounding can push the entry slightly past 1, where asin would return NaN.
    const double sinX = std::fmax(-1.0, std::fmin(1.0, -m12));
    double ex, ey, ez;
    // The four entries read in the other branch share the factor cos(x), so close to +-90 degrees
    // their atan2 would return noise.
    if (std::fabs(sinX) > 1.0 - 1e-7) {
        // cos(x) is 0: y and z turn about the same axis, so put the whole turn into y.
        const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
        const double m20 = 2.0 * (qx * qz - qw * qy);
        ex = std::asin(sinX);
        ey = std::atan2(-m20, m00);
        ez = 0.0;
    } else {
        const double m02 = 2.0 * (qx * qz + qw * qy);
        const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
        const double m10 = 2.0 * (qx * qy + qw * qz);
        const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
        ex = std::asin(sinX);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    }
    auto wrap = [](double radians) {
        // fmod keeps the sign of its input, so -30 stays -30 and the next line lifts it to 330.
        double degrees = std::fmod(radians * (180.0 / 3.14159265358979323846), 360.0);
        if (degrees < 0.0) degrees += 360.0;
        float result = static_cast<float>(degrees);
        // A value just below 360 can round up to exactly 360 in float.
        return result >= 360.0f ? 0.0f : result;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(upwards, f);
    const float rLength = r.magnitude();
    // The cross product vanishes when upwards is zero or parallel to f, and dividing by its length
    // would then break the basis.
    if (rLength < 1e-6f) return FromToRotation(Vector3::forward(), f);
    r /= rLength;
    // f and r are perpendicular unit vectors, so their cross product is already a unit up axis;
    // upwards only decides the roll about f.
    return FromBasis(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    const float dot = Vector3::Dot(a, b);
    if (dot > kDotEqual) return identity();
    if (dot < -kDotEqual) {
        // Opposite directions: any axis perpendicular to a serves; pick one that is not parallel.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        // The x axis gives no usable cross product when a lies along it; the y axis is then
        // perpendicular to a.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and 1 + dot is 1 + cos(angle), which is the
    // half-angle quaternion scaled by 2 cos(angle / 2); normalising removes the scale. At 90
    // degrees both are 1 and become 0.707. Near 180 both vanish, hence the separate branch above.
    return Normalize({c.x, c.y, c.z, 1.0f + dot});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3. A negative limit gives a negative t and
    // turns away from the target.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float dot = Dot(a, b);
    // b and -b are the same rotation; flipping the sign picks the shorter of the two arcs.
    if (dot < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    // Below about 3.6 degrees of rotation sinTheta is so small that the divisions lose precision,
    // while a straight blend is nearly identical.
    if (dot > 0.9995f) return LerpUnclamped(a, b, t);
    const float theta = std::acos(Mathf::Min(dot, 1.0f));
    const float sinTheta = std::sin(theta);
    // For rotations 90 degrees apart theta is 45 degrees, so at t = 0.5 both weights are 0.383 /
    // 0.707 = 0.541.
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    const float s = 1.0f - t;
    return Normalize({a.x * s + b.x * t, a.y * s + b.y * t, a.z * s + b.z * t, a.w * s + b.w * t});
}

Quaternion Quaternion::Normalize(Quaternion q) {
    const float length = std::sqrt(Dot(q, q));
    if (length < 1e-6f) return identity();
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

} // namespace Engine
