/*
 * Describes the sequential group's file fields: the inherited ones plus _levels, whose order
 * decides which rule serves which index.
 */
#include "lib/levels/SequentialLevelGroup.h"

#include "engine/reflect/FieldCodec.h"
#include "lib/levels/LevelSection.h"

namespace Brindle::LevelManagement {

void SequentialLevelGroup::Reflect(Engine::Fields<SequentialLevelGroup>& fields) {
    fields.Name("SequentialLevelGroup");
    fields.Inherit<ALevelGroup>();
    fields.Field("_levels", &SequentialLevelGroup::_levels);
}

} // namespace Brindle::LevelManagement
