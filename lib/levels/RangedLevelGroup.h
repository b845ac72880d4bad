#pragma once

#include "lib/levels/ALevelGroup.h"
#include "lib/levels/LevelRule.h"

#include <vector>

namespace Brindle::LevelManagement {

/// Level rules that each serve a run of consecutive levels:
///   {"type": "RangedLevelGroup", "_ranges": [ {"_range": 2, "_rules": [...]}, ... ]}
/// Levels past the earlier ranges fall to the last range.
class RangedLevelGroup : public ALevelGroup {
public:
    class RangedLevelRule : public LevelRule {
    public:
        static void Reflect(Engine::Fields<RangedLevelRule>& fields);
        /// How many consecutive levels use this rule.
        int Range() const { return _range; }

    private:
        int _range = 0;
    };

    static void Reflect(Engine::Fields<RangedLevelGroup>& fields);

    /// The sum of the ranges.
    int LevelsCount() const override;

protected:
    LevelRule& GetLevelRule(int levelIndex) override;

private:
    std::vector<RangedLevelRule> _ranges;
};

} // namespace Brindle::LevelManagement
