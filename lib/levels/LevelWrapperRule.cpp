/*
 * Puts extra sections before and after a level that may sit at the end of a longer list.
 */
#include "lib/levels/LevelWrapperRule.h"

#include "engine/reflect/FieldCodec.h"
#include "lib/levels/LevelSection.h"

#include <algorithm>

namespace Brindle::LevelManagement {

void LevelWrapperRule::Reflect(Engine::Fields<LevelWrapperRule>& fields) {
    fields.Name("LevelWrapperRule");
    fields.Field("_prependAdditionalRules", &LevelWrapperRule::_prependAdditionalRules);
    fields.Field("_prependRule", &LevelWrapperRule::_prependRule);
    fields.Field("_appendAdditionalRules", &LevelWrapperRule::_appendAdditionalRules);
    fields.Field("_appendRule", &LevelWrapperRule::_appendRule);
}

void LevelWrapperRule::Wrap(LevelSectionList& level, std::size_t levelStart) {
    if (_prependAdditionalRules) {
        // LevelRule can only append, so the prepended sections are gathered here before being
        // inserted.
        _buffer.clear();
        _prependRule.GetSections(_buffer);
        // With [a, b, c], levelStart 1 and prepended [p], the list becomes [a, p, b, c]. A start
        // past the end is clamped to the end.
        const auto at = level.begin() + static_cast<std::ptrdiff_t>(std::min(levelStart, level.size()));
        level.insert(at, _buffer.begin(), _buffer.end());
    }
    if (_appendAdditionalRules) _appendRule.GetSections(level);
}

} // namespace Brindle::LevelManagement
