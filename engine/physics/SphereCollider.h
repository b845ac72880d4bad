#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

// A ball of `radius` around the center, scaled by the largest of the object's scale components.
class SphereCollider : public Collider {
public:
    static void Reflect(Fields<SphereCollider>& fields);

    float radius() const { return _radius; }
    void SetRadius(float radius);

    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;

private:
    float _radius = 0.5f;
};

} // namespace Engine
