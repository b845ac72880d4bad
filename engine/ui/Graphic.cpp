/*
 * Finds a graphic's rectangle and nearest canvas, and works out whether it is shown by climbing
 * its parents.
 */
#include "engine/ui/Graphic.h"

#include "engine/reflect/FieldCodec.h"
#include "engine/scene/ComponentCast.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Engine {

void Graphic::Reflect(Fields<Graphic>& fields) {
    fields.Name("Graphic");
    fields.Field("_color", &Graphic::_color);
    fields.Field("_raycastTarget", &Graphic::_raycastTarget);
}

RectTransform* Graphic::rectTransform() const {
    return ComponentCast<RectTransform>(&transform());
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>();
}

bool Graphic::IsShown() const {
    if (!isActiveAndEnabled()) return false;
    bool any = false;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) {
            // The climb goes on past the nearest canvas, because a switched-off outer canvas hides
            // the nested ones too.
            if (!c->enabled()) return false;
            any = true;
        }
    }
    // Without a canvas on it or above it, even an active graphic is not shown.
    return any;
}

} // namespace Engine
