#pragma once

#include "lib/levels/ALevelGroup.h"
#include "lib/levels/LevelRule.h"

#include <vector>

namespace Brindle::LevelManagement {

/// Level rules that each serve a run of consecutive levels:
///
///    {"type": "RangedLevelGroup", "_ranges": [ {"_range": 2, "_rules": [...]}, ... ]}
/// Levels past the earlier ranges fall to the last range.
class RangedLevelGroup : public ALevelGroup {
public:
    /// A level rule that serves `_range` consecutive levels.
    class RangedLevelRule : public LevelRule {
    public:
        /// The field table (type "RangedLevelGroup.RangedLevelRule"): the settings `_range`; and those
        /// of LevelRule.
        static void Reflect(Engine::Fields<RangedLevelRule>& fields);
        /// How many consecutive levels use this rule.
        int Range() const { return _range; }

    private:
        int _range = 0;
    };

    /// The field table (type "RangedLevelGroup"): the settings `_ranges`; and those of ALevelGroup.
    static void Reflect(Engine::Fields<RangedLevelGroup>& fields);

    /// The sum of the ranges.
    int LevelsCount() const override;

protected:
    LevelRule& GetLevelRule(int levelIndex) override;

private:
    std::vector<RangedLevelRule> _ranges;
};

} // namespace Brindle::LevelManagement
