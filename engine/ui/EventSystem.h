#pragma once

#include "engine/core/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Engine {

class Button;
class GameObject;
class Graphic;
template <typename T>
struct Fields;

// Answers whether the pointer, or a finger, is over a UI element, and turns presses on buttons
// into clicks: a button clicks when the pointer goes down on it and comes up on it again. It also
// keeps the selected object: a press on an object with an ISelectHandler (an InputField) selects
// it, a press anywhere else clears the selection; the object losing the selection hears
// OnDeselect first, the new one OnSelect. One per scene; the latest enabled one is `current()`.
class EventSystem : public Behaviour {
public:
    static void Reflect(Fields<EventSystem>& fields);

    static EventSystem* current();

    // Over a graphic that catches the pointer, on a shown canvas.
    bool IsPointerOverGameObject() const;
    bool IsPointerOverGameObject(int fingerId) const;
    // The topmost graphic at a screen point that catches the pointer, or null.
    Graphic* Raycast(Vector2 screenPoint) const;
    // The interactable button that a press at this point would reach, or null.
    Button* ButtonAt(Vector2 screenPoint) const;

    GameObject* currentSelectedGameObject() const { return _selected.Get(); }
    // Null clears the selection. Selecting the selected object again does nothing.
    void SetSelectedGameObject(GameObject* selected);
    // The object a press at this point would select (the first with an ISelectHandler from the
    // graphic hit up through its parents), or null.
    GameObject* SelectableAt(Vector2 screenPoint) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    static Button* ButtonOf(Graphic* hit);
    static GameObject* SelectableOf(Graphic* hit);

    Ref<Button> _pressed;
    Ref<GameObject> _selected;
    static constexpr std::size_t RAYCAST_RESERVED = 512;
    mutable std::vector<Graphic*> _scratch;
};

} // namespace Engine
