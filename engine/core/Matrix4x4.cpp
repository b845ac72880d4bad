/*
 * Builds, combines, inverts and applies 4x4 transforms for column vectors, so in a product the
 * right-hand matrix acts first. Brace lists and SetColumn work by column while m(r, c) names the
 * row first, so the literals read as the transpose of the matrix on paper. Matrix products are
 * built from matrix-times-vector, and determinant and inverse share one set of minors.
 */
#include "engine/core/Matrix4x4.h"

#include <cmath>

namespace Engine {

Matrix4x4 Matrix4x4::Translate(Vector3 offset) {
    Matrix4x4 m = identity();
    m.SetColumn(3, Vector4(offset, 1.0f));
    return m;
}

// Expects a unit quaternion; nothing here normalises it, and another length would distort the
// result. A quarter turn about z (z = w = 0.7071) gives a first column of about (0, 1, 0), so the
// x axis turns into y.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    return {{1.0f - 2.0f * (yy + zz), 2.0f * (xy + wz), 2.0f * (xz - wy), 0.0f},
            {2.0f * (xy - wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz + wx), 0.0f},
            {2.0f * (xz + wy), 2.0f * (yz - wx), 1.0f - 2.0f * (xx + yy), 0.0f},
            {0.0f, 0.0f, 0.0f, 1.0f}};
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    return {{s.x, 0, 0, 0}, {0, s.y, 0, 0}, {0, 0, s.z, 0}, {0, 0, 0, 1}};
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    // Equals Translate * Rotate * Scale without the two multiplications: scaling the rotation's
    // columns applies the scale first. With no rotation, scale 2 and position 5, x = 1 becomes 2
    // and then 7.
    const Matrix4x4 r = Rotate(rotation);
    return {r.GetColumn(0) * scale.x, r.GetColumn(1) * scale.y, r.GetColumn(2) * scale.z,
            Vector4(position, 1.0f)};
}

// The view looks down negative z: the last row makes w equal to -z, and dividing by it puts the
// near plane at -1 and the far plane at 1. With zNear 1 and zFar 3, z = -3 gives (6 - 3) / 3 = 1.
Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    const float f = 1.0f / std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
    const float depth = zNear - zFar;
    Matrix4x4 m;
    m(0, 0) = f / aspect;
    m(1, 1) = f;
    m(2, 2) = (zFar + zNear) / depth;
    m(2, 3) = 2.0f * zFar * zNear / depth;
    m(3, 2) = -1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 m = identity();
    m(0, 0) = 2.0f / (right - left);
    m(1, 1) = 2.0f / (top - bottom);
    m(2, 2) = -2.0f / (zFar - zNear);
    m(0, 3) = -(right + left) / (right - left);
    m(1, 3) = -(top + bottom) / (top - bottom);
    m(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return m;
}

namespace {

// The 2x2 minors of the top two and bottom two rows, shared by the determinant and the inverse.
struct Minors {
    // Both arrays list the column pairs 01, 02, 03, 12, 13, 23, so entries i and 5 - i cover
    // complementary columns; s comes from rows 0 and 1, c from rows 2 and 3.
    double s[6];
    double c[6];
};

Minors ComputeMinors(const Matrix4x4& m) {
    auto e = [&](int r, int c) { return static_cast<double>(m(r, c)); };
    Minors k{};
    k.s[0] = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
    k.s[1] = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
    k.s[2] = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
    k.s[3] = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
    k.s[4] = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
    k.s[5] = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
    k.c[5] = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
    k.c[4] = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
    k.c[3] = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
    k.c[2] = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
    k.c[1] = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
    k.c[0] = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
    return k;
}

double Determinant(const Minors& k) {
    return k.s[0] * k.c[5] - k.s[1] * k.c[4] + k.s[2] * k.c[3] + k.s[3] * k.c[2] - k.s[4] * k.c[1] +
           k.s[5] * k.c[0];
}

} // namespace

float Matrix4x4::determinant() const {
    return static_cast<float>(Determinant(ComputeMinors(*this)));
}

