#pragma once

#include "engine/core/Vector2.h"
#include "lib/utilities/CounterClockwiseComparer.h"

namespace Brindle::Miscellaneous {

/// CounterClockwiseComparer's order as a strict weak ordering, safe for std::sort, std::set and
/// the other standard algorithms:
///
///    std::sort(points.begin(), points.end(), CounterClockwiseLess(center));
///
/// `a` sorts before `b` exactly when Compare(a, b) is -1 for distinct points; identical points
/// are equivalent (neither sorts before the other), so repeated points are kept, side by side.
class CounterClockwiseLess {
public:
    CounterClockwiseLess() = default;
    /// Orders points about `origin` (the zero vector by default).
    explicit CounterClockwiseLess(Engine::Vector2 origin) : _origin(origin) {}
    /// The order of `comparer`, about its origin.
    explicit CounterClockwiseLess(const CounterClockwiseComparer& comparer) : _origin(comparer.Origin()) {}

    /// The point the angles are measured about.
    Engine::Vector2 Origin() const { return _origin; }

    /// True when `a` comes before `b`; equal points are equivalent.
    bool operator()(Engine::Vector2 a, Engine::Vector2 b) const {
        return CounterClockwiseComparer::IsClockwise(b, a, _origin);
    }

    /// Three-way form of the same order: -1, 0 for identical points, 1.
    int Compare(Engine::Vector2 first, Engine::Vector2 second) const {
        if ((*this)(first, second)) return -1;
        return (*this)(second, first) ? 1 : 0;
    }

private:
    Engine::Vector2 _origin;
};

} // namespace Brindle::Miscellaneous
