#pragma once

// The world's record of one body: a Rigidbody with the colliders of its object, or one static
// collider. Internal to engine/physics.

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

#include <btBulletDynamicsCommon.h>
#include <memory>
#include <vector>

namespace Engine {

class Collider;
class Rigidbody;
class Transform;

// What every step reads of each body comes first, in one cache line: at ten thousand bodies each
// pass over the bodies otherwise takes two or three lines of each out of memory.
struct alignas(64) PhysicsBody {
    Rigidbody* rigidbody = nullptr; // null for a static collider
    // The Rigidbody's transform, or the static collider's: read every step, and gone only after
    // the record is.
    Transform* transform = nullptr;
    std::unique_ptr<btRigidBody> body; // goes before the shapes it holds (~PhysicsBody)
    // The transform's pose as last written or read, to see moves made by hand.
    Vector3 syncedPosition;
    Quaternion syncedRotation;
    bool collidersOnOwnTransform = false; // every collider sits on `transform` itself
    bool hasPoses = false;                // the two poses below are the last step's
    bool warnedBadState = false;
    bool oneCollider = false; // `colliders` has one place: each contact asks
    // colliders[0] (or null), kept here too: each contact reads it, and at ten thousand bodies the
    // list's own memory is one more trip out of the cache per contact. Changed only through
    // AddCollider and Forget, which keep the two alike (and `oneCollider` true to the list).
    Collider* firstCollider = nullptr;
    Vector3 builtScale; // the shape's scale when built
    // The static collider's offset from its transform (its center, scaled).
    Vector3 offset;
    std::vector<Collider*> colliders;    // by child index of the compound shape; null once removed
    std::vector<Vector3> colliderScales; // each collider's world scale when its shape was built
    std::size_t slot = 0;                // its place in the world's list of bodies
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btCollisionShape> root; // null when the body's shape is its one collider's
    // The body's pose before and after its last step, for bodies that smooth their drawn pose.
    Vector3 previousPosition, currentPosition;
    Quaternion previousRotation, currentRotation;

    PhysicsBody() = default;
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;
    ~PhysicsBody() { body.reset(); }

    void AddCollider(Collider* c) {
        colliders.push_back(c);
        firstCollider = colliders[0];
        oneCollider = colliders.size() == 1;
    }
    // The collider's place reads null from now on; null forgets them all.
    void Forget(const Collider* c) {
        for (Collider*& each : colliders)
            if (!c || each == c) each = nullptr;
        firstCollider = colliders.empty() ? nullptr : colliders[0];
    }
};

inline btVector3 ToBullet(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBullet(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBullet(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

} // namespace Engine
