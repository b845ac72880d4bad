#pragma once

#include "engine/core/Vector3.h"

#include <span>

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;

// One point where two colliders touch. `normal` is a unit vector pointing from the other collider
// towards this one (up, for a body resting on the floor); `separation` is negative when they overlap.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a collision report tells one of the two objects about the other. Valid during the call
// only: keep a copy of what is needed later.
struct Collision {
    Collider* collider = nullptr;     // the other collider
    Rigidbody* rigidbody = nullptr;   // the other's body, null for a static collider
    GameObject* gameObject = nullptr; // the other's object
    Vector3 relativeVelocity;         // the other's velocity minus this one's, at the report
    std::span<const ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
};

// Components that want collision reports derive from this beside their component base. After each
// physics step every active and enabled such component on an object whose collider touches another
// hears, for each touching pair of colliders: Enter in the first step of the touch, Stay in each
// later one, Exit in the first step after it ended.
class ICollisionListener {
public:
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

protected:
    ~ICollisionListener() = default;
};

} // namespace Engine
