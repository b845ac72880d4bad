/*
 * Checks the easing curves and the Catmull-Rom sampler against values worked out beforehand. One
 * table, CURVES, pairs an Ease with its function and four reference results, and most of the
 * easing tests loop over it: for lookup, for values inside and outside 0 to 1, for scaling to
 * another range and for the reflected names. Separate tests cover clamping, exact end points, arc
 * borders and invalid enum values. The CurveUtility tests check how many samples are written,
 * where the control points land among them and what happens with unusable input.
 */
#include "lib/interpolation/CurveUtility.h"
#include "lib/interpolation/EasingUtility.h"

#include "engine/core/LogCapture.h"
#include "tests/engine/core/MathPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

using Brindle::Utilites::CurveUtility;
using Brindle::Utilities::Ease;
using Brindle::Utilities::EasingUtility;
using Engine::Vector3;

// Reference values computed in double precision from the closed forms; NAN where the curve has no
// value (a circle arc asked outside itself).
struct Curve {
    // The results are for a range from 0 to 1. Two of the four times lie outside it, at -0.25 and
    // 1.25, because most curves are not clamped there.
    Ease ease;
    EasingUtility::Function function;
    float atQuarter;
    float atHalf;
    float atMinusQuarter;
    float atOneAndQuarter;
};

const Curve CURVES[] = {
    {Ease::Linear, &EasingUtility::Linear, 0.25f, 0.5f, 0.0f, 1.0f},
    {Ease::Spring, &EasingUtility::Spring, 0.6633367f, 1.051016f, 0.0f, 1.0f},
    {Ease::EaseInQuad, &EasingUtility::EaseInQuad, 0.0625f, 0.25f, 0.0625f, 1.5625f},
    {Ease::EaseOutQuad, &EasingUtility::EaseOutQuad, 0.4375f, 0.75f, -0.5625f, 0.9375f},
    {Ease::EaseInOutQuad, &EasingUtility::EaseInOutQuad, 0.125f, 0.5f, 0.125f, 0.875f},
    {Ease::EaseInCubic, &EasingUtility::EaseInCubic, 0.015625f, 0.125f, -0.015625f, 1.953125f},
    {Ease::EaseOutCubic, &EasingUtility::EaseOutCubic, 0.578125f, 0.875f, -0.953125f, 1.015625f},
    {Ease::EaseInOutCubic, &EasingUtility::EaseInOutCubic, 0.0625f, 0.5f, -0.0625f, 1.0625f},
    {Ease::EaseInQuart, &EasingUtility::EaseInQuart, 0.00390625f, 0.0625f, 0.00390625f, 2.441406f},
    {Ease::EaseOutQuart, &EasingUtility::EaseOutQuart, 0.6835938f, 0.9375f, -1.441406f, 0.9960938f},
    {Ease::EaseInOutQuart, &EasingUtility::EaseInOutQuart, 0.03125f, 0.5f, 0.03125f, 0.96875f},
    {Ease::EaseInQuint, &EasingUtility::EaseInQuint, 0.0009765625f, 0.03125f, -0.0009765625f, 3.051758f},
    {Ease::EaseOutQuint, &EasingUtility::EaseOutQuint, 0.7626953f, 0.96875f, -2.051758f, 1.000977f},
    {Ease::EaseInOutQuint, &EasingUtility::EaseInOutQuint, 0.015625f, 0.5f, -0.015625f, 1.015625f},
    {Ease::EaseInSine, &EasingUtility::EaseInSine, 0.07612047f, 0.2928932f, 0.07612047f, 1.382683f},
    {Ease::EaseOutSine, &EasingUtility::EaseOutSine, 0.3826834f, 0.7071068f, -0.3826834f, 0.9238795f},
    {Ease::EaseInOutSine, &EasingUtility::EaseInOutSine, 0.1464466f, 0.5f, 0.1464466f, 0.8535534f},
    {Ease::EaseInExpo, &EasingUtility::EaseInExpo, 0.005524272f, 0.03125f, 0.0001726335f, 5.656854f},
    {Ease::EaseOutExpo, &EasingUtility::EaseOutExpo, 0.8232233f, 0.96875f, -4.656854f, 0.9998274f},
    {Ease::EaseInOutExpo, &EasingUtility::EaseInOutExpo, 0.015625f, 0.5f, 1.525879e-05f, 0.9999847f},
    {Ease::EaseInCirc, &EasingUtility::EaseInCirc, 0.03175416f, 0.1339746f, 0.03175416f, NAN},
    {Ease::EaseOutCirc, &EasingUtility::EaseOutCirc, 0.6614378f, 0.8660254f, NAN, 0.9682458f},
    {Ease::EaseInOutCirc, &EasingUtility::EaseInOutCirc, 0.0669873f, 0.5f, 0.0669873f, 0.9330127f},
    {Ease::EaseInBounce, &EasingUtility::EaseInBounce, 0.02734375f, 0.234375f, -0.6445312f, 0.5273438f},
    {Ease::EaseOutBounce, &EasingUtility::EaseOutBounce, 0.4726562f, 0.765625f, 0.4726562f, 1.644531f},
    {Ease::EaseInOutBounce, &EasingUtility::EaseInOutBounce, 0.1171875f, 0.5f, -1.117188f, 2.117188f},
    {Ease::EaseInBack, &EasingUtility::EaseInBack, -0.06413656f, -0.0876975f, -0.1485609f, 2.617805f},
    {Ease::EaseOutBack, &EasingUtility::EaseOutBack, 0.8174097f, 1.087697f, -1.617805f, 1.148561f},
    {Ease::EaseInOutBack, &EasingUtility::EaseInOutBack, -0.09968184f, 0.5f, -0.5490455f, 1.549046f},
    {Ease::EaseInElastic, &EasingUtility::EaseInElastic, -0.005524272f, -0.015625f, 8.631675e-05f, 2.828427f},
    {Ease::EaseOutElastic, &EasingUtility::EaseOutElastic, 0.9116117f, 1.015625f, -1.828427f, 0.9999137f},
    {Ease::EaseInOutElastic, &EasingUtility::EaseInOutElastic, -0.0078125f, 0.5f, 1.525879e-05f, 0.9999847f},
};

