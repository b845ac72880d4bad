/*
 * Checks a chain of points that is addressed by distance along it or by a fraction of its length.
 * Many tests share a small L-shaped chain whose lengths are easy to follow by hand, and compare
 * lookups, positions, projections and directions with worked values. Distances off the chain are
 * expected to pin to its ends, while NaN distances and bad indices are expected to throw. Tests
 * that change the points also check the lengths that depend on them.
 */
#include "lib/curves/Polyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using Brindle::Curves::Polyline;
using Brindle::Curves::PolylineProjection;
using Engine::Vector3;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Three along x, then four up y: length 7 with an inner vertex at distance 3.
Polyline Corner() {
    return Polyline({0, 0, 0}, {3, 0, 0}, std::vector<Vector3>{{3, 4, 0}});
}

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& label) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << label;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << label;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << label;
}

// Runs f and compares the exception's text. ADD_FAILURE only records a failure, so a call that
// throws nothing is reported and the test goes on; something not derived from std::exception
// passes this handler and fails the test in GoogleTest.
template <typename F>
void ExpectThrowsWith(F&& f, const std::string& message, const std::string& label) {
    try {
        f();
        ADD_FAILURE() << label << ": nothing thrown";
    } catch (const std::exception& e) {
        EXPECT_EQ(e.what(), message) << label;
    }
}

TEST(PolylineTest, KeepsCumulativeLengths) {
    const Polyline line = Corner();
    EXPECT_EQ(line.Count(), 3);
    EXPECT_FLOAT_EQ(line.Length(), 7.0f);
    EXPECT_FLOAT_EQ(line.GetSegmentLength(0), 3.0f);
    EXPECT_FLOAT_EQ(line.GetSegmentLength(1), 4.0f);
    // The cumulative lengths are 0, 3 and 7, and the length between two points is the difference
    // of two entries, whichever index comes first.
    EXPECT_FLOAT_EQ(line.GetLengthBetween(2, 0), 7.0f);
    EXPECT_FLOAT_EQ(line.GetLengthBetween(1, 2), 4.0f);
    std::vector<Vector3> seen(line.begin(), line.end());
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2], Vector3(3, 4, 0));
    // Three points make two segments, so 2 is the first bad segment index, while 3 is the first
    // bad point index.
    EXPECT_THROW((void)line.GetSegmentLength(2), std::out_of_range);
    EXPECT_THROW((void)line.GetLengthBetween(0, 3), std::out_of_range);
}