Matrix4x4 Matrix4x4::inverse() const {
    // Laplace expansion by complementary 2x2 minors, in double so that near-singular matrices
    // (long perspective ranges) keep their digits.
    const Minors k = ComputeMinors(*this);
    const double det = Determinant(k);
    // A singular matrix, such as Scale with a zero component, yields the zero matrix, as does an
    // infinite or NaN determinant.
    if (det == 0.0 || !std::isfinite(det)) return zero();
    const double inv = 1.0 / det;
    auto e = [&](int r, int c) { return static_cast<double>((*this)(r, c)); };
    const double* s = k.s;
    const double* c = k.c;
    // This is the adjugate, with the cofactors already transposed, so only the division by the
    // determinant remains.
    const double out[4][4] = {
        {(e(1, 1) * c[5] - e(1, 2) * c[4] + e(1, 3) * c[3]),
         (-e(0, 1) * c[5] + e(0, 2) * c[4] - e(0, 3) * c[3]),
         (e(3, 1) * s[5] - e(3, 2) * s[4] + e(3, 3) * s[3]),
         (-e(2, 1) * s[5] + e(2, 2) * s[4] - e(2, 3) * s[3])},
        {(-e(1, 0) * c[5] + e(1, 2) * c[2] - e(1, 3) * c[1]),
         (e(0, 0) * c[5] - e(0, 2) * c[2] + e(0, 3) * c[1]),
         (-e(3, 0) * s[5] + e(3, 2) * s[2] - e(3, 3) * s[1]),
         (e(2, 0) * s[5] - e(2, 2) * s[2] + e(2, 3) * s[1])},
        {(e(1, 0) * c[4] - e(1, 1) * c[2] + e(1, 3) * c[0]),
         (-e(0, 0) * c[4] + e(0, 1) * c[2] - e(0, 3) * c[0]),
         (e(3, 0) * s[4] - e(3, 1) * s[2] + e(3, 3) * s[0]),
         (-e(2, 0) * s[4] + e(2, 1) * s[2] - e(2, 3) * s[0])},
        {(-e(1, 0) * c[3] + e(1, 1) * c[1] - e(1, 2) * c[0]),
         (e(0, 0) * c[3] - e(0, 1) * c[1] + e(0, 2) * c[0]),
         (-e(3, 0) * s[3] + e(3, 1) * s[1] - e(3, 2) * s[0]),
         (e(2, 0) * s[3] - e(2, 1) * s[1] + e(2, 2) * s[0])},
    };
    Matrix4x4 result;
    for (int r = 0; r < 4; ++r)
        for (int col = 0; col < 4; ++col)
            result(r, col) = static_cast<float>(out[r][col] * inv);
    return result;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t(c, r) = (*this)(r, c);
    return t;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Vector4 v = *this * Vector4(p, 1.0f);
    // A point with w of 0 has no finite image; the zero factor returns the origin instead of
    // dividing by zero.
    const float w = v.w != 0.0f ? 1.0f / v.w : 0.0f;
    return {v.x * w, v.y * w, v.z * w};
}

// Skips the bottom row and the divide, so it stands in for MultiplyPoint when the last row is 0,
// 0, 0, 1, as TRS builds it, but not for Perspective.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    const Matrix4x4& m = *this;
    return {m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3),
            m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3),
            m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3)};
}

// Leaves out column 3, so translation has no effect on directions.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    const Matrix4x4& m = *this;
    return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z, m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
            m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z};
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 out;
    for (int c = 0; c < 4; ++c)
        out.SetColumn(c, a * b.GetColumn(c));
    return out;
}

Vector4 operator*(const Matrix4x4& m, Vector4 v) {
    return m.GetColumn(0) * v.x + m.GetColumn(1) * v.y + m.GetColumn(2) * v.z + m.GetColumn(3) * v.w;
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int c = 0; c < 4; ++c)
        if (a.GetColumn(c) != b.GetColumn(c)) return false;
    return true;
}

} // namespace Engine
