#include "engine/platform/EngineTypes.h"

#include "engine/assets/TextAsset.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Transform.h"

namespace Engine {

void RegisterEngineTypes() {
    TypeRegistry::Register<Transform>();
    TypeRegistry::Register<TextAsset>();
}

} // namespace Engine
