/*
 * Turns a level index into section templates appended to the caller's list. The index is checked
 * first, then the level's own rule adds its sections, then the wrapper works on the list from
 * where this level began. Rule exceptions from either step are logged here and go no further.
 */
#include "lib/levels/ALevelGroup.h"

#include "engine/core/Debug.h"
#include "engine/reflect/FieldCodec.h"
#include "lib/levels/LevelRule.h"
#include "lib/levels/LevelSection.h"
#include "lib/levels/LevelSectionRuleException.h"

#include <stdexcept>
#include <string>

namespace Brindle::LevelManagement {

void ALevelGroup::Reflect(Engine::Fields<ALevelGroup>& fields) {
    fields.Name("ALevelGroup");
    fields.Field("_wrapper", &ALevelGroup::_wrapper);
}

LevelSectionList ALevelGroup::GetLevel(int levelIndex) {
    LevelSectionList level;
    GetLevelNonAlloc(levelIndex, level);
    return level;
}

void ALevelGroup::GetLevelNonAlloc(int levelIndex, LevelSectionList& result) {
    if (levelIndex < 0 || levelIndex >= LevelsCount())
        throw std::out_of_range("Invalid level index <b>" + std::to_string(levelIndex) +
                                "</b> for group <b>" + name() + "</b>.");
    // The list may already hold other templates. With 4 in it, levelStart is 4, which tells the
    // wrapper that this level begins at index 4.
    const std::size_t levelStart = result.size();
    try {
        GetLevelRule(levelIndex).GetSections(result);
    } catch (const LevelSectionRuleException& e) {
        Engine::Debug::LogError(std::string(e.what()) + " in level group <b>" + name() +
                                "</b> at level index <b>" + std::to_string(levelIndex) + "</b>.");
        // A level whose rule failed is not wrapped.
        return;
    }
    try {
        _wrapper.Wrap(result, levelStart);
    } catch (const LevelSectionRuleException& e) {
        Engine::Debug::LogError(std::string(e.what()) + " in wrap rules in level group <b>" + name() +
                                "</b>.");
    }
}

} // namespace Brindle::LevelManagement
