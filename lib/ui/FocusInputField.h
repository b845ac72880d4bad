#pragma once

#include "engine/scene/Coroutine.h"
#include "engine/ui/InputField.h"

namespace Engine {
template <typename T>
struct Fields;
}

namespace Brindle::UI {

/// An input field that never keeps losing the focus: whenever the UI takes the selection away, it
/// takes it back one frame later (active for input and selected again), so typed keys keep
/// reaching it. Each deselect reselects once; nothing is reselected after the field is destroyed.
class FocusInputField : public Engine::InputField {
public:
    /// The field table (type "FocusInputField"): those of InputField.
    static void Reflect(Engine::Fields<FocusInputField>& fields);

    /// Lets the deselect happen, then selects the field again one frame later.
    void OnDeselect(const Engine::BaseEventData& eventData) override;

protected:
    void OnDestroy() override;

private:
    Engine::Coroutine Reselect();
};

} // namespace Brindle::UI
