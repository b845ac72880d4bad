#pragma once

#include "engine/core/Vector2.h"

namespace Brindle::Miscellaneous {

/// Orders 2D points by angle about an origin. IsClockwise puts them clockwise from straight up
/// (+Y) with farther points first on a common ray; Compare answers 1 when `first` comes before
/// `second` in that order, so an ascending sort by Compare runs counter-clockwise, from just left
/// of straight up round to straight up, nearer points first on a common ray.
///
/// Compare never answers 0, not even for a point and itself, so it is no strict weak ordering:
/// std::sort and friends may read past the range when handed `Compare(a, b) < 0` over repeated
/// points. Sort with CounterClockwiseLess, which gives the same order and treats equal points
/// as equivalent.
class CounterClockwiseComparer {
public:
    CounterClockwiseComparer() = default;
    /// Orders points about `origin` (the zero vector by default).
    explicit CounterClockwiseComparer(Engine::Vector2 origin) : _origin(origin) {}

    /// The point the angles are measured about.
    Engine::Vector2 Origin() const { return _origin; }

    /// 1 if IsClockwise(first, second, Origin()), otherwise -1.
    int Compare(Engine::Vector2 first, Engine::Vector2 second) const;

    /// Whether `a` comes before `b` clockwise about `center`, starting from straight up: the right
    /// half (x >= center.x) first, then the left half; farther first on a common ray. False for
    /// a == b, and for distinct points exactly one of IsClockwise(a, b) and IsClockwise(b, a) holds.
    static bool IsClockwise(Engine::Vector2 a, Engine::Vector2 b, Engine::Vector2 center);

    /// The sign of the cross product (a - o) x (b - o), computed exactly: 1 when o, a, b turn
    /// counter-clockwise, -1 clockwise, 0 when they are exactly collinear.
    static int OrientationSign(Engine::Vector2 o, Engine::Vector2 a, Engine::Vector2 b);

    /// Compares the angles of the two points about `origin`, measured clockwise from +Y in
    /// (-pi, pi]: -1 when `first`'s angle is the larger, 1 when it is the smaller; on equal angles
    /// 1 when `first` is nearer, else -1. 0 when the points are equal (Vector2's approximate equality).
    static int IsCounterClockwise(Engine::Vector2 first, Engine::Vector2 second, Engine::Vector2 origin);

private:
    Engine::Vector2 _origin;
};

} // namespace Brindle::Miscellaneous
