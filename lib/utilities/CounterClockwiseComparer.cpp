#include "lib/utilities/CounterClockwiseComparer.h"

#include <cmath>

namespace Brindle::Miscellaneous {

int CounterClockwiseComparer::Compare(Engine::Vector2 first, Engine::Vector2 second) const {
    return IsClockwise(first, second, _origin) ? 1 : -1;
}

bool CounterClockwiseComparer::IsClockwise(Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 center) {
    // The signs of float differences are exact (x - y is 0 only when x == y), so the halves and the
    // vertical line are decided exactly; the orientation below is exact too. Every answer is then
    // the true one for the given coordinates, which makes the order transitive however close to
    // collinear the points lie.
    const float ax = a.x - center.x;
    const float bx = b.x - center.x;
    const float ay = a.y - center.y;
    const float by = b.y - center.y;
    if (ax >= 0.0f && bx < 0.0f) return true;
    if (ax < 0.0f && bx >= 0.0f) return false;
    if (ax == 0.0f && bx == 0.0f) {
        if (ay >= 0.0f || by >= 0.0f) return a.y > b.y;
        return b.y > a.y;
    }
    const int orientation = OrientationSign(center, a, b);
    if (orientation < 0) return true;
    if (orientation > 0) return false;
    // On a common ray (in one half, off the vertical line), or one of them is the centre: the
    // farther comes first, and the farther is the one farther out along x.
    if (ax == 0.0f && ay == 0.0f) return false;
    if (bx == 0.0f && by == 0.0f) return true;
    return ax > 0.0f ? a.x > b.x : a.x < b.x;
}

namespace {

// a + b as the rounded sum and its exact rounding error (Knuth's two-sum).
void TwoSum(double a, double b, double& sum, double& error) {
    sum = a + b;
    const double bVirtual = sum - a;
    const double aVirtual = sum - bVirtual;
    error = (a - aVirtual) + (b - bVirtual);
}

} // namespace

int CounterClockwiseComparer::OrientationSign(Engine::Vector2 o, Engine::Vector2 a, Engine::Vector2 b) {
    // (a - o) x (b - o) expanded into six products of floats, each exact in a double; their sum is
    // kept exactly as a growing expansion of non-overlapping doubles (smallest first), whose sign is
    // that of its largest non-zero part.
    const double terms[6] = {double(a.x) * double(b.y),  -double(a.x) * double(o.y),
                             -double(o.x) * double(b.y), -double(a.y) * double(b.x),
                             double(a.y) * double(o.x),  double(o.y) * double(b.x)};
    double expansion[6];
    int size = 0;
    for (double term : terms) {
        double carry = term;
        for (int i = 0; i < size; ++i) {
            double sum = 0.0;
            double error = 0.0;
            TwoSum(carry, expansion[i], sum, error);
            expansion[i] = error;
            carry = sum;
        }
        expansion[size++] = carry;
    }
    for (int i = size; i-- > 0;) {
        if (expansion[i] > 0.0) return 1;
        if (expansion[i] < 0.0) return -1;
    }
    return 0;
}

int CounterClockwiseComparer::IsCounterClockwise(Engine::Vector2 first, Engine::Vector2 second,
                                                 Engine::Vector2 origin) {
    if (first == second) return 0;
    const Engine::Vector2 u = first - origin;
    const Engine::Vector2 w = second - origin;
    const float angleU = std::atan2(u.x, u.y);
    const float angleW = std::atan2(w.x, w.y);
    if (angleU > angleW) return -1;
    if (angleU < angleW) return 1;
    return u.sqrMagnitude() < w.sqrMagnitude() ? 1 : -1;
}

} // namespace Brindle::Miscellaneous
