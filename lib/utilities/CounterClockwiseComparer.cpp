#include "lib/utilities/CounterClockwiseComparer.h"

#include <cmath>

namespace Brindle::Miscellaneous {

int CounterClockwiseComparer::Compare(Engine::Vector2 first, Engine::Vector2 second) const {
    return IsClockwise(first, second, _origin) ? 1 : -1;
}

bool CounterClockwiseComparer::IsClockwise(Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 center) {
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
    const float det = ax * by - bx * ay;
    if (det < 0.0f) return true;
    if (det > 0.0f) return false;
    return ax * ax + ay * ay > bx * bx + by * by;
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