TEST(PolylineTest, FindsTheSegmentOfADistanceOrPercentage) {
    const Polyline line = Corner();
    struct Case {
        float distance;
        int segment;
    };
    // The inner vertex (3) belongs to segment 0, the one the binary search probes first.
    const Case cases[] = {{0, 0},  {2.9f, 0}, {3, 0},     {3.5f, 1}, {7, 1},
                          {-5, 0}, {100, 1},  {-kInf, 0}, {kInf, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(line.GetSegmentByDistance(c.distance), c.segment) << c.distance;
    // Half of 7 is 3.5, past the vertex at 3 and so in segment 1.
    EXPECT_EQ(line.GetSegmentByPercentage(0.5f), 1);
    EXPECT_EQ(line.GetSegmentByPercentage(-1), 0);
    EXPECT_EQ(line.GetSegmentByPercentage(2), 1);

    // NaN compares false with every number, so it fits no segment and no end; the infinities still
    // have a side and pin to it.
    ExpectThrowsWith([&] { (void)line.GetSegmentByDistance(kNaN); }, "Segment not found!", "distance NaN");
    ExpectThrowsWith([&] { (void)line.GetSegmentByPercentage(kNaN); }, "Segment not found!",
                     "percentage NaN");
    ExpectThrowsWith([&] { (void)line.EvaluatePositionByDistance(kNaN); }, "Segment not found!",
                     "position NaN");
}

TEST(PolylineTest, EvaluatesPositionsPinnedToTheEnds) {
    const Polyline line = Corner();
    struct Case {
        float distance;
        Vector3 expected;
    };
    // Distance 5 uses up the 3 of the first segment and goes 2 up the second, which gives (3, 2,
    // 0).
    const Case cases[] = {{5, {3, 2, 0}},       {-1, {0, 0, 0}},   {10, {3, 4, 0}},   {3, {3, 0, 0}},
                          {1.5f, {1.5f, 0, 0}}, {kInf, {3, 4, 0}}, {-kInf, {0, 0, 0}}};
    for (const Case& c : cases)
        ExpectNear(line.EvaluatePositionByDistance(c.distance), c.expected,
                   "distance " + std::to_string(c.distance));
    ExpectNear(line.EvaluatePositionByPercentage(0.5f), {3, 0.5f, 0}, "percentage 0.5");
    ExpectNear(line.EvaluatePositionByPercentage(-2), {0, 0, 0}, "percentage -2");
    ExpectNear(line.EvaluatePositionByPercentage(2), {3, 4, 0}, "percentage 2");
}

TEST(PolylineTest, ProjectsOntoTheClosestSegment) {
    struct Case {
        Vector3 query, point;
        int segment;
        float distance, percentage;
    };
    // For (5, 1, 0), segment 0 comes no closer than its end (3, 0, 0), about 2.24 away, and
    // segment 1 reaches (3, 1, 0) at distance 2. That point lies 3 + 1 = 4 along the chain, hence
    // 4/7. A query beyond an end, such as (-2, -2, 0), gets the end point.
    const Case cases[] = {
        {{5, 1, 0}, {3, 1, 0}, 1, 4, 4.0f / 7.0f},  {{-2, -2, 0}, {0, 0, 0}, 0, 0, 0},
        {{10, 10, 0}, {3, 4, 0}, 1, 7, 1},          {{1, 5, 9}, {3, 4, 0}, 1, 7, 1},
        {{4, -1, 0}, {3, 0, 0}, 0, 3, 3.0f / 7.0f}, // both segments reach (3,0,0): the earlier wins
    };
    const Polyline line = Corner();
    for (const Case& c : cases) {
        const PolylineProjection p = line.Project(c.query);
        const std::string label = "query " + std::to_string(c.query.x) + "," + std::to_string(c.query.y);
        ExpectNear(p.Point, c.point, label);
        EXPECT_EQ(p.ClosestSegment, c.segment) << label;
        EXPECT_NEAR(p.Distance, c.distance, 1e-5f) << label;
        EXPECT_NEAR(p.Percentage, c.percentage, 1e-6f) << label;
    }

    // Equally close to two distinct points: the earlier segment keeps it.
    const Polyline roof({0, 0, 0}, {1, 1, 0}, std::vector<Vector3>{{2, 0, 0}});
    // The query is about 0.71 from both (0.5, 0.5, 0) and (1.5, 0.5, 0), so a later segment must
    // be strictly closer to win.
    const PolylineProjection tie = roof.Project({1, 0, 0});
    EXPECT_EQ(tie.ClosestSegment, 0);
    ExpectNear(tie.Point, {0.5f, 0.5f, 0}, "tie");
}

TEST(PolylineTest, DirectionTurnsIntoTheNextSegmentOverTheSmoothedPart) {
    const Polyline line = Corner();
    const float h = std::sqrt(0.5f);
    struct Case {
        float distance, smoothness;
        Vector3 expected;
    };
    // Smoothness is the share of the segment, counted back from its end, over which the direction
    // turns. At distance 2.25 on a segment of length 3, t is 0.75; smoothness 0.5 starts the turn
    // at t = 0.5, so half of it is done. At distance 1, t is about 0.33 and the turn has not
    // begun.
    const Case cases[] = {
        {2, 0, {1, 0, 0}},      {2.25f, 0.5f, {h, h, 0}}, // t 0.75, w 0.25: halfway through the turn
        {1, 0.5f, {1, 0, 0}},                             // before the smoothed part
        {3, 0.5f, {0, 1, 0}},                             // the vertex reaches the next direction
        {1.5f, 1, {h, h, 0}},   {1.5f, 2, {h, h, 0}},     // beyond 1 the turn still spans the whole segment
        {6.9f, 1, {0, 1, 0}},                             // the last segment never turns
        {2.25f, -1, {1, 0, 0}}, {2.25f, kNaN, {1, 0, 0}}, // no smoothness to speak of
        {3, 1e-45f, {1, 0, 0}}, // too small to leave room for a turn, and no 0/0 for it
        {-4, 1, {1, 0, 0}},     {kInf, 1, {0, 1, 0}},
    };
    for (const Case& c : cases)
        ExpectNear(line.EvaluateDirectionByDistance(c.distance, c.smoothness), c.expected,
                   std::to_string(c.distance) + " / " + std::to_string(c.smoothness));
    ExpectNear(line.EvaluateDirectionByPercentage(0.5f, 0), {0, 1, 0}, "percentage 0.5");

    // A U-turn cancels halfway: the segment's own direction stands in for the zero vector.
    const Polyline back({0, 0, 0}, {2, 0, 0}, std::vector<Vector3>{{0, 0, 0}});
    ExpectNear(back.EvaluateDirectionByDistance(1, 1), {1, 0, 0}, "u-turn");
}

TEST(PolylineTest, PointAccessIsCheckedAndRecomputesOnChange) {
    Polyline line = Corner();
    for (int index : {3, -1, 100}) {
        ExpectThrowsWith([&] { (void)line[index]; }, "Trying to access a point outside the Polyline.",
                         "read " + std::to_string(index));
        ExpectThrowsWith([&] { line.SetPoint(index, {}); }, "Trying to access a point outside the Polyline.",
                         "write " + std::to_string(index));
    }

    // Floats near 4 are about 4.8e-7 apart, so 4.000001f differs from 4, and the exact comparison
    // below shows that the old value stays.
    line.SetPoint(2, {3, 4.000001f, 0}); // equal within the vector tolerance: nothing changes
    EXPECT_EQ(line[2].y, 4.0f);
    EXPECT_FLOAT_EQ(line.Length(), 7.0f);

    line.SetPoint(2, {3, 10, 0});
    EXPECT_FLOAT_EQ(line.Length(), 13.0f);
    ExpectNear(line.EvaluatePositionByDistance(13), {3, 10, 0}, "moved end");
}

TEST(PolylineTest, FewerThanTwoPointsAreRefusedAndChangeNothing) {
    Polyline line = Corner();
    const std::vector<Vector3> one{{5, 5, 5}};
    for (const std::vector<Vector3>& points : {std::vector<Vector3>{}, one}) {
        // A refused Set must leave the old chain whole, so the count, the length and a position
        // past the vertex are read again after it.
        ExpectThrowsWith([&] { line.Set(points); }, "A Polyline needs to contain at least two points.",
                         std::to_string(points.size()) + " points");
        EXPECT_EQ(line.Count(), 3);
        EXPECT_FLOAT_EQ(line.Length(), 7.0f);
        ExpectNear(line.EvaluatePositionByDistance(5), {3, 2, 0}, "after the refusal");
    }
    EXPECT_THROW(Polyline{one}, std::invalid_argument);

    line.Set({1, 0, 0}, {1, 0, 5});
    EXPECT_EQ(line.Count(), 2);
    EXPECT_FLOAT_EQ(line.Length(), 5.0f);
}

TEST(PolylineTest, RepeatedPointsStayFinite) {
    // Segment 0 has no length: it projects and evaluates to its one point and borrows the next
    // segment's direction.
    const Polyline stutter({0, 0, 0}, {0, 0, 0}, std::vector<Vector3>{{2, 0, 0}, {2, 0, 0}});
    EXPECT_FLOAT_EQ(stutter.Length(), 2.0f);
    // The middle segment runs from x = 0 to 2 and takes the query at its midpoint. The empty
    // segment before it adds 0, so the distance is 1 and the percentage 1/2.
    const PolylineProjection p = stutter.Project({1, 1, 0});
    ExpectNear(p.Point, {1, 0, 0}, "projection");
    EXPECT_EQ(p.ClosestSegment, 1);
    EXPECT_FLOAT_EQ(p.Distance, 1.0f);
    EXPECT_FLOAT_EQ(p.Percentage, 0.5f);
    // 2 and 5 reach the end, where the last segment has no length either and no later one to
    // borrow from; the direction is still (1, 0, 0).
    for (float d : {0.0f, 1.0f, 2.0f, 5.0f}) {
        ExpectNear(stutter.EvaluateDirectionByDistance(d, 0.5f), {1, 0, 0}, "direction " + std::to_string(d));
        ExpectNear(stutter.EvaluatePositionByDistance(d), {std::fmin(d, 2.0f), 0, 0},
                   "position " + std::to_string(d));
    }

    // One point twice: no length and no direction at all.
    const Polyline dot({4, 5, 6}, {4, 5, 6});
    EXPECT_EQ(dot.Length(), 0.0f);
    ExpectNear(dot.EvaluatePositionByPercentage(0.5f), {4, 5, 6}, "dot position");
    EXPECT_EQ(dot.EvaluateDirectionByDistance(0, 1), Vector3::zero());
    const PolylineProjection q = dot.Project({0, 0, 0});
    ExpectNear(q.Point, {4, 5, 6}, "dot projection");
    // A fraction of a zero length would be 0/0, so a plain 0 is expected.
    EXPECT_EQ(q.Percentage, 0.0f);
    EXPECT_EQ(q.Distance, 0.0f);
}

TEST(PolylineTest, HugeFiniteCoordinatesGiveFiniteAnswers) {
    // Squares of these overflow single precision; the chain's length does not.
    const Polyline wide({-1e30f, 0, 0}, {1e30f, 0, 0});
    EXPECT_FLOAT_EQ(wide.Length(), 2e30f);
    // The squared distances reach 1e60, above the float limit of about 3.4e38. The midpoint lies
    // 1e30 along a length of 2e30, hence 0.5.
    const PolylineProjection p = wide.Project({0, 1e30f, 0});
    ExpectNear(p.Point, {0, 0, 0}, "projection");
    EXPECT_FLOAT_EQ(p.Percentage, 0.5f);
    ExpectNear(wide.EvaluateDirectionByPercentage(0.25f, 1), {1, 0, 0}, "direction");

    const Polyline tiny({0, 0, 0}, {1e-30f, 0, 0}); // below the vectors' own normalisation floor
    // The square of 1e-30 underflows to 0 in a float, so a length taken from it would lose the
    // direction.
    ExpectNear(tiny.EvaluateDirectionByDistance(0, 0), {1, 0, 0}, "tiny direction");
}

TEST(PolylineTest, ReverseRunsTheChainBackwards) {
    Polyline line = Corner();
    line.Reverse();
    EXPECT_EQ(line[0], Vector3(3, 4, 0));
    EXPECT_FLOAT_EQ(line.Length(), 7.0f);
    EXPECT_FLOAT_EQ(line.GetSegmentLength(0), 4.0f);
    // The reversed chain runs 4 down y and then 3 back along x, so distance 5 is 1 past the vertex
    // at (3, 0, 0).
    ExpectNear(line.EvaluatePositionByDistance(5), {2, 0, 0}, "reversed");
}

TEST(PolylineTest, SimplifyDropsPointsWithinTheTolerance) {
    const std::vector<Vector3> bent{{0, 0, 0}, {1, 0.1f, 0}, {2, 0, 0}, {2, 5, 0}};
    const std::vector<Vector3> loop{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}};
    struct Case {
        std::vector<Vector3> points;
        float tolerance;
        std::vector<Vector3> expected;
    };
    // In bent, (2, 0, 0) lies about 1.86 from the line between the ends and stays at tolerance
    // 0.5; (1, 0.1, 0) lies 0.1 from the line between its neighbours, so it goes at 0.5 and stays
    // at 0.05. In loop at tolerance 1, (1, 1, 0) is about 1.41 from the shared end and stays, and
    // (1, 0, 0) is about 0.71 from the line to it and goes. Zero, negative and NaN tolerances drop
    // nothing.
    const Case cases[] = {
        {bent, 0, bent},
        {bent, -1, bent},
        {bent, kNaN, bent},
        {bent, 0.05f, bent},
        {bent, 0.5f, {{0, 0, 0}, {2, 0, 0}, {2, 5, 0}}},
        {bent, kInf, {{0, 0, 0}, {2, 5, 0}}},
        {loop, 0.1f, loop}, // first and last coincide: distances are to that point
        {loop, 1.0f, {{0, 0, 0}, {1, 1, 0}, {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        Polyline line(c.points);
        line.Simplify(c.tolerance);
        const std::vector<Vector3> kept(line.begin(), line.end());
        // Stops on a wrong count, so the loop below can index both vectors.
        ASSERT_EQ(kept.size(), c.expected.size()) << c.tolerance;
        for (size_t i = 0; i < kept.size(); ++i)
            EXPECT_EQ(kept[i], c.expected[i]) << c.tolerance << " #" << i;
        // A chain built afresh from the expected points supplies the length, so lengths left over
        // from the dropped points would show.
        Polyline fresh(c.expected);
        EXPECT_FLOAT_EQ(line.Length(), fresh.Length()) << c.tolerance;
    }
}

} // namespace
