/*
 * Turns section templates into live instances and later takes them all back. The pooling flag is
 * fixed at construction and both creation and disposal branch on it, so one factory fills either
 * the pools or the instance list. Creating disposes of nothing: instances add up until
 * DisposeAllLevelSections runs.
 */
#include "lib/levels/LevelFactory.h"

#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"
#include "lib/levels/LevelSection.h"

#include <string>

namespace Brindle::LevelManagement {

LevelFactory::LevelFactory(bool poolLevelSections) : _poolLevelSections(poolLevelSections) {}

LevelFactory::~LevelFactory() = default;

std::vector<LevelSection*> LevelFactory::Create(const LevelSectionList& templates) {
    std::vector<LevelSection*> result;
    CreateNonAlloc(templates, result);
    return result;
}

void LevelFactory::CreateNonAlloc(const LevelSectionList& templates, std::vector<LevelSection*>& result) {
    for (std::size_t i = 0; i < templates.size(); ++i) {
        const LevelSection* original = templates[i].Get();
        if (!original) {
            Engine::Debug::LogError("LevelFactory: section template " + std::to_string(i) +
                                    " of the level is missing (empty or destroyed); it is left out.");
            // Result positions can therefore differ from template positions: three templates with
            // the second empty append two instances.
            continue;
        }
        if (_poolLevelSections) {
            // A new key starts with a null pool, filled just below; a repeated template draws
            // again from the same pool.
            auto& pool = _pools[original];
            if (!pool)
                pool = std::make_unique<Pools::ComponentPool<LevelSection>>(templates[i],
                                                                            Pools::ComponentPoolOptions{});
            result.push_back(pool->Get());
        } else {
            const Engine::Transform& placement = original->transform();
            LevelSection* copy =
                Engine::Object::Instantiate(*original, placement.position(), placement.rotation());
            result.push_back(copy);
            _instances.emplace_back(copy);
        }
    }
}

void LevelFactory::DisposeAllLevelSections() {
    if (_poolLevelSections) {
        // The pools stay in the map, ready for the next level.
        for (auto& [original, pool] : _pools)
            pool->ReturnAllPooled();
        return;
    }
    for (const auto& instance : _instances) {
        // A copy already destroyed elsewhere yields null here and is skipped.
        if (LevelSection* section = instance.Get()) Engine::Object::Destroy(&section->gameObject());
    }
    _instances.clear();
}

} // namespace Brindle::LevelManagement
