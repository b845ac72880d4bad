#pragma once

#include "engine/core/Vector3.h"

namespace Engine {

// A half-line; the direction is kept at unit length so GetPoint(d) is d units from the origin.
class Ray {
public:
    constexpr Ray() = default;
    Ray(Vector3 origin, Vector3 direction) : _origin(origin), _direction(direction.normalized()) {}

    constexpr Vector3 origin() const { return _origin; }
    constexpr Vector3 direction() const { return _direction; }
    void SetOrigin(Vector3 origin) { _origin = origin; }
    void SetDirection(Vector3 direction) { _direction = direction.normalized(); }

    constexpr Vector3 GetPoint(float distance) const { return _origin + _direction * distance; }

private:
    Vector3 _origin;
    Vector3 _direction = Vector3::forward();
};

} // namespace Engine
