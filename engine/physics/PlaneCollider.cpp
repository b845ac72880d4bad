/*
 * Describes endless ground to Bullet as a plane through the local origin facing +y; the scale is
 * ignored, since a boundless plane has no size.
 */
#include "engine/physics/PlaneCollider.h"

#include "engine/reflect/FieldCodec.h"

#include <btBulletDynamicsCommon.h>

namespace Engine {

void PlaneCollider::Reflect(Fields<PlaneCollider>& fields) {
    fields.Name("PlaneCollider");
    fields.Inherit<Collider>();
}

std::unique_ptr<btCollisionShape> PlaneCollider::MakeShape(Vector3) const {
    return std::make_unique<btStaticPlaneShape>(btVector3(0.0f, 1.0f, 0.0f), 0.0f);
}

} // namespace Engine
