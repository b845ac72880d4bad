/*
 * Keeps a section's box size non-negative and its scalable children matched to it, whether the
 * size comes from a file or from SetSize.
 */
#include "lib/levels/LevelSection.h"

#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace Brindle::LevelManagement {

void LevelSection::Reflect(Engine::Fields<LevelSection>& fields) {
    fields.Name("LevelSection");
    fields.Field("_size", &LevelSection::_size);
    fields.Field("_optionalScalables", &LevelSection::_optionalScalables);
    fields.Field("_gizmosColor", &LevelSection::_gizmosColor);
}

void LevelSection::SetSize(Engine::Vector3 size) {
    _size = size;
    OnValidate();
}

void LevelSection::Awake() {
    OnValidate();
}

// The size itself becomes the local scale, so (-4, 1, 6) is stored and applied as (4, 1, 6). Unset
// references are skipped.
void LevelSection::OnValidate() {
    _size = Engine::Vector3(std::fabs(_size.x), std::fabs(_size.y), std::fabs(_size.z));
    for (const auto& scalable : _optionalScalables) {
        if (Engine::Transform* t = scalable.Get()) t->SetLocalScale(_size);
    }
}

} // namespace Brindle::LevelManagement
