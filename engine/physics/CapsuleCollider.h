#pragma once

#include "engine/physics/Collider.h"

#include <cstdint>

namespace Engine {

// A capsule of total `height` (caps included) and `radius` along the local axis `direction`
// (0 x, 1 y, 2 z). A height below twice the radius makes a ball.
class CapsuleCollider : public Collider {
public:
    static void Reflect(Fields<CapsuleCollider>& fields);

    float radius() const { return _radius; }
    void SetRadius(float radius);
    float height() const { return _height; }
    void SetHeight(float height);
    std::int32_t direction() const { return _direction; }
    void SetDirection(std::int32_t direction);

    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    std::int32_t _direction = 1;
};

} // namespace Engine
