/*
 * Gives the reflection system just a name, since the component has no fields.
 */
#include "lib/utilities/ComponentUtility.h"

#include "engine/reflect/FieldCodec.h"

namespace Brindle::Utilities {

void ComponentUtility::Reflect(Engine::Fields<ComponentUtility>& fields) {
    fields.Name("ComponentUtility");
}

} // namespace Brindle::Utilities
