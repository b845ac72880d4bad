/*
 * Builds a level by passing one index through a fixed chain: the world fills a template list, the
 * factory turns it into instances, the positioner places them, and listeners are told. Awake has
 * to run before Build, because it finds the positioner and creates the factory.
 */
#include "lib/levels/LevelBuilder.h"

#include "engine/core/Debug.h"
#include "engine/reflect/FieldCodec.h"
#include "lib/levels/ILevelPositioner.h"
#include "lib/levels/LevelFactory.h"
#include "lib/levels/LevelSection.h"
#include "lib/levels/World.h"

#include <string>

namespace Brindle::LevelManagement {

void LevelBuilder::Reflect(Engine::Fields<LevelBuilder>& fields) {
    fields.Name("LevelBuilder");
    fields.Field("_world", &LevelBuilder::_world);
    fields.Field("_poolLevelSections", &LevelBuilder::_poolLevelSections);
}

LevelBuilder::LevelBuilder() = default;

World* LevelBuilder::World() const {
    return _world.Get();
}

void LevelBuilder::SetWorld(Brindle::LevelManagement::World* world) {
    _world = world;
}
LevelBuilder::~LevelBuilder() = default;

void LevelBuilder::Awake() {
    _levelPositioner = GetComponent<ILevelPositioner>();
    // The pooling flag is read only here, so changing it later does not affect this factory.
    _levelFactory = std::make_unique<LevelFactory>(_poolLevelSections);
}

void LevelBuilder::Build(int levelIndex) {
    Brindle::LevelManagement::World* world = _world.Get();
    const char* missing = !world ? "no world (_world)"
                          : !_levelPositioner
                              ? "no level positioner on its object (a LinearLevelPositioner, say)"
                          : !_levelFactory ? "not woken yet"
                                           : nullptr;
    if (missing) {
        Engine::Debug::LogError("LevelBuilder on " + gameObject().name() + " has " + missing + "; level " +
                                std::to_string(levelIndex) + " is not built.");
        return;
    }
    // Both lists are filled by appending, so without clearing them the previous level's entries
    // would be built and placed again.
    _prefabs.clear();
    _level.clear();
    world->GetLevelNonAlloc(levelIndex, _prefabs);
    // Disposal covers everything the factory has handed out, so it must come before creation;
    // afterwards it would take the new sections too.
    _levelFactory->DisposeAllLevelSections();
    _levelFactory->CreateNonAlloc(_prefabs, _level);
    _levelPositioner->Place(_level);
    // Raised last, so handlers find Level() filled and placed; a refused build never gets here.
    OnLevelBuilt.Invoke(levelIndex);
}

} // namespace Brindle::LevelManagement
