#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

// An endless plane through the object's position (plus center), with the object's up axis as its
// normal: ground that never ends. Static only; a Rigidbody cannot carry it.
class PlaneCollider : public Collider {
public:
    static void Reflect(Fields<PlaneCollider>& fields);

    bool CanMove() const override { return false; }
    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
};

} // namespace Engine
