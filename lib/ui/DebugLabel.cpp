/*
 * Makes each label that wakes the shared instance, replacing any earlier one, after LabelGUI has
 * woken.
 */
#include "lib/ui/DebugLabel.h"

#include "engine/reflect/FieldCodec.h"

namespace Brindle::DebugUtilities {

void DebugLabel::Reflect(Engine::Fields<DebugLabel>& fields) {
    fields.Name("DebugLabel");
    fields.Inherit<LabelGUI>();
}

void DebugLabel::Awake() {
    LabelGUI::Awake();
    _instance = this;
}

} // namespace Brindle::DebugUtilities