void ExpectCurveValue(float expected, float actual, float t) {
    // NaN compares unequal to everything, itself included, so a closeness check could never pass
    // for it.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << "at " << t << " got " << actual;
    } else {
        // The fixed part of the tolerance serves results near zero, the relative part large ones:
        // for 5.656854 the two add up to about 1.3e-5.
        EXPECT_NEAR(expected, actual, 2e-6f + 2e-6f * std::fabs(expected)) << "at " << t;
    }
}

TEST(EasingUtility, TableHoldsEachCurveUnderItsEaseValue) {
    // Catches a curve that was added to the utility but not here; the loop alone would pass
    // without it.
    ASSERT_EQ(std::size(CURVES), EasingUtility::FUNCTION_COUNT);
    for (const Curve& curve : CURVES) {
        // Puts the curve's name into failure messages, which would otherwise not tell which row
        // failed.
        SCOPED_TRACE(std::string(ReflectEnum(curve.ease).NameOf(curve.ease)));
        EXPECT_EQ(EasingUtility::Get(curve.ease), curve.function);
    }
}

TEST(EasingUtility, CurvesInsideAndOutsideZeroToOne) {
    for (const Curve& curve : CURVES) {
        SCOPED_TRACE(std::string(ReflectEnum(curve.ease).NameOf(curve.ease)));
        ExpectCurveValue(curve.atQuarter, EasingUtility::Evaluate01(curve.ease, 0.25f), 0.25f);
        ExpectCurveValue(curve.atHalf, EasingUtility::Evaluate01(curve.ease, 0.5f), 0.5f);
        ExpectCurveValue(curve.atMinusQuarter, EasingUtility::Evaluate01(curve.ease, -0.25f), -0.25f);
        ExpectCurveValue(curve.atOneAndQuarter, EasingUtility::Evaluate01(curve.ease, 1.25f), 1.25f);
    }
}

