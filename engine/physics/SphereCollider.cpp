/*
 * Describes a ball to the physics world as a Bullet sphere, built from the radius and the object's
 * scale.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/reflect/FieldCodec.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>

namespace Engine {

void SphereCollider::Reflect(Fields<SphereCollider>& fields) {
    fields.Name("SphereCollider");
    fields.Inherit<Collider>();
    fields.Field("_radius", &SphereCollider::_radius);
}

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(Vector3 scale) const {
    // Signs are dropped, so a mirrored object keeps its size: radius 0.5 at scale (1, -3, 2) asks
    // for 1.5.
    const float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return std::make_unique<btSphereShape>(UsableSize("radius", _radius * s));
}

} // namespace Engine
