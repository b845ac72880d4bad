#pragma once

#include "engine/core/Mathf.h"
#include "engine/core/Ray.h"
#include "engine/core/Vector3.h"

namespace Engine {

// The points p with Dot(normal, p) + distance == 0; the normal is kept at unit length, so
// distances to the plane are in world units and positive on the side the normal points to.
class Plane {
public:
    constexpr Plane() = default;
    Plane(Vector3 normal, Vector3 point)
        : _normal(normal.normalized()), _distance(-Vector3::Dot(_normal, point)) {}
    Plane(Vector3 normal, float distance) : _normal(normal.normalized()), _distance(distance) {}
    // Through three points, with the normal along Cross(b - a, c - a).
    Plane(Vector3 a, Vector3 b, Vector3 c)
        : _normal(Vector3::Cross(b - a, c - a).normalized()), _distance(-Vector3::Dot(_normal, a)) {}

    constexpr Vector3 normal() const { return _normal; }
    constexpr float distance() const { return _distance; }
    void SetNormal(Vector3 normal) { _normal = normal.normalized(); }
    constexpr void SetDistance(float distance) { _distance = distance; }
    constexpr Plane flipped() const { return Plane(-_normal, -_distance, Unchecked{}); }
    constexpr void Flip() { *this = flipped(); }

    constexpr float GetDistanceToPoint(Vector3 point) const {
        return Vector3::Dot(_normal, point) + _distance;
    }
    // True on the side the normal points to; points on the plane count as behind.
    constexpr bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0.0f; }
    constexpr bool SameSide(Vector3 a, Vector3 b) const { return GetSide(a) == GetSide(b); }
    constexpr Vector3 ClosestPointOnPlane(Vector3 point) const {
        return point - _normal * GetDistanceToPoint(point);
    }

    // True when the ray meets the plane ahead of its origin, enter then holding the distance
    // along the ray. A ray parallel to the plane gives false with enter 0; a plane behind the
    // origin gives false with enter the negative distance back to it.
    bool Raycast(const Ray& ray, float& enter) const {
        const float along = Vector3::Dot(ray.direction(), _normal);
        const float toPlane = -Vector3::Dot(ray.origin(), _normal) - _distance;
        if (Mathf::Approximately(along, 0.0f)) {
            enter = 0.0f;
            return false;
        }
        enter = toPlane / along;
        return enter > 0.0f;
    }

private:
    struct Unchecked {};
    constexpr Plane(Vector3 normal, float distance, Unchecked) : _normal(normal), _distance(distance) {}

    Vector3 _normal = Vector3::up();
    float _distance = 0.0f;
};

} // namespace Engine