// A start other than 0 and a falling range catch curves that mix up start, end and their difference.
TEST(EasingUtility, CurvesScaleToAnyRangeAndHitTheirEnds) {
    const float start = 2.0f;
    const float end = -3.0f;
    for (const Curve& curve : CURVES) {
        SCOPED_TRACE(std::string(ReflectEnum(curve.ease).NameOf(curve.ease)));
        // 0.8 lies past the midpoint, so the second half of the InOut curves is scaled as well.
        // For Linear at 0.25 the expected value is 2 - 5 * 0.25 = 0.75.
        for (float t : {0.25f, 0.5f, 0.8f}) {
            EXPECT_NEAR(curve.function(start, end, t),
                        start + (end - start) * EasingUtility::Evaluate01(curve.ease, t), 1e-5f)
                << "at " << t;
        }
        // The exponential curves do not quite touch their ends, since 2^(10(t - 1)) is still 2^-10
        // at t = 0. Over this range EaseInExpo starts at 2 - 5/1024, about 1.9951, and EaseOutExpo
        // stops as far short of -3. The InOut form halves the gap to 2^-11. At a tolerance of 1e-6
        // these gaps would fail against the plain ends.
        float atZero = start;
        float atOne = end;
        if (curve.ease == Ease::EaseInExpo) atZero = start + (end - start) * 0x1p-10f;
        if (curve.ease == Ease::EaseOutExpo) atOne = start + (end - start) * (1.0f - 0x1p-10f);
        if (curve.ease == Ease::EaseInOutExpo) {
            atZero = start + (end - start) * 0x1p-11f;
            atOne = start + (end - start) * (1.0f - 0x1p-11f);
        }
        EXPECT_NEAR(curve.function(start, end, 0.0f), atZero, 1e-6f);
        EXPECT_NEAR(curve.function(start, end, 1.0f), atOne, 1e-6f);
    }
}

