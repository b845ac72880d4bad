#include "lib/utilities/CounterClockwiseComparer.h"
#include "lib/utilities/CounterClockwiseLess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

using namespace Brindle::Miscellaneous;
using Engine::Vector2;

namespace {

const Vector2 kCenter(1, 1);

// Points about kCenter in ascending (counter-clockwise) order: from just left of straight up,
// round through left, down and right, to straight up; nearer first on a common ray; the centre
// itself sorts between the bottom and the right half.
std::vector<Vector2> AscendingFixture() {
    return {{0, 2}, {-1, 3}, {0, 1}, {0, 0}, {1, 0}, {1, -1}, {1, 1},
            {2, 0}, {2, 1},  {3, 1}, {2, 2}, {1, 2}, {1, 4}};
}

TEST(CounterClockwiseComparerTest, CompareNeverAnswersZero) {
    const CounterClockwiseComparer comparer(kCenter);
    EXPECT_EQ(comparer.Origin(), kCenter);
    for (const Vector2& p : AscendingFixture())
        EXPECT_EQ(comparer.Compare(p, p), -1);
    EXPECT_EQ(comparer.Compare({1, 2}, {2, 1}), 1); // straight up comes first clockwise
    EXPECT_EQ(comparer.Compare({2, 1}, {1, 2}), -1);
    EXPECT_EQ(comparer.Compare({1, 4}, {1, 2}), 1); // farther first on a ray
}

TEST(CounterClockwiseComparerTest, LessSortsTheFixtureAndIsAStrictWeakOrdering) {
    const std::vector<Vector2> ascending = AscendingFixture();
    const CounterClockwiseComparer comparer(kCenter);
    const CounterClockwiseLess less(comparer);

    std::vector<Vector2> points = ascending;
    for (const Vector2& p : ascending)
        points.push_back(p); // every point twice: the raw comparer is unsafe here
    std::reverse(points.begin(), points.end());
    std::rotate(points.begin(), points.begin() + 5, points.end());
    std::sort(points.begin(), points.end(), less);
    for (std::size_t i = 0; i < ascending.size(); ++i) {
        EXPECT_EQ(points[2 * i], ascending[i]) << i;
        EXPECT_EQ(points[2 * i + 1], ascending[i]) << i;
    }

    for (const Vector2& a : ascending) {
        EXPECT_FALSE(less(a, a));
        EXPECT_EQ(less.Compare(a, a), 0);
        for (const Vector2& b : ascending) {
            if (a == b) continue;
            EXPECT_NE(less(a, b), less(b, a)) << a.x << "," << a.y << " vs " << b.x << "," << b.y;
            EXPECT_EQ(less(a, b), comparer.Compare(a, b) < 0); // the raw order wherever it is sound
            for (const Vector2& c : ascending) {
                if (less(a, b) && less(b, c)) {
                    EXPECT_TRUE(less(a, c));
                }
            }
        }
    }
}

// Points a few float steps off rays through an off-grid centre (and off the vertical line), where
// a rounded cross product calls nearly collinear triples both ways.
std::vector<Vector2> JitteredNearlyCollinear(Vector2 center) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> steps(-3, 3);
    auto jitter = [&](float v) {
        const int n = steps(random);
        for (int k = 0; k < std::abs(n); ++k)
            v = std::nextafter(v, n > 0 ? INFINITY : -INFINITY);
        return v;
    };
    std::vector<Vector2> points;
    const Vector2 directions[] = {{0.6f, 0.8f}, {-0.28f, -0.96f}, {1e-6f, 1.0f}};
    for (const Vector2& d : directions) {
        for (int i = 0; i < 41; ++i) {
            const float t = 0.5f + 0.37f * static_cast<float>(i);
            points.emplace_back(jitter(center.x + t * d.x), jitter(center.y + t * d.y));
        }
    }
    return points;
}

TEST(CounterClockwiseComparerTest, LessStaysAStrictWeakOrderingOnNearlyCollinearPoints) {
    const Vector2 center(0.1f, 0.3f);
    const std::vector<Vector2> points = JitteredNearlyCollinear(center);
    const CounterClockwiseLess less(center);
    int intransitive = 0;
    int asymmetric = 0;
    for (const Vector2& a : points) {
        for (const Vector2& b : points) {
            const bool ab = less(a, b);
            const bool ba = less(b, a);
            // Equivalent only when identical.
            const bool same = a.x == b.x && a.y == b.y;
            asymmetric += (ab && ba) || (!ab && !ba && !same);
            if (!ab) continue;
            for (const Vector2& c : points)
                intransitive += less(b, c) && !less(a, c);
        }
    }
    EXPECT_EQ(asymmetric, 0);
    EXPECT_EQ(intransitive, 0);

    std::vector<Vector2> sorted = points;
    std::sort(sorted.begin(), sorted.end(), less);
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), less));
}

TEST(CounterClockwiseComparerTest, OrientationSignIsExact) {
    // (1 + 2^-23)(1 - 2^-23) rounds to 1 in float, so a float cross product calls these collinear.
    const float e = std::ldexp(1.0f, -23);
    EXPECT_EQ(CounterClockwiseComparer::OrientationSign({0, 0}, {1 + e, 1}, {1, 1 - e}), -1);
    EXPECT_EQ(CounterClockwiseComparer::OrientationSign({0, 0}, {1, 1 - e}, {1 + e, 1}), 1);
    EXPECT_EQ(CounterClockwiseComparer::OrientationSign({1, 1}, {2, 2}, {3, 3}), 0);
}

TEST(CounterClockwiseComparerTest, IsCounterClockwiseComparesAnglesFromStraightUp) {
    struct Case {
        Vector2 first, second;
        int expected;
    };
    const Case cases[] = {
        {{1, 2}, {1, 2}, 0},                       // equal points
        {{1, 2}, {2, 1}, 1},                       // up (angle 0) before right (angle pi/2)
        {{2, 1}, {1, 2}, -1}, {{0, 1}, {2, 1}, 1}, // left (-pi/2) has the smaller angle
        {{1, 2}, {1, 3}, 1},                       // same ray: the nearer first
        {{1, 3}, {1, 2}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CounterClockwiseComparer::IsCounterClockwise(c.first, c.second, kCenter), c.expected)
            << c.first.x << "," << c.first.y << " vs " << c.second.x << "," << c.second.y;
}

} // namespace
