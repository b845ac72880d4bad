/*
 * Runs the registration functions of the engine's physics and of three library groups, then
 * registers MotorPatrol, so a single call at start-up covers what the physics demos use.
 */
#include "game/physics_demos/PhysicsDemoTypes.h"

#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/physics_demos/MotorPatrol.h"
#include "lib/controls/physics/ControlsPhysicsTypes.h"
#include "lib/experimental/ExperimentalTypes.h"
#include "lib/miscellaneous/MiscellaneousTypes.h"

void RegisterPhysicsDemoTypes() {
    Engine::RegisterPhysicsTypes();
    Brindle::Miscellaneous::RegisterMiscellaneousTypes();
    Brindle::Experimental::RegisterExperimentalTypes();
    Brindle::Controls::RegisterControlsPhysicsTypes();
    Engine::TypeRegistry::Register<MotorPatrol>();
}
