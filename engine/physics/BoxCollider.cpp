/*
 * Turns a box size and the object's world scale into a Bullet box shape; a new size only takes
 * effect when the physics world next rebuilds.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/reflect/FieldCodec.h"

#include <btBulletDynamicsCommon.h>
#include <cmath>

namespace Engine {

void BoxCollider::Reflect(Fields<BoxCollider>& fields) {
    fields.Name("BoxCollider");
    fields.Inherit<Collider>();
    fields.Field("_size", &BoxCollider::_size);
}

void BoxCollider::SetSize(Vector3 size) {
    _size = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vector3 scale) const {
    // Mirrored scales count by magnitude: size 2 at scale -3 gives 6, and Bullet gets the half
    // extent 3.
    const float x = UsableSize("size x", _size.x * std::fabs(scale.x));
    const float y = UsableSize("size y", _size.y * std::fabs(scale.y));
    const float z = UsableSize("size z", _size.z * std::fabs(scale.z));
    return std::make_unique<btBoxShape>(btVector3(x * 0.5f, y * 0.5f, z * 0.5f));
}

} // namespace Engine
