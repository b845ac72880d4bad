#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/CallbackList.h"
#include "engine/scene/Ref.h"

namespace Engine {

class Graphic;
template <typename T>
struct Fields;

// A control that runs its click list when the pointer goes down and up on it (the EventSystem
// reports that), or when code or a test presses it.
class Button : public Behaviour {
public:
    static void Reflect(Fields<Button>& fields);

    CallbackList& onClick() { return _onClick; }
    bool interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    // Runs the click list if the button is interactable, active and enabled; returns whether it ran.
    bool Press();
    // The graphic that catches the pointer: the setting, else a graphic on the same object.
    Graphic* targetGraphic() const;
    bool isPressed() const { return _pressed; }

private:
    friend class EventSystem;
    CallbackList _onClick;
    Ref<Graphic> _targetGraphic;
    bool _interactable = true;
    bool _pressed = false;
};

} // namespace Engine
