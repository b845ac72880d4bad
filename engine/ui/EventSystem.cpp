/*
 * Finds what lies under a screen point and turns mouse button 0 going down and up into selection
 * and clicks. Raycast picks the topmost graphic over all root canvases, and ButtonOf and
 * SelectableOf climb from it through the parents. Update does the selection first, then remembers
 * the pressed button in _pressed and in the button's own flag until the release. Enabled systems
 * sit in a static list whose last entry is the current one.
 */
#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SelectHandlers.h"

#include <algorithm>

namespace Engine {

namespace {
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> systems;
    return systems;
}
} // namespace

void EventSystem::Reflect(Fields<EventSystem>& fields) {
    fields.Name("EventSystem");
}

// When the latest system is disabled, the one enabled before it becomes current again.
EventSystem* EventSystem::current() {
    return Systems().empty() ? nullptr : Systems().back();
}

void EventSystem::OnEnable() {
    Systems().push_back(this);
    // Room for the graphics of ordinary screens, so that a press does not allocate.
    _scratch.reserve(RAYCAST_RESERVED);
}

void EventSystem::OnDisable() {
    auto& list = Systems();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    _pressed.Reset();
}

Graphic* EventSystem::Raycast(Vector2 point) const {
    Graphic* hit = nullptr;
    for (const Canvas* canvas : Canvas::RootCanvases()) {
        // The buffer is shared by all raycasts of this system and refilled for each canvas;
        // clearing keeps its capacity. The loops run in drawing order to the end, so the last
        // match is the topmost.
        _scratch.clear();
        canvas->CollectGraphics(_scratch);
        for (Graphic* g : _scratch) {
            if (!g->raycastTarget()) continue;
            const RectTransform* rt = g->rectTransform();
            if (rt && rt->ContainsScreenPoint(point)) hit = g; // later ones lie on top
        }
    }
    return hit;
}

bool EventSystem::IsPointerOverGameObject() const {
    const Vector3 p = Input::mousePosition();
    return Raycast(Vector2(p.x, p.y)) != nullptr;
}

// A finger id that matches no present touch counts as not over anything.
bool EventSystem::IsPointerOverGameObject(int fingerId) const {
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        if (t.fingerId == fingerId) return Raycast(t.position) != nullptr;
    }
    return false;
}

Button* EventSystem::ButtonAt(Vector2 point) const {
    return ButtonOf(Raycast(point));
}

// The press reaches the nearest button at or above the graphic hit.
Button* EventSystem::ButtonOf(Graphic* hit) {
    for (const Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        if (Button* b = t->gameObject().GetComponent<Button>(); b && b->isActiveAndEnabled()) {
            // A button that is enabled but not interactable swallows the press, so a button
            // further up does not get it. An inactive or disabled button is passed over and the
            // climb goes on.
            return b->interactable() ? b : nullptr;
        }
    }
    return nullptr;
}

GameObject* EventSystem::SelectableAt(Vector2 screenPoint) const {
    return SelectableOf(Raycast(screenPoint));
}

GameObject* EventSystem::SelectableOf(Graphic* hit) {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        if (t->gameObject().GetComponent<ISelectHandler>()) return &t->gameObject();
    }
    return nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
    GameObject* previous = _selected.Get();
    if (previous == selected) return;
    // Stored before any handler runs, so handlers already read the new selection, and a nested
    // call that changes it is noticed by the check before OnSelect.
    _selected = selected;
    const BaseEventData data{this};
    // Handlers may select again or destroy things: walk copies, and stop if the choice changes.
    if (previous) {
        std::vector<IDeselectHandler*> handlers;
        previous->GetComponents<IDeselectHandler>(handlers);
        for (IDeselectHandler* h : handlers)
            h->OnDeselect(data);
    }
    if (selected && _selected.Get() == selected) {
        std::vector<ISelectHandler*> handlers;
        selected->GetComponents<ISelectHandler>(handlers);
        for (ISelectHandler* h : handlers)
            h->OnSelect(data);
    }
}

void EventSystem::Update() {
    const Vector3 p = Input::mousePosition();
    const Vector2 point(p.x, p.y);
    if (Input::GetMouseButtonDown(0)) {
        // One look under the finger serves both questions, unless selection handlers ran in
        // between and may have changed what lies there.
        Graphic* hit = Raycast(point);
        GameObject* selectable = SelectableOf(hit);
        // This is the same comparison SetSelectedGameObject makes, so when it is false that call
        // returns at once and the first hit can be used again.
        const bool handlersRun = selectable != _selected.Get();
        SetSelectedGameObject(selectable);
        // A second press without a release in between must not leave the earlier button marked as
        // pressed.
        if (Button* old = _pressed.Get()) old->_pressed = false;
        _pressed = ButtonOf(handlersRun ? Raycast(point) : hit);
        if (Button* b = _pressed.Get()) b->_pressed = true;
    }
    // Checked after the down branch, so a down and an up seen in the same frame still make a
    // click.
    if (Input::GetMouseButtonUp(0)) {
        Button* pressed = _pressed.Get();
        // The press is ended before Press runs, so click callbacks find neither the reference nor
        // the flag still set.
        _pressed.Reset();
        if (pressed) {
            pressed->_pressed = false;
            // The point is looked up again at release: sliding off the button, or the button
            // becoming non-interactable meanwhile, cancels the click.
            if (ButtonAt(point) == pressed) pressed->Press();
        }
    }
}

} // namespace Engine
