#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Behaviour.h"

namespace Engine {

class Canvas;
class RectTransform;
template <typename T>
struct Fields;

// Base of what a canvas draws: a colour, a rectangle and whether it catches the pointer.
class Graphic : public Behaviour {
public:
    static void Reflect(Fields<Graphic>& fields);

    Color color() const { return _color; }
    void SetColor(Color color) { _color = color; }
    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }

    // The object's RectTransform, or null when it has a plain Transform.
    RectTransform* rectTransform() const;
    // The nearest canvas above (or on) this object.
    Canvas* canvas() const;
    // Drawn and hit-testable now: active, enabled, and every canvas above switched on.
    bool IsShown() const;

private:
    Color _color = Color::white();
    bool _raycastTarget = true;
};

} // namespace Engine
