/*
 * Enters the component types of the demo scenes in the engine's type registry, first those of the
 * two library subsystems and then the demos' own.
 */
#include "game/demos/DemoTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/demos/HopperContext.h"
#include "game/demos/HopperStates.h"
#include "game/demos/LevelDemo.h"
#include "game/demos/PatrolDemo.h"
#include "game/demos/ShakeOnKey.h"
#include "game/demos/SwerveDemo.h"
#include "lib/levels/LevelsTypes.h"
#include "lib/shake/ShakeTypes.h"

void RegisterDemoTypes() {
    Brindle::LevelManagement::RegisterLevelsTypes();
    Brindle::Shake::RegisterShakeTypes();
    Engine::TypeRegistry::Register<SwerveDemo>();
    Engine::TypeRegistry::Register<LevelDemo>();
    Engine::TypeRegistry::Register<HopperContext>();
    // The shared base HopperState is left out: it is abstract, and only its three concrete states
    // are components.
    Engine::TypeRegistry::Register<HopperRest>();
    Engine::TypeRegistry::Register<HopperRun>();
    Engine::TypeRegistry::Register<HopperHop>();
    Engine::TypeRegistry::Register<PatrolDemo>();
    Engine::TypeRegistry::Register<ShakeOnKey>();
}
