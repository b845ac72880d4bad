#pragma once

#include "engine/core/Vector2.h"

namespace Engine {

class Rigidbody2D;

// The 2D physics world, on Box2D, in the xy plane of the scene; it steps beside the 3D world and
// the two never touch. Each fixed step, after FixedUpdate: bodies take what changed since the last
// step (new or removed bodies, transforms moved by hand, MovePosition, MoveRotation), the world
// steps by the fixed step, and transforms take the bodies' x, y and turn about z (their z stays).
// Bodies register themselves when enabled.
class Physics2D {
public:
    static Vector2 gravity();
    // Refuses a vector that is not finite, with a warning.
    static void SetGravity(Vector2 gravity);

    static int BodyCount();

    // One world step of `seconds`, as the frame loop runs it. Tests and tools may call it directly.
    static void Simulate(float seconds);

    // Called by the bodies.
    static void AddRigidbody(Rigidbody2D& body);
    static void RemoveRigidbody(Rigidbody2D& body);

    // Drops the world and puts gravity back; registered with ClassState.
    static void Reset();
};

} // namespace Engine
