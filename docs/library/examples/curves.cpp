// A drawn stroke as a polyline: its length, a point along it, where a finger lands on it, and the
// stroke simplified to the corners that matter.
#include "docs/library/examples/Expect.h"
#include "lib/curves/Polyline.h"

#include <cmath>
#include <cstdio>
#include <vector>

using Brindle::Curves::Polyline;
using Engine::Vector3;

// guide:begin
int main() {
    // An L: 4 units right, then 3 up, with a nearly straight extra point on the first leg.
    const std::vector<Vector3> stroke = {{0, 0, 0}, {2, 0.01f, 0}, {4, 0, 0}, {4, 3, 0}};
    Polyline line(stroke);

    const float length = line.Length();                                 // world units
    const Vector3 middle = line.EvaluatePositionByDistance(length / 2); // halfway along
    const auto landing = line.Project(Vector3(5, 2, 0));                // closest point
    line.Simplify(0.05f);                                               // drops {2, 0.01, 0}
                                                                        // guide:end
    std::printf("length %.2f, middle (%.2f, %.2f), landing (%.2f, %.2f) on segment %d, %d points left\n",
                length, middle.x, middle.y, landing.Point.x, landing.Point.y, landing.ClosestSegment,
                line.Count());
    Expect(std::fabs(length - 7.0f) < 0.01f, "the length to be the sum of the legs");
    Expect(std::fabs(middle.x - 3.5f) < 0.01f && std::fabs(middle.y) < 0.01f,
           "the halfway point to lie on the first leg");
    Expect(landing.ClosestSegment == 2 && std::fabs(landing.Point.x - 4) < 1e-4f &&
               std::fabs(landing.Point.y - 2) < 1e-4f,
           "the point to project onto the upright leg");
    Expect(line.Count() == 3, "simplifying to keep only the corners");
}
