#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "lib/levels/LevelSectionList.h"

#include <memory>
#include <vector>

namespace Engine {
template <typename T>
struct Fields;
} // namespace Engine

namespace Brindle::LevelManagement {

class ILevelPositioner;
class LevelFactory;
class LevelSection;
class World;

/// Builds level N of its world into the scene: asks the world for the section templates,
/// disposes of the previous level's sections, makes the new ones (pooled by default) and has the
/// ILevelPositioner on this object place them. Needs a LinearLevelPositioner (or another
/// positioner) beside it:
///
///    { "type": "LevelBuilder", "_world": {"asset": "levels/world.json"} },
///    { "type": "LinearLevelPositioner", "_direction": "Forward" }
///
/// Errors of the world's lookup pass through Build before anything is disposed (the previous
/// sections stay in the scene, though Level() is already empty). Without a world or a positioner
/// Build logs one error naming what is missing and builds nothing.
class LevelBuilder : public Engine::Behaviour {
public:
    /// The field table (type "LevelBuilder"): the settings `_world`, `_poolLevelSections`.
    static void Reflect(Engine::Fields<LevelBuilder>& fields);
    /// A builder with no world; the scene sets `_world`.
    LevelBuilder();
    ~LevelBuilder() override;

    /// Builds level `levelIndex` of the world, replacing the current level, and raises OnLevelBuilt
    /// with the index.
    void Build(int levelIndex);

    ///@{
    /// The world the levels come from; null when none is set.
    Brindle::LevelManagement::World* World() const;
    void SetWorld(Brindle::LevelManagement::World* world);
    ///@}
    /// The current level's instances, in order.
    const std::vector<LevelSection*>& Level() const { return _level; }

    Engine::Event<int> OnLevelBuilt;

protected:
    void Awake() override;

private:
    Engine::Ref<Brindle::LevelManagement::World> _world;
    bool _poolLevelSections = true;

    ILevelPositioner* _levelPositioner = nullptr;
    std::unique_ptr<LevelFactory> _levelFactory;
    LevelSectionList _prefabs;
    std::vector<LevelSection*> _level;
};

} // namespace Brindle::LevelManagement
