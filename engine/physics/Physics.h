#pragma once

#include "engine/core/Vector3.h"

namespace Engine {

class Collider;
class Rigidbody;

// The 3D physics world, on Bullet. Each fixed step, after FixedUpdate: bodies and static colliders
// take what changed since the last step (new, removed or resized colliders, transforms moved by
// hand, MovePosition), the world steps by Time::fixedDeltaTime, transforms take the bodies' poses,
// then the collision reports go out (see ICollisionListener). Components register themselves
// when enabled; nothing else needs calling.
class Physics {
public:
    static Vector3 gravity();
    // Refuses a vector that is not finite, with a warning.
    static void SetGravity(Vector3 gravity);

    // Number of bodies and static colliders in the world, for tests and tools.
    static int BodyCount();

    // One world step of `seconds`, as the frame loop runs it. Tests and tools may call it directly.
    static void Simulate(float seconds);
    // Places the transforms of bodies that interpolate or extrapolate, once per frame after its
    // steps (the frame loop calls it).
    static void UpdatePoses();

    // Called by the components.
    static void AddCollider(Collider& collider);
    static void RemoveCollider(Collider& collider);
    static void ColliderChanged(Collider& collider);
    static void AddRigidbody(Rigidbody& body);
    static void RemoveRigidbody(Rigidbody& body);
    static void RigidbodyChanged(Rigidbody& body);
    static Rigidbody* RigidbodyOf(const Collider& collider);

    // Puts the world back to its start-up state (gravity included); bodies still registered are
    // dropped from it. Registered with ClassState so each test starts from a fresh world.
    static void Reset();
};

} // namespace Engine
