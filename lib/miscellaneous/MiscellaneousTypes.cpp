/*
 * Registers the four behaviour types with the engine's type registry, one call per type; a scene
 * that names one of them needs this to have run before it loads.
 */
#include "lib/miscellaneous/MiscellaneousTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "lib/miscellaneous/AutoRotator.h"
#include "lib/miscellaneous/DistanceRotator.h"
#include "lib/miscellaneous/Follow.h"
#include "lib/miscellaneous/Motor.h"

namespace Brindle::Miscellaneous {

void RegisterMiscellaneousTypes() {
    Engine::TypeRegistry::Register<Motor>();
    Engine::TypeRegistry::Register<DistanceRotator>();
    Engine::TypeRegistry::Register<AutoRotator>();
    Engine::TypeRegistry::Register<Follow>();
}

} // namespace Brindle::Miscellaneous
