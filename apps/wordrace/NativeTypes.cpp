/*
 * Hands the registration on to the physics demos' own function.
 */
#include "apps/wordrace/NativeTypes.h"

#include "game/physics_demos/PhysicsDemoTypes.h"

void RegisterNativeTypes() {
    RegisterPhysicsDemoTypes();
}
