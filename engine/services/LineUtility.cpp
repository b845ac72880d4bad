#include "engine/services/LineUtility.h"

#include <cstddef>
#include <utility>

namespace Engine {

namespace {

// Squared distance from p to the segment a..b, in double so that long lines keep their precision.
double SquaredDistanceToSegment(Vector3 a, Vector3 b, Vector3 p) {
    const double abx = double(b.x) - a.x, aby = double(b.y) - a.y, abz = double(b.z) - a.z;
    const double apx = double(p.x) - a.x, apy = double(p.y) - a.y, apz = double(p.z) - a.z;
    const double lengthSquared = abx * abx + aby * aby + abz * abz;
    double t = lengthSquared > 0.0 ? (apx * abx + apy * aby + apz * abz) / lengthSquared : 0.0;
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    const double dx = apx - abx * t, dy = apy - aby * t, dz = apz - abz * t;
    return dx * dx + dy * dy + dz * dz;
}

// Kept between calls so that simplifying line after line allocates nothing once they have grown.
struct Scratch {
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    std::vector<char> keep;
};

Scratch& TheScratch() {
    static Scratch scratch;
    return scratch;
}

} // namespace

void LineUtility::Simplify(std::span<const Vector3> points, float tolerance, std::vector<Vector3>& simplified) {
    simplified.clear();
    if (!(tolerance > 0.0f) || points.size() <= 2) {
        simplified.assign(points.begin(), points.end());
        return;
    }
    const double limit = double(tolerance) * tolerance;
    Scratch& s = TheScratch();
    s.keep.assign(points.size(), 0);
    s.keep.front() = s.keep.back() = 1;
    // A stack of ranges rather than recursion, so a long line cannot exhaust the call stack.
    s.ranges.clear();
    s.ranges.emplace_back(0, points.size() - 1);
    while (!s.ranges.empty()) {
        const auto [from, to] = s.ranges.back();
        s.ranges.pop_back();
        double farthest = -1.0;
        std::size_t index = 0;
        for (std::size_t i = from + 1; i < to; ++i) {
            const double d = SquaredDistanceToSegment(points[from], points[to], points[i]);
            if (d > farthest) {
                farthest = d;
                index = i;
            }
        }
        if (farthest > limit) {
            s.keep[index] = 1;
            s.ranges.emplace_back(index, to);
            s.ranges.emplace_back(from, index);
        }
    }
    for (std::size_t i = 0; i < points.size(); ++i)
        if (s.keep[i]) simplified.push_back(points[i]);
}

} // namespace Engine
