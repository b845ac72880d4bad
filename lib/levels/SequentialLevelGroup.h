#pragma once

#include "lib/levels/ALevelGroup.h"
#include "lib/levels/LevelRule.h"

#include <vector>

namespace Brindle::LevelManagement {

/// One level rule per level:
///
///    {"type": "SequentialLevelGroup", "_levels": [ {"_rules": [...]}, ... ], "_wrapper": {...}}
class SequentialLevelGroup : public ALevelGroup {
public:
    /// The field table (type "SequentialLevelGroup"): the settings `_levels`; and those of ALevelGroup.
    static void Reflect(Engine::Fields<SequentialLevelGroup>& fields);

    /// One level per rule.
    int LevelsCount() const override { return static_cast<int>(_levels.size()); }

protected:
    // The index must lie in [0, LevelsCount()). Unlike RangedLevelGroup, the last rule does not
    // take over indices beyond the end.
    LevelRule& GetLevelRule(int levelIndex) override { return _levels[static_cast<std::size_t>(levelIndex)]; }

private:
    std::vector<LevelRule> _levels;
};

} // namespace Brindle::LevelManagement
