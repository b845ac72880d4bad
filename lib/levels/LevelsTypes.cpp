/*
 * Registers the level components and data assets with the engine's type registry, which must
 * happen before files naming these types are loaded.
 */
#include "lib/levels/LevelsTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "lib/levels/LevelBuilder.h"
#include "lib/levels/LevelSection.h"
#include "lib/levels/LevelSectionBucket.h"
#include "lib/levels/LinearLevelPositioner.h"
#include "lib/levels/RangedLevelGroup.h"
#include "lib/levels/SequentialLevelGroup.h"
#include "lib/levels/World.h"

namespace Brindle::LevelManagement {

// LevelRule, LevelSectionRule and LevelWrapperRule are left out: they are held by value inside
// these assets and carry no type key.
void RegisterLevelsTypes() {
    Engine::TypeRegistry::Register<LevelSection>();
    Engine::TypeRegistry::Register<LinearLevelPositioner>();
    Engine::TypeRegistry::Register<LevelBuilder>();
    Engine::TypeRegistry::Register<World>();
    Engine::TypeRegistry::Register<SequentialLevelGroup>();
    Engine::TypeRegistry::Register<RangedLevelGroup>();
    Engine::TypeRegistry::Register<LevelSectionBucket>();
}

} // namespace Brindle::LevelManagement
