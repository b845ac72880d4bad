/*
 * Checks rectangles, planes and rays against values that can be worked out by hand. Rectangle
 * tests settle which edges count as inside, what negative sizes mean, and which setters keep the
 * size. Plane tests settle the sign of distances and when a ray counts as a hit. Ray tests confirm
 * that directions are stored at unit length, which the raycast table relies on when it reads the
 * hit parameter as a distance.
 */
#include "engine/core/Plane.h"
#include "engine/core/Ray.h"
#include "engine/core/Rect.h"

#include "tests/engine/core/MathPrinters.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(RectContains, MinEdgesInclusiveMaxEdgesExclusive) {
    const Rect r(1, 2, 3, 4); // x 1..4, y 2..6
    const std::pair<Vector2, bool> cases[] = {
        {{1, 2}, true},  {{2.5f, 4}, true},    {{3.999f, 5.999f}, true}, {{4, 3}, false},
        {{2, 6}, false}, {{0.999f, 3}, false}, {{2, 1.999f}, false},     {{4, 6}, false},
    };
    for (const auto& [point, inside] : cases)
        EXPECT_EQ(r.Contains(point), inside) << point.x << ", " << point.y;
    // The width runs from x = 1 back to -2. Although 0 lies between, no x is both at least 1 and
    // below -2, so an inverted rectangle contains nothing here.
    EXPECT_FALSE(Rect(1, 2, -3, 4).Contains({0, 3}));
}

TEST(RectOverlaps, TouchingEdgesDoNotOverlap) {
    const Rect r(0, 0, 2, 2);
    const std::pair<Rect, bool> cases[] = {
        {{1, 1, 2, 2}, true},
        {{2, 0, 1, 1}, false},
        {{0, -2, 2, 2}, false},
        {{-1, -1, 4, 4}, true},
        {{0.5f, 0.5f, 0.5f, 0.5f}, true},
        {{3, 3, 1, 1}, false},
    };
    for (const auto& [other, overlaps] : cases) {
        EXPECT_EQ(r.Overlaps(other), overlaps);
        // Asking the other way round must agree, so neither rectangle is privileged.
        EXPECT_EQ(other.Overlaps(r), overlaps);
    }
    // Spans 2 down to 1 on both axes. With the flag set the edges are put in order first, and 1..2
    // overlaps 0..2.
    const Rect inverted(2, 2, -1, -1);
    EXPECT_FALSE(r.Overlaps(inverted));
    EXPECT_TRUE(r.Overlaps(inverted, true));
}

TEST(RectAccessors, EdgesCentreAndNormalizedPoints) {
    Rect r = Rect::MinMaxRect(-1, 2, 3, 4);
    EXPECT_EQ(r, Rect(-1, 2, 4, 2));
    EXPECT_EQ(r.center(), Vector2(1, 3));
    EXPECT_EQ(r.size(), Vector2(4, 2));
    EXPECT_EQ(r.max(), Vector2(3, 4));
    // Moving the left edge keeps the right one at 3, so the width shrinks from 4 to 3.
    r.SetXMin(0);
    EXPECT_EQ(r, Rect(0, 2, 3, 2));
    // Recentring keeps the size: 10 - 3 / 2 = 8.5 and 10 - 2 / 2 = 9.
    r.SetCenter({10, 10});
    EXPECT_EQ(r, Rect(8.5f, 9, 3, 2));
    // Moving the maximum corner keeps the minimum one: 12 - 8.5 = 3.5 and 12 - 9 = 3.
    r.SetMax({12, 12});
    EXPECT_EQ(r.size(), Vector2(3.5f, 3));

    const Rect unit(10, 20, 100, 50);
    EXPECT_EQ(Rect::NormalizedToPoint(unit, {0.5f, 0.2f}), Vector2(60, 30));
    // Inputs are clamped to 0..1 first, so (-1, 2) acts as (0, 1) and gives the corner (10, 20 +
    // 50).
    EXPECT_EQ(Rect::NormalizedToPoint(unit, {-1, 2}), Vector2(10, 70));
    EXPECT_EQ(Rect::PointToNormalized(unit, {60, 30}), Vector2(0.5f, 0.2f));
    EXPECT_EQ(Rect::PointToNormalized(unit, {0, 1000}), Vector2(0, 1));
}

