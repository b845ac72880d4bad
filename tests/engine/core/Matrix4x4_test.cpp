/*
 * Checks 4x4 matrices as transforms: composing and inverting, storage layout, and projection.
 * Expected points are computed without the matrix under test, either through quaternion and vector
 * operations or by hand. Results are then compared by distance or element by element, because
 * rounding grows with the size of the numbers. Together the tests fix the conventions callers
 * depend on: column vectors, right-hand factor first, column-major storage, and a view space
 * looking down negative z.
 */
#include "engine/core/Matrix4x4.h"

#include "tests/engine/core/MathPrinters.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_LT(Vector3::Distance(actual, expected), tolerance)
        << "actual " << testing::PrintToString(actual) << " expected " << testing::PrintToString(expected);
}

// Element-wise: float noise in a product grows with the size of its entries, beyond the
// Vector4 rule that operator== applies.
void ExpectMatrixNear(const Matrix4x4& actual, const Matrix4x4& expected, float tolerance) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(actual(r, c), expected(r, c), tolerance) << "(" << r << ", " << c << ")";
}

// Angles are in degrees, in the form Quaternion::Euler takes.
struct TrsCase {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// Besides plain moves and turns, these cover uneven scale, a small scale whose inverse has large
// entries, and a mirroring scale of -1 with a pitch close to straight up or down.
const TrsCase kTrsCases[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-5, 0.5f, 12}, {30, -45, 10}, {2, 0.5f, 3}},
    {{100, -200, 50}, {170, 20, -95}, {0.1f, 0.1f, 0.1f}},
    {{0, 0, -4}, {-89, 0, 45}, {-1, 1, 1}},
};

} // namespace

TEST(Matrix4x4Trs, MapsPointsAsScaleRotateTranslateAndInvertsBack) {
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.3f, -2, 5}};
    for (const auto& c : kTrsCases) {
        SCOPED_TRACE(testing::PrintToString(c.euler));
        const Quaternion q = Quaternion::Euler(c.euler);
        const Matrix4x4 m = Matrix4x4::TRS(c.position, q, c.scale);
        // Reading from the right, a point is scaled, then rotated, then translated. Another order
        // would let the scale or rotation act on the translation.
        EXPECT_EQ(m, Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(q) * Matrix4x4::Scale(c.scale));
        const Matrix4x4 inv = m.inverse();
        // The product is checked on both sides, and by element because translations as large as
        // 200 magnify the rounding.
        ExpectMatrixNear(m * inv, Matrix4x4::identity(), 1e-4f);
        ExpectMatrixNear(inv * m, Matrix4x4::identity(), 1e-4f);
        for (const Vector3& p : points) {
            // Worked out with the quaternion alone, so a mistake in building the matrix cannot
            // cancel out.
            const Vector3 expected = c.position + q * Vector3::Scale(c.scale, p);
            ExpectNear(m.MultiplyPoint3x4(p), expected);
            // The bottom row of such a matrix is 0, 0, 0, 1, so dividing by w changes nothing and
            // both point functions must agree.
            ExpectNear(m.MultiplyPoint(p), expected);
            ExpectNear(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
            // Directions take the rotation and scale but not the translation.
            ExpectNear(m.MultiplyVector(p), q * Vector3::Scale(c.scale, p));
        }
        ExpectNear(m.GetPosition(), c.position);
    }
}

TEST(Matrix4x4Inverse, GeneralAndSingularMatrices) {
    Matrix4x4 general;
    const float values[16] = {2, 0, 1, 3, -1, 4, 0, 2, 0.5f, 1, 3, -2, 1, 0, 2, 5};
    // Written in storage order, so the first four numbers are the first column. The matrix is not
    // affine, which keeps an inverse that assumes a fixed bottom row from passing.
    for (int i = 0; i < 16; ++i)
        general.data()[i] = values[i];
    EXPECT_EQ(general * general.inverse(), Matrix4x4::identity());
    EXPECT_NEAR(general.inverse().determinant() * general.determinant(), 1.0f, 1e-5f);

    Matrix4x4 singular = Matrix4x4::identity();
    // Two equal columns make the determinant exactly 0. The inverse then is the zero matrix, so
    // callers can detect it instead of receiving infinities.
    singular.SetColumn(2, singular.GetColumn(0));
    EXPECT_EQ(singular.determinant(), 0.0f);
    EXPECT_EQ(singular.inverse(), Matrix4x4::zero());
    EXPECT_FLOAT_EQ(Matrix4x4::Scale({2, 3, 4}).determinant(), 24.0f);
}

