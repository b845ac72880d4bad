/*
 * Registers four component types with the engine's TypeRegistry, so it has to run before a scene
 * file names one of them or GetOrAddComponent has to add one.
 */
#include "lib/utilities/UtilitiesTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "lib/utilities/AutoDisable.h"
#include "lib/utilities/ComponentUtility.h"
#include "lib/utilities/Initializater.h"
#include "lib/utilities/PrototypeManager.h"

namespace Brindle::Utilities {

void RegisterUtilitiesTypes() {
    Engine::TypeRegistry::Register<Miscellaneous::AutoDisable>();
    Engine::TypeRegistry::Register<Miscellaneous::Initializater>();
    Engine::TypeRegistry::Register<ComponentUtility>();
    Engine::TypeRegistry::Register<Experimental::PrototypeManager>();
}

} // namespace Brindle::Utilities
