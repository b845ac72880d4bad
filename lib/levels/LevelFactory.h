#pragma once

#include "lib/levels/LevelSectionList.h"
#include "lib/pools/ComponentPool.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Brindle::LevelManagement {

class LevelSection;

/// Makes the section instances of a level from their templates: pooled (one ComponentPool per
/// template, instances switched off when handed back and reused by later levels) or as fresh
/// copies destroyed on disposal. An empty template is skipped with an error naming its place.
class LevelFactory {
public:
    /// Pooled copies (one pool per template) when `poolLevelSections`, else fresh copies.
    explicit LevelFactory(bool poolLevelSections);
    ~LevelFactory();
    LevelFactory(const LevelFactory&) = delete;
    LevelFactory& operator=(const LevelFactory&) = delete;

    /// One instance per template, in order (a template listed twice gives two).
    std::vector<LevelSection*> Create(const LevelSectionList& templates);
    /// Appends one instance per template, in order (a template listed twice gives two).
    void CreateNonAlloc(const LevelSectionList& templates, std::vector<LevelSection*>& result);
    /// Pooled: every pool takes back what it lent. Otherwise: destroys every copy made.
    void DisposeAllLevelSections();

    /// True when instances come from pools.
    bool PoolLevelSections() const { return _poolLevelSections; }

private:
    std::unordered_map<const LevelSection*, std::unique_ptr<Pools::ComponentPool<LevelSection>>> _pools;
    bool _poolLevelSections;
    std::vector<Engine::Ref<LevelSection>> _instances;
};

} // namespace Brindle::LevelManagement