TEST(PlaneQueries, DistanceSideAndClosestPoint) {
    const Plane floor(Vector3(0, 5, 0), Vector3(3, 2, -1)); // y = 2, normal up
    EXPECT_EQ(floor.normal(), Vector3::up());
    // The stored distance is minus the dot of normal and point, -(1 * 2), so it is negative when
    // the plane lies on the normal's side of the origin.
    EXPECT_FLOAT_EQ(floor.distance(), -2.0f);
    EXPECT_FLOAT_EQ(floor.GetDistanceToPoint({7, 5, 9}), 3.0f);
    EXPECT_FLOAT_EQ(floor.GetDistanceToPoint({0, -1, 0}), -3.0f);
    EXPECT_TRUE(floor.GetSide({0, 3, 0}));
    EXPECT_FALSE(floor.GetSide({0, 1, 0}));
    EXPECT_EQ(floor.ClosestPointOnPlane({4, 10, -6}), Vector3(4, 2, -6));
    // The normal is scaled to unit length but the given distance is taken as it is: -1 * 1 + 4 =
    // 3.
    EXPECT_EQ(Plane(Vector3(0, 0, -2), 4.0f).GetDistanceToPoint({0, 0, 1}), 3.0f);
    EXPECT_FLOAT_EQ(floor.flipped().GetDistanceToPoint({7, 5, 9}), -3.0f);
    // Vertex order decides the facing: (b - a) x (c - a) is z x x, which is +y. Swapping two
    // points would turn the normal down.
    const Plane through(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 0));
    EXPECT_EQ(through.normal(), Vector3::up());
}

TEST(PlaneRaycast, HitsAheadOnlyAndReportsEnter) {
    const Plane floor(Vector3::up(), Vector3(0, 2, 0));
    struct Case {
        Vector3 origin, direction;
        bool hit;
        float enter;
    };
    // In the slanted row (3, -4) becomes (0.6, -0.8), and a drop of 4 at 0.8 per unit takes 5. A
    // plane behind the origin is a miss but still reports its negative distance.
    const Case cases[] = {
        {{0, 7, 0}, {0, -1, 0}, true, 5},  // straight down from above
        {{0, -3, 0}, {0, 1, 0}, true, 5},  // from below, through the back face
        {{0, 6, 0}, {3, -4, 0}, true, 5},  // slanted; direction is normalised
        {{0, 7, 0}, {0, 1, 0}, false, -5}, // plane behind the origin
        {{0, 7, 0}, {1, 0, 0}, false, 0},  // parallel
        {{0, 2, 0}, {0, -1, 0}, false, 0}, // starting on the plane
    };
    for (const auto& c : cases) {
        const Ray ray(c.origin, c.direction);
        // A value that no row expects, so a miss that left enter unwritten would fail the check.
        float enter = 123;
        EXPECT_EQ(floor.Raycast(ray, enter), c.hit) << testing::PrintToString(c.origin);
        EXPECT_NEAR(enter, c.enter, 1e-5f) << testing::PrintToString(c.origin);
        if (c.hit) {
            EXPECT_NEAR(ray.GetPoint(enter).y, 2.0f, 1e-5f);
        }
    }
}

TEST(RayBasics, DirectionIsNormalised) {
    Ray ray(Vector3(1, 1, 1), Vector3(0, 0, 10));
    EXPECT_EQ(ray.direction(), Vector3::forward());
    // With the direction cut from length 10 to 1, the parameter is a distance: 1 + 2.5 = 3.5.
    EXPECT_EQ(ray.GetPoint(2.5f), Vector3(1, 1, 3.5f));
    ray.SetDirection(Vector3(0, -3, 0));
    EXPECT_EQ(ray.direction(), Vector3::down());
}
