/*
 * Turns movement into rolling: each LateUpdate compares the position with the stored one and
 * rotates by distance over radius. Awake settles the radius and scale source, and Start stores the
 * first position. Roll must read the stored position before LateUpdate overwrites it.
 */
#include "lib/miscellaneous/DistanceRotator.h"

#include "engine/core/Mathf.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace Brindle::Miscellaneous {

using Engine::Vector3;

void DistanceRotator::Reflect(Engine::Fields<DistanceRotator>& fields) {
    fields.Name("DistanceRotator");
    fields.Field("_downDir", &DistanceRotator::_downDir);
    fields.Field("_radius", &DistanceRotator::_radius);
    fields.Field("_radiusMode", &DistanceRotator::_radiusMode);
    fields.Field("_scaleTransform", &DistanceRotator::_scaleTransform);
    fields.Field("_invertRotation", &DistanceRotator::_invertRotation);
}

void DistanceRotator::SetRadius(float radius) {
    _radius = std::fabs(radius);
}

float DistanceRotator::CurrentRadius() const {
    const Engine::Transform* t = _scaleTransform.Get();
    if (_radiusMode == RadiusMode::Manual || !t) return _radius;
    const Vector3 s = t->localScale();
    const float c = _radiusMode == RadiusMode::UseScaleX   ? s.x
                    : _radiusMode == RadiusMode::UseScaleY ? s.y
                                                           : s.z;
    // Half the scale fits a shape one unit across: scale 3 gives radius 1.5, and so does -3.
    return std::fabs(c * 0.5f);
}

void DistanceRotator::Awake() {
    // A radius written in the scene obeys the same rule as one set through SetRadius.
    _radius = std::fabs(_radius);
    if (!_scaleTransform) _scaleTransform = &transform();
}

void DistanceRotator::Start() {
    // Without this the first roll would count the way from the default position as movement.
    _lastPosition = transform().position();
}

void DistanceRotator::LateUpdate() {
    Roll();
    _lastPosition = transform().position();
}

void DistanceRotator::Roll() {
    const float r = CurrentRadius();
    if (r == 0.0f) return;
    // Points from the new position back to the old, so moving along +x with down (0, -1, 0) gives
    // the axis -z.
    Vector3 d = _lastPosition - transform().position();
    if (_invertRotation) d = -d;
    const float distance = d.magnitude();
    if (distance == 0.0f) return;
    const Vector3 axis = Vector3::Cross(_downDir, d);
    // Movement straight along _downDir leaves no axis to roll about.
    if (axis == Vector3::zero()) return;
    // Distance over radius is in radians: 0.5 units at radius 0.5 is 1 radian, about 57.3 degrees.
    const float degrees = distance / r * 180.0f / 3.1415927f;
    transform().SetRotation(Engine::Quaternion::AngleAxis(degrees, axis) * transform().rotation());
}

} // namespace Brindle::Miscellaneous
