/*
 * Turns one section rule into list entries: its fixed section once, or repeated draws from its
 * bucket.
 */
#include "lib/levels/LevelSectionRule.h"

#include "engine/reflect/FieldCodec.h"
#include "lib/levels/LevelSection.h"
#include "lib/levels/LevelSectionBucket.h"
#include "lib/levels/LevelSectionRuleException.h"

namespace Brindle::LevelManagement {

void LevelSectionRule::Reflect(Engine::Fields<LevelSectionRule>& fields) {
    fields.Name("LevelSectionRule");
    fields.Field("_procedural", &LevelSectionRule::_procedural);
    fields.Field("_section", &LevelSectionRule::_section);
    fields.Field("_bucket", &LevelSectionRule::_bucket);
    fields.Field("_drawsCount", &LevelSectionRule::_drawsCount);
}

void LevelSectionRule::GetSections(LevelSectionList& result) const {
    if (_procedural) {
        LevelSectionBucket* bucket = _bucket.Get();
        if (!bucket) throw LevelSectionRuleException("Invalid <b>LevelSectionBucket</b> reference");
        // A count of zero or less adds nothing, though the bucket must still be set. If the third
        // draw throws, the first two stay in `result`; LevelRule passes its own buffer here, which
        // keeps such partial output out of the level.
        for (int i = 0; i < _drawsCount; ++i)
            result.push_back(bucket->GetRandomSection());
        return;
    }
    if (!_section) throw LevelSectionRuleException("Invalid <b>LevelSection</b> reference");
    result.push_back(_section);
}

} // namespace Brindle::LevelManagement
