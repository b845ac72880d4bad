/*
 * Each life-cycle callback passes its own moment to DisableAt, which deactivates the object just
 * when that moment equals the configured one.
 */
#include "lib/utilities/AutoDisable.h"

#include "engine/reflect/FieldCodec.h"

namespace Brindle::Miscellaneous {

void AutoDisable::Reflect(Engine::Fields<AutoDisable>& fields) {
    fields.Name("AutoDisable");
    fields.Field("_when", &AutoDisable::_when);
}

void AutoDisable::DisableAt(Method moment) {
    if (moment == _when) gameObject().SetActive(false);
}

} // namespace Brindle::Miscellaneous
