#pragma once

#include "lib/levels/LevelSectionList.h"
#include "lib/levels/LevelSectionRule.h"

#include <vector>

namespace Brindle::LevelManagement {

/// The sections of one level: every section rule's sections in order, shuffled if asked.
///   {"_rules": [ {...}, {...} ], "_shuffleSections": false}
class LevelRule {
public:
    /// The field table (type "LevelRule"): the settings `_rules`, `_shuffleSections`.
    static void Reflect(Engine::Fields<LevelRule>& fields);

    /// Appends to `result`. A failing section rule adds nothing at all: the sections are gathered
    /// in a buffer first. Not for two callers at once (the buffer is shared).
    void GetSections(LevelSectionList& result);

    /// What an editor would check: there are section rules.
    bool IsValid() const { return !_rules.empty(); }

private:
    std::vector<LevelSectionRule> _rules;
    bool _shuffleSections = false;
    LevelSectionList _buffer;
};

} // namespace Brindle::LevelManagement
