/*
 * Registers ShakerPreset and Shaker with the engine's type registry, so data can name them.
 */
#include "lib/shake/ShakeTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "lib/shake/Shaker.h"
#include "lib/shake/ShakerPreset.h"

namespace Brindle::Shake {

void RegisterShakeTypes() {
    Engine::TypeRegistry::Register<ShakerPreset>();
    Engine::TypeRegistry::Register<Shaker>();
}

} // namespace Brindle::Shake
