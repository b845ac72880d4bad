/*
 * Builds one level's section list by running its section rules in order into a reused buffer.
 */
#include "lib/levels/LevelRule.h"

#include "engine/reflect/FieldCodec.h"
#include "lib/levels/LevelSection.h"
#include "lib/utilities/CollectionExtensions.h"

namespace Brindle::LevelManagement {

void LevelRule::Reflect(Engine::Fields<LevelRule>& fields) {
    fields.Name("LevelRule");
    fields.Field("_rules", &LevelRule::_rules);
    fields.Field("_shuffleSections", &LevelRule::_shuffleSections);
}

void LevelRule::GetSections(LevelSectionList& result) {
    // Also drops sections left over from an earlier call that threw partway.
    _buffer.clear();
    for (const LevelSectionRule& rule : _rules)
        rule.GetSections(_buffer);
    // Shuffling the buffer, not `result`, leaves sections the caller already had in place.
    if (_shuffleSections) Extensions::Shuffle(_buffer);
    result.insert(result.end(), _buffer.begin(), _buffer.end());
}

} // namespace Brindle::LevelManagement
