/*
 * Makes the physics components and the physic material known to the TypeRegistry and hooks both
 * physics worlds into ClassState's reset.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/ClassState.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/TypeRegistry.h"

namespace Engine {

void RegisterPhysicsTypes() {
    TypeRegistry::Register<PhysicMaterial>();
    TypeRegistry::Register<Rigidbody>();
    TypeRegistry::Register<Rigidbody2D>();
    TypeRegistry::Register<BoxCollider>();
    TypeRegistry::Register<SphereCollider>();
    TypeRegistry::Register<CapsuleCollider>();
    TypeRegistry::Register<PlaneCollider>();
    ClassState::RegisterReset(&Physics::Reset);
    // Gravity can be changed while no 2D world exists. Registering here as well as in the world's
    // creation means the reset does not depend on a body having been added.
    ClassState::RegisterReset(&Physics2D::Reset);
}

} // namespace Engine
