/*
 * Serves levels from rules that each cover a run of consecutive indices, walking the ranges in
 * order.
 */
#include "lib/levels/RangedLevelGroup.h"

#include "engine/reflect/FieldCodec.h"
#include "lib/levels/LevelSection.h"

namespace Brindle::LevelManagement {

void RangedLevelGroup::RangedLevelRule::Reflect(Engine::Fields<RangedLevelRule>& fields) {
    fields.Name("RangedLevelGroup.RangedLevelRule");
    // Brings in the _rules and _shuffleSections fields, so they sit beside _range in the file.
    fields.Inherit<LevelRule>();
    fields.Field("_range", &RangedLevelRule::_range);
}

void RangedLevelGroup::Reflect(Engine::Fields<RangedLevelGroup>& fields) {
    fields.Name("RangedLevelGroup");
    fields.Inherit<ALevelGroup>();
    fields.Field("_ranges", &RangedLevelGroup::_ranges);
}

int RangedLevelGroup::LevelsCount() const {
    int count = 0;
    for (const RangedLevelRule& rule : _ranges)
        count += rule.Range();
    return count;
}

// With ranges 2 and 3, index 1 uses the first rule and index 4 the second, as does index 7.
// _ranges must not be empty, because back() needs an element.
LevelRule& RangedLevelGroup::GetLevelRule(int levelIndex) {
    for (std::size_t i = 0; i + 1 < _ranges.size(); ++i) {
        if (levelIndex < _ranges[i].Range()) return _ranges[i];
        levelIndex -= _ranges[i].Range();
    }
    return _ranges.back();
}

} // namespace Brindle::LevelManagement