// Linear and Spring hold at 0 or 1 beyond the range, while EaseInQuad at 2 runs on to 4.
TEST(EasingUtility, OnlyLinearAndSpringClamp) {
    EXPECT_EQ(EasingUtility::Evaluate01(Ease::Linear, 1.5f), 1.0f);
    EXPECT_EQ(EasingUtility::Evaluate01(Ease::Linear, -0.5f), 0.0f);
    EXPECT_EQ(EasingUtility::Evaluate01(Ease::Spring, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(EasingUtility::Evaluate01(Ease::EaseInQuad, 2.0f), 4.0f);
}

// Exact comparison is intended. With the formula alone, the range 3 to 5 would end at about 3 + 2
// * 1.00049 = 5.001, so t = 1 has to return the end value itself.
TEST(EasingUtility, ElasticEndsAreExactWhereTheFormulaWouldMissThem) {
    EXPECT_EQ(EasingUtility::EaseOutElastic(3.0f, 5.0f, 1.0f), 5.0f);
    EXPECT_EQ(EasingUtility::EaseOutElastic(3.0f, 5.0f, 0.0f), 3.0f);
    EXPECT_EQ(EasingUtility::EaseInElastic(3.0f, 5.0f, 1.0f), 5.0f);
    EXPECT_EQ(EasingUtility::EaseInOutElastic(3.0f, 5.0f, 1.0f), 5.0f);
    // Just inside the end the decaying wave still shows: the formula alone gives about 1.00049.
    EXPECT_NEAR(EasingUtility::Evaluate01(Ease::EaseOutElastic, std::nextafter(1.0f, 0.0f)), 1.00049f, 1e-5f);
}

// The arcs meet at 1/2.75, 2/2.75 and 2.5/2.75, about 0.364, 0.727 and 0.909. So 0.5 tests the
// second arc, 0.75 and 0.85 the two sides of the third, and 0.95 and 1 the fourth. At 0.5 the
// value is 7.5625 * (0.5 - 1.5/2.75)² + 0.75 = 0.765625. The first arc is covered by the table's
// value at 0.25.
TEST(EasingUtility, BounceSegments) {
    EXPECT_FLOAT_EQ(EasingUtility::Evaluate01(Ease::EaseOutBounce, 0.5f), 0.765625f);
    EXPECT_FLOAT_EQ(EasingUtility::Evaluate01(Ease::EaseOutBounce, 0.75f), 0.97265625f);
    EXPECT_FLOAT_EQ(EasingUtility::Evaluate01(Ease::EaseOutBounce, 0.85f), 0.94515625f);
    EXPECT_FLOAT_EQ(EasingUtility::Evaluate01(Ease::EaseOutBounce, 0.95f), 0.98453125f);
    EXPECT_NEAR(EasingUtility::Evaluate01(Ease::EaseOutBounce, 1.0f), 1.0f, 1e-6f);
}

// The third arc ends at 2.5 / 2.75 taken exactly: the last float below it still belongs to the third
// arc (0.99999994), where a threshold rounded to the float 0.9090909f would give the fourth (1).
TEST(EasingUtility, BounceThirdArcEndsAtTheExactThreshold) {
    EXPECT_EQ(EasingUtility::Evaluate01(Ease::EaseOutBounce, 0.909090877f), 0.99999994f);
}

TEST(EasingUtility, EaseOutsideTheEnumerationThrowsOutOfRange) {
    // -1 and 32 lie directly outside the 32 entries, where an off-by-one bound would show; 1000 is
    // far beyond them.
    for (int value : {-1, 32, 1000}) {
        EXPECT_THROW(EasingUtility::Get(static_cast<Ease>(value)), std::out_of_range) << value;
        EXPECT_THROW(EasingUtility::Evaluate01(static_cast<Ease>(value), 0.5f), std::out_of_range) << value;
    }
}

TEST(EasingUtility, SceneFilesNameEveryEase) {
    // The table fetched through one value is then queried for all the others.
    const auto& table = ReflectEnum(Ease::Linear);
    for (const Curve& curve : CURVES)
        EXPECT_TRUE(table.Contains(curve.ease));
    // Stops the test if the name is missing, because the next line dereferences the optional.
    ASSERT_TRUE(table.Find("EaseInOutElastic").has_value());
    EXPECT_EQ(*table.Find("EaseInOutElastic"), Ease::EaseInOutElastic);
    EXPECT_EQ(table.NameOf(Ease::EaseOutBack), "EaseOutBack");
}

TEST(CurveUtility, CatmullRomPassesThroughEveryControlPoint) {
    const std::vector<Vector3> points{{0, 0, 0}, {1, 2, 0}, {3, 0, 1}};
    // Starts longer than needed and filled with nines, so the size check proves that the sampler
    // shrinks the vector and does not only overwrite its front.
    std::vector<Vector3> result(20, Vector3(9, 9, 9));
    CurveUtility::GetCatmullRom(points, 4, result);
    // Three points make two segments of 4 samples. The first segment stops short of its end, at t
    // = 3/4, because the second begins on that point at index 4; the last segment runs up to t = 1
    // and so puts P2 at index 7.
    ASSERT_EQ(result.size(), 8u);
    EXPECT_EQ(result[0], points[0]);
    EXPECT_EQ(result[4], points[1]);
    EXPECT_EQ(result[7], points[2]);
    // Hand-computed Hermite samples: the first segment at t = 1/4 (full chord as its start tangent,
    // half of P2 - P0 at its end) and the last at t = 1/3 (its step is 1 / (n - 1)).
    EXPECT_EQ(result[1], Vector3(0.2265625f, 0.59375f, -0.0234375f));
    // At t = 1/3 the Hermite weights are 20/27, 4/27, 7/27 and -2/27. With tangents of 1.5 and 2
    // in x this gives 20/27 + 6/27 + 21/27 - 4/27 = 43/27, about 1.5926.
    EXPECT_EQ(result[5], Vector3(1.5925926f, 1.6296296f, 0.2592593f));
}

// With two points both tangents are the full chord, which makes the curve the straight segment at
// uniform speed; a halved end tangent would bunch the samples towards the ends.
TEST(CurveUtility, TwoPointsGiveEvenlySpacedSegment) {
    // Starting at the origin lets the expected sample be the second point times k/4: for k = 1
    // that is (1, 2, -1).
    const std::vector<Vector3> points{{0, 0, 0}, {4, 8, -4}};
    std::vector<Vector3> result;
    CurveUtility::GetCatmullRom(points, 5, result);
    ASSERT_EQ(result.size(), 5u);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(result[k], points[1] * (k / 4.0f)) << k;
}

TEST(CurveUtility, ResolutionBelowTwoUsesTwoSamplesPerSegment) {
    const std::vector<Vector3> points{{0, 0, 0}, {1, 0, 0}, {2, 1, 0}};
    // One, zero and a negative number are all raised to 2. Two segments then give four samples,
    // with the middle point at index 2 and the last at index 3.
    for (int resolution : {1, 0, -5}) {
        std::vector<Vector3> result;
        CurveUtility::GetCatmullRom(points, resolution, result);
        ASSERT_EQ(result.size(), 4u) << resolution;
        EXPECT_EQ(result[2], points[1]);
        EXPECT_EQ(result[3], points[2]);
    }
}

TEST(CurveUtility, TooFewPointsWarnAndLeaveResultAlone) {
    // Has to exist before the calls below in order to catch their warnings.
    Engine::LogCapture log;
    const std::vector<Vector3> one{{1, 1, 1}};
    std::vector<Vector3> result{{5, 5, 5}, {6, 6, 6}};
    CurveUtility::GetCatmullRom(one, 4, result);
    // An empty list is refused in the same way as a single point, which brings the count to two;
    // `result` must keep its old size and contents through both calls.
    CurveUtility::GetCatmullRom({}, 4, result);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "Invalid argument"), 2) << log.Dump();
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0], Vector3(5, 5, 5));
}

} // namespace
