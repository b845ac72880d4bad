/*
 * Adds PlanarMovementController to the engine's type registry; RegisterControlsPhysicsTypes
 * performs that one registration per call.
 */
#include "lib/controls/physics/ControlsPhysicsTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "lib/controls/physics/PlanarMovementController.h"

namespace Brindle::Controls {

void RegisterControlsPhysicsTypes() {
    Engine::TypeRegistry::Register<PlanarMovementController>();
}

} // namespace Brindle::Controls
