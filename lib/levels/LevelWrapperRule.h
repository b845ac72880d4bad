#pragma once

#include "lib/levels/LevelRule.h"

namespace Brindle::LevelManagement {

/// Sections added around a level: the prepend rule's before it, the append rule's after it.
class LevelWrapperRule {
public:
    /// The field table (type "LevelWrapperRule"): the settings `_prependAdditionalRules`,
    /// `_prependRule`, `_appendAdditionalRules`, `_appendRule`.
    static void Reflect(Engine::Fields<LevelWrapperRule>& fields);

    /// Throws what the rules throw; a failing prepend adds nothing, and a failing append keeps
    /// what the prepend inserted.
    void Wrap(LevelSectionList& level) { Wrap(level, 0); }
    /// The same for the level that starts at `levelStart` of a list holding earlier items too: the
    /// prepended sections go in front of that level, not of the earlier items.
    void Wrap(LevelSectionList& level, std::size_t levelStart);

private:
    bool _prependAdditionalRules = false;
    LevelRule _prependRule;
    bool _appendAdditionalRules = false;
    LevelRule _appendRule;
    LevelSectionList _buffer;
};

} // namespace Brindle::LevelManagement
