#include "GameTypes.h"

#include "Pulse.h"

#include "engine/platform/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"

void RegisterGameTypes() {
    Engine::RegisterEngineTypes();
    // One line per component type of the game.
    Engine::TypeRegistry::Register<Pulse>();
}
