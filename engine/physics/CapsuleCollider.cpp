/*
 * Builds Bullet capsules from a radius, a total height and an axis. The setters store what they
 * are given and ask for a rebuild; bad values are only replaced, with a warning, when the shape is
 * made.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Debug.h"
#include "engine/reflect/FieldCodec.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <string>

namespace Engine {

void CapsuleCollider::Reflect(Fields<CapsuleCollider>& fields) {
    fields.Name("CapsuleCollider");
    fields.Inherit<Collider>();
    fields.Field("_radius", &CapsuleCollider::_radius);
    fields.Field("_height", &CapsuleCollider::_height);
    fields.Field("_direction", &CapsuleCollider::_direction);
}

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}
void CapsuleCollider::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}
void CapsuleCollider::SetDirection(std::int32_t direction) {
    _direction = direction;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(Vector3 scale) const {
    int axis = _direction;
    // The fallback stays local, so the stored direction keeps its value and the warning returns
    // with the next build.
    if (axis < 0 || axis > 2) {
        Debug::LogWarning("CapsuleCollider on \"" + gameObject().name() + "\": direction " +
                          std::to_string(axis) + " is not 0 (x), 1 (y) or 2 (z); 1 used");
        axis = 1;
    }
    const float s[3] = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    // A capsule's cross-section must stay round, so the larger of the two scales across the axis
    // wins.
    const float radiusScale = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    const float radius = UsableSize("radius", _radius * radiusScale);
    const float height = std::max(UsableSize("height", _height * s[axis]), 2.0f * radius);
    // Bullet takes the length between the cap centers: radius 0.5 and height 2 give 1, height 0.8
    // is raised to 1 and gives 0, a ball.
    const float cylinder = height - 2.0f * radius;
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    return std::make_unique<btCapsuleShape>(radius, cylinder);
}

} // namespace Engine
