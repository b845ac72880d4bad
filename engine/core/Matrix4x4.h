#pragma once

#include "engine/core/Inline.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

#include <array>

namespace Engine {

// A 4x4 float matrix stored column by column, as OpenGL uploads it. Matrices act on column
// vectors: (a * b) * v applies b first. Element access is (row, col).
class Matrix4x4 {
public:
    // The zero matrix.
    constexpr Matrix4x4() = default;
    // From four columns.
    ENGINE_INLINE constexpr Matrix4x4(Vector4 c0, Vector4 c1, Vector4 c2, Vector4 c3)
        : _m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {
    }

    ENGINE_INLINE static constexpr Matrix4x4 zero() { return {}; }
    ENGINE_INLINE static constexpr Matrix4x4 identity() {
        return {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    }

    static Matrix4x4 Translate(Vector3 offset);
    static Matrix4x4 Rotate(Quaternion rotation);
    static Matrix4x4 Scale(Vector3 scale);
    // Scale first, then rotate, then translate: the local-to-parent matrix of a transform.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    // OpenGL clip space: the camera looks down -z; z = -near maps to -1 and z = -far to +1.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    ENGINE_INLINE constexpr float& operator()(int row, int col) {
        return _m[static_cast<std::size_t>(col * 4 + row)];
    }
    ENGINE_INLINE constexpr float operator()(int row, int col) const {
        return _m[static_cast<std::size_t>(col * 4 + row)];
    }
    ENGINE_INLINE constexpr Vector4 GetColumn(int col) const {
        return {(*this)(0, col), (*this)(1, col), (*this)(2, col), (*this)(3, col)};
    }
    ENGINE_INLINE constexpr Vector4 GetRow(int row) const {
        return {(*this)(row, 0), (*this)(row, 1), (*this)(row, 2), (*this)(row, 3)};
    }
    ENGINE_INLINE constexpr void SetColumn(int col, Vector4 v) {
        (*this)(0, col) = v.x;
        (*this)(1, col) = v.y;
        (*this)(2, col) = v.z;
        (*this)(3, col) = v.w;
    }
    ENGINE_INLINE constexpr void SetRow(int row, Vector4 v) {
        (*this)(row, 0) = v.x;
        (*this)(row, 1) = v.y;
        (*this)(row, 2) = v.z;
        (*this)(row, 3) = v.w;
    }
    // Sixteen floats, column by column, for glUniformMatrix4fv with transpose = GL_FALSE.
    ENGINE_INLINE constexpr const float* data() const { return _m.data(); }
    ENGINE_INLINE constexpr float* data() { return _m.data(); }

    float determinant() const;
    // The zero matrix when this one is singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    // The translation column.
    ENGINE_INLINE constexpr Vector3 GetPosition() const {
        return {(*this)(0, 3), (*this)(1, 3), (*this)(2, 3)};
    }

    // Full projective transform of a point, divided by the resulting w.
    Vector3 MultiplyPoint(Vector3 point) const;
    // For affine matrices: the bottom row is taken to be (0, 0, 0, 1). Cheaper than MultiplyPoint.
    Vector3 MultiplyPoint3x4(Vector3 point) const;
    // Rotation and scale only, no translation.
    Vector3 MultiplyVector(Vector3 vector) const;

private:
    std::array<float, 16> _m{};
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& m, Vector4 v);
// Approximate, column by column with the Vector4 rule, so a round trip through inverse() compares
// equal despite float noise.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
    return !(a == b);
}

} // namespace Engine
