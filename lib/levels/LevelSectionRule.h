#pragma once

#include "engine/scene/Ref.h"
#include "lib/levels/LevelSectionList.h"

namespace Engine {
template <typename T>
struct Fields;
} // namespace Engine

namespace Brindle::LevelManagement {

class LevelSectionBucket;

/// One fixed section, or _drawsCount sections drawn from a bucket:
///
///    {"_section": {"asset": "prefabs/levels/start.json", "component": "LevelSection"}}
///    {"_procedural": true, "_bucket": {"asset": "levels/easy.json"}, "_drawsCount": 3}
class LevelSectionRule {
public:
    /// The field table (type "LevelSectionRule"): the settings `_procedural`, `_section`, `_bucket`,
    /// `_drawsCount`.
    static void Reflect(Engine::Fields<LevelSectionRule>& fields);

    /// Appends to `result`. Throws LevelSectionRuleException("Invalid <b>LevelSectionBucket</b>
    /// reference") or ("Invalid <b>LevelSection</b> reference") when the rule's reference is
    /// missing; the bucket's own errors pass through.
    void GetSections(LevelSectionList& result) const;

private:
    bool _procedural = false;
    Engine::Ref<LevelSection> _section;
    Engine::Ref<LevelSectionBucket> _bucket;
    int _drawsCount = 0;
};

} // namespace Brindle::LevelManagement
