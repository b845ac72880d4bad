#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

// A box of `size` (local units, before the object's scale) around the center.
class BoxCollider : public Collider {
public:
    static void Reflect(Fields<BoxCollider>& fields);

    Vector3 size() const { return _size; }
    void SetSize(Vector3 size);

    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;

private:
    Vector3 _size = Vector3::one();
};

} // namespace Engine
