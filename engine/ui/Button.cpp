/*
 * Runs the click list for a press that the button's state allows, and finds its graphic; the
 * _pressed flag is not written here but by EventSystem, a friend of the class.
 */
#include "engine/ui/Button.h"

#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Graphic.h"

namespace Engine {

void Button::Reflect(Fields<Button>& fields) {
    fields.Name("Button");
    fields.Field("_onClick", &Button::_onClick);
    fields.Field("_targetGraphic", &Button::_targetGraphic);
    fields.Field("_interactable", &Button::_interactable);
}

bool Button::Press() {
    if (!_interactable || !isActiveAndEnabled()) return false;
    _onClick.Invoke();
    return true;
}

Graphic* Button::targetGraphic() const {
    if (Graphic* g = _targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

} // namespace Engine
