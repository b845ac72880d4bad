#include "lib/utilities/CounterClockwiseComparer.h"
#include "lib/utilities/CounterClockwiseLess.h"

#include <gtest/gtest.h>

#include <algorithm>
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
