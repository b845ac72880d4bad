/*
 * Runs LineUtility::Simplify over a table of polylines and tolerances and compares the kept
 * points, in order, with lists worked by hand.
 */
#include "engine/services/LineUtility.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace Engine;

namespace {

TEST(LineUtility, SimplifyKeepsTheEndsAndThePointsBeyondTheTolerance) {
    using Points = std::vector<Vector3>;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // At tolerance 0.05 the peak lies 1 from the chord between the ends, so it stays and splits
    // the line. Then (2, 0, 0) is about 0.63 from the chord (0, 0, 0) to (3, 1, 0) and stays,
    // while (1, 0.02, 0) is 0.02 from its chord and goes.
    const Points zigzag = {{0, 0, 0}, {1, 0.02f, 0}, {2, 0, 0}, {3, 1, 0},
                           {4, 0, 0}, {5, 0.03f, 0}, {6, 0, 0}};
    struct Case {
        const char* name;
        Points points;
        float tolerance;
        Points kept;
    };
    const Case cases[] = {
        {"a straight run keeps its ends",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}},
         0.05f,
         {{0, 0, 0}, {3, 0, 0}}},
        {"small wobbles go, the peak stays",
         zigzag,
         0.05f,
         {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}, {6, 0, 0}}},
        {"a tolerance above the peak keeps the ends", zigzag, 2.0f, {{0, 0, 0}, {6, 0, 0}}},
        {"a zero tolerance keeps everything", zigzag, 0.0f, zigzag},
        {"a NaN tolerance keeps everything", zigzag, nan, zigzag},
        {"two points stay", {{0, 0, 0}, {1, 1, 1}}, 0.5f, {{0, 0, 0}, {1, 1, 1}}},
        {"distances count in 3D",
         {{0, 0, 0}, {1, 0, 0.5f}, {2, 0, 0}},
         0.4f,
         {{0, 0, 0}, {1, 0, 0.5f}, {2, 0, 0}}},
        {"a point past the chord's end is measured to the end",
         {{0, 0, 0}, {3, 0, 0}, {2, 0, 0}},
         0.5f,
         {{0, 0, 0}, {3, 0, 0}, {2, 0, 0}}},
    };
    // Starts with a stale point and is shared by the cases, so leftovers from an earlier call
    // would break the size check.
    std::vector<Vector3> out = {{9, 9, 9}};
    for (const Case& k : cases) {
        LineUtility::Simplify(k.points, k.tolerance, out);
        ASSERT_EQ(out.size(), k.kept.size()) << k.name;
        for (std::size_t i = 0; i < out.size(); ++i)
            EXPECT_EQ(out[i], k.kept[i]) << k.name << ", point " << i;
    }
}

} // namespace
