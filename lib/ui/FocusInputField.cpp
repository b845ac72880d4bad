/*
 * Wins the focus back after each loss. OnDeselect lets the base class finish before it starts
 * Reselect.
 */
#include "lib/ui/FocusInputField.h"

#include "engine/reflect/FieldCodec.h"

namespace Brindle::UI {

void FocusInputField::Reflect(Engine::Fields<FocusInputField>& fields) {
    fields.Name("FocusInputField");
    fields.Inherit<Engine::InputField>();
}

void FocusInputField::OnDeselect(const Engine::BaseEventData& eventData) {
    Engine::InputField::OnDeselect(eventData);
    StartCoroutine(Reselect());
}

Engine::Coroutine FocusInputField::Reselect() {
    // Waiting a frame lets the current selection change complete before this field selects itself
    // again.
    co_await Engine::NextFrame{};
    ActivateInputField();
    Select();
}

void FocusInputField::OnDestroy() {
    StopAllCoroutines();
}

} // namespace Brindle::UI
