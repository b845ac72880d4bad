/*
 * Enters SimpleCharacterController and SimpleCharacterControllerInput in the engine's type
 * registry through one call, RegisterExperimentalTypes.
 */
#include "lib/experimental/ExperimentalTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "lib/experimental/SimpleCharacterController.h"
#include "lib/experimental/SimpleCharacterControllerInput.h"

namespace Brindle::Experimental {

void RegisterExperimentalTypes() {
    Engine::TypeRegistry::Register<SimpleCharacterController>();
    Engine::TypeRegistry::Register<SimpleCharacterControllerInput>();
}

} // namespace Brindle::Experimental