TEST(Matrix4x4Layout, ColumnMajorStorageRowColAccess) {
    Matrix4x4 m = Matrix4x4::Translate({7, 8, 9});
    // Element (row, column) is stored at column * 4 + row, which puts the translation column at 12
    // to 14.
    EXPECT_EQ(m.data()[12], 7.0f);
    EXPECT_EQ(m.data()[13], 8.0f);
    EXPECT_EQ(m.data()[14], 9.0f);
    EXPECT_EQ(m(0, 3), 7.0f);
    EXPECT_EQ(m.GetColumn(3), Vector4(7, 8, 9, 1));
    EXPECT_EQ(m.GetRow(0), Vector4(1, 0, 0, 7));
    m(3, 0) = 5;
    // Row 3, column 0 is index 0 * 4 + 3.
    EXPECT_EQ(m.data()[3], 5.0f);
    EXPECT_EQ(m.transpose().GetColumn(0), m.GetRow(0));
    // The row changed above now feeds w: 5 * 1 + 1 = 6.
    EXPECT_EQ(m * Vector4(1, 1, 1, 1), Vector4(8, 9, 10, 6));

    const Matrix4x4 a = Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0));
    const Matrix4x4 b = Matrix4x4::Translate({0, 0, 5});
    // b acts first: the origin moves to (0, 0, 5), and the turn about y carries that to (5, 0, 0).
    ExpectNear((a * b).MultiplyPoint({0, 0, 0}), Vector3(5, 0, 0));
    // Here the turn comes first: (0, 0, 1) becomes (1, 0, 0), then moves to (1, 0, 5).
    ExpectNear((b * a).MultiplyPoint({0, 0, 1}), Vector3(1, 0, 5));
}

TEST(Matrix4x4Projection, PerspectiveMapsFrustumCornersToClipCube) {
    const float fov = 60, aspect = 16.0f / 9.0f, zNear = 0.3f, zFar = 1000;
    const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
    // Half the visible height at distance 1. The field of view is vertical, so only x is
    // multiplied by the aspect.
    const float tanHalf = std::tan(fov * Mathf::Deg2Rad / 2);
    struct Case {
        Vector3 view, ndc;
    };
    // Depth runs from -1 at the near plane to 1 at the far plane. In the last row the depth of 0
    // is not an expected value; it marks depth as unchecked.
    const Case cases[] = {
        {{0, 0, -zNear}, {0, 0, -1}},
        {{0, 0, -zFar}, {0, 0, 1}},
        {{tanHalf * zNear * aspect, tanHalf * zNear, -zNear}, {1, 1, -1}},
        {{-tanHalf * 50 * aspect, tanHalf * 50, -50}, {-1, 1, 0}},
    };
    for (const auto& c : cases) {
        const Vector3 ndc = p.MultiplyPoint(c.view);
        EXPECT_NEAR(ndc.x, c.ndc.x, 1e-4f);
        EXPECT_NEAR(ndc.y, c.ndc.y, 1e-4f);
        if (c.ndc.z != 0) {
            EXPECT_NEAR(ndc.z, c.ndc.z, 1e-4f);
        }
        // Depth resolution falls off towards the far plane, so the way back is only relatively exact.
        ExpectNear(p.inverse().MultiplyPoint(ndc), c.view, 1e-3f * (1 + c.view.magnitude()));
    }
    // Before the divide, w holds the distance in front of the camera.
    EXPECT_NEAR((p * Vector4(0, 0, -7, 1)).w, 7.0f, 1e-5f);

    // Near and far are given as positive distances, although the points they bound have negative
    // z.
    const Matrix4x4 o = Matrix4x4::Ortho(-2, 2, -1, 1, 0.1f, 10);
    ExpectNear(o.MultiplyPoint({2, 1, -0.1f}), Vector3(1, 1, -1));
    ExpectNear(o.MultiplyPoint({-2, -1, -10}), Vector3(-1, -1, 1));
}
