#pragma once

namespace Engine {

// Makes the physics components and the physic material known to scene files by name
// ("Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider", "PlaneCollider",
// "PhysicMaterial"), and registers the world's reset with ClassState.
void RegisterPhysicsTypes();

} // namespace Engine
