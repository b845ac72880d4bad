#include "engine/services/LineUtility.h"

#include <cstddef>

namespace Engine {

namespace {

// Squared distance from p to the segment a..b.
float SquaredDistanceToSegment(Vector3 a, Vector3 b, Vector3 p) {
    const Vector3 ab = b - a, ap = p - a;
    const float lengthSquared = Vector3::Dot(ab, ab);
    float t = lengthSquared > 0.0f ? Vector3::Dot(ap, ab) / lengthSquared : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const Vector3 d = ap - ab * t;
    return Vector3::Dot(d, d);
}

// Which points are kept; kept between calls so that simplifying line after line allocates nothing
// once they have grown.
std::vector<char> g_keep;

} // namespace

// Each pass splits every span between neighbouring kept points at its farthest point, where that
// lies beyond the tolerance; spans split independently, so this keeps what the recursive form
// keeps, without a stack of its own.
void LineUtility::Simplify(std::span<const Vector3> points, float tolerance,
                           std::vector<Vector3>& simplified) {
    simplified.clear();
    if (!(tolerance > 0.0f) || points.size() <= 2) {
        simplified.assign(points.begin(), points.end());
        return;
    }
    const float limit = tolerance * tolerance;
    const std::size_t count = points.size();
    g_keep.assign(count, 0);
    g_keep.front() = g_keep.back() = 1;
    for (bool split = true; split;) {
        split = false;
        for (std::size_t from = 0, to = 1; to < count; ++to) {
            if (!g_keep[to]) continue;
            float farthest = limit;
            std::size_t index = 0;
            for (std::size_t i = from + 1; i < to; ++i) {
                const float d = SquaredDistanceToSegment(points[from], points[to], points[i]);
                if (d > farthest) {
                    farthest = d;
                    index = i;
                }
            }
            if (index) {
                g_keep[index] = 1;
                split = true;
            }
            from = to;
        }
    }
    for (std::size_t i = 0; i < count; ++i)
        if (g_keep[i]) simplified.push_back(points[i]);
}

} // namespace Engine
