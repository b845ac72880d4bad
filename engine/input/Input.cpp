#include "engine/input/Input.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {

namespace {

struct State {
    Vector2 pointer;
    bool pointerHeld = false, pointerDown = false, pointerUp = false;
    std::bitset<kKeyCodeCount> keyHeld, keyDown, keyUp;
    bool anyDown = false;
    std::vector<Touch> touches;
    int primaryFinger = -1;
    bool simulateMouse = true;
    bool multiTouch = true;
    std::vector<InputEvent> queue;
    State() {
        touches.reserve(10);
        queue.reserve(64);
    }
};

State g;

bool ValidKey(KeyCode key) {
    const int k = static_cast<int>(key);
    return k > 0 && k < kKeyCodeCount;
}

void PointerDown(Vector2 at) {
    g.pointer = at;
    g.pointerDown = true;
    g.pointerHeld = true;
    g.anyDown = true;
}

void PointerUp(Vector2 at) {
    g.pointer = at;
    if (g.pointerHeld || g.pointerDown) g.pointerUp = true;
    g.pointerHeld = false;
}

Touch* FindTouch(int finger) {
    for (Touch& t : g.touches) {
        if (t.fingerId == finger && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            return &t;
    }
    return nullptr;
}

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

void Apply(const InputEvent& event) {
    using T = InputEvent::Type;
    InputEvent e = event;
    // A pointer at NaN or infinity passes every bounds test (all comparisons with NaN are false)
    // and poisons every position computed from it: no press starts there and no move goes there,
    // while a release there still ends the press, where the pointer last was.
    if (e.type != T::KeyDown && e.type != T::KeyUp && !Finite(e.position)) {
        if (e.type == T::PointerDown || e.type == T::PointerMove || e.type == T::TouchDown ||
            e.type == T::TouchMove)
            return;
        const Touch* t = e.type == T::PointerUp ? nullptr : FindTouch(e.fingerId);
        e.position = t ? t->position : g.pointer;
    }
    switch (e.type) {
    case T::PointerDown:
        PointerDown(e.position);
        break;
    case T::PointerMove:
        g.pointer = e.position;
        break;
    case T::PointerUp:
        PointerUp(e.position);
        break;
    case T::KeyDown:
        if (!ValidKey(e.key)) break;
        if (!g.keyHeld[static_cast<std::size_t>(e.key)]) g.keyDown[static_cast<std::size_t>(e.key)] = true;
        g.keyHeld[static_cast<std::size_t>(e.key)] = true;
        g.anyDown = true;
        break;
    case T::KeyUp:
        if (!ValidKey(e.key)) break;
        if (g.keyHeld[static_cast<std::size_t>(e.key)]) g.keyUp[static_cast<std::size_t>(e.key)] = true;
        g.keyHeld[static_cast<std::size_t>(e.key)] = false;
        break;
    case T::TouchDown: {
        if (FindTouch(e.fingerId)) break;
        bool anyDown = false;
        for (const Touch& t : g.touches) {
            anyDown |= t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        }
        if (anyDown && !g.multiTouch) break;
        g.touches.push_back(Touch{e.fingerId, e.position, Vector2(0, 0), TouchPhase::Began});
        // The pointer follows a finger that lands on an empty screen, until that finger lifts.
        if (!anyDown) {
            g.primaryFinger = e.fingerId;
            if (g.simulateMouse) PointerDown(e.position);
        }
        break;
    }
    case T::TouchMove: {
        Touch* t = FindTouch(e.fingerId);
        if (!t) break;
        t->deltaPosition = t->deltaPosition + (e.position - t->position);
        t->position = e.position;
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        if (e.fingerId == g.primaryFinger && g.simulateMouse) g.pointer = e.position;
        break;
    }
    case T::TouchUp:
    case T::TouchCancel: {
        Touch* t = FindTouch(e.fingerId);
        if (!t) break;
        t->deltaPosition = t->deltaPosition + (e.position - t->position);
        t->position = e.position;
        t->phase = e.type == T::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
        if (e.fingerId == g.primaryFinger) {
            g.primaryFinger = -1;
            if (g.simulateMouse) PointerUp(e.position);
        }
        break;
    }
    }
}

} // namespace

Vector3 Input::mousePosition() {
    return Vector3(g.pointer.x, g.pointer.y, 0.0f);
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && g.pointerDown;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && g.pointerHeld;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && g.pointerUp;
}

int Input::touchCount() {
    return static_cast<int>(g.touches.size());
}

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount())
        throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) + " out of bounds (" +
                                std::to_string(touchCount()) + " touches)");
    return g.touches[static_cast<std::size_t>(index)];
}

bool Input::simulateMouseWithTouches() {
    return g.simulateMouse;
}
void Input::SetSimulateMouseWithTouches(bool on) {
    g.simulateMouse = on;
}
bool Input::multiTouchEnabled() {
    return g.multiTouch;
}
void Input::SetMultiTouchEnabled(bool on) {
    g.multiTouch = on;
}

bool Input::GetKeyDown(KeyCode key) {
    return ValidKey(key) && g.keyDown[static_cast<std::size_t>(key)];
}
bool Input::GetKey(KeyCode key) {
    return ValidKey(key) && g.keyHeld[static_cast<std::size_t>(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return ValidKey(key) && g.keyUp[static_cast<std::size_t>(key)];
}
bool Input::anyKeyDown() {
    return g.anyDown;
}
bool Input::anyKey() {
    return g.keyHeld.any() || g.pointerHeld;
}

void Input::Queue(const InputEvent& event) {
    g.queue.push_back(event);
}

void Input::BeginFrame() {
    g.pointerDown = g.pointerUp = false;
    g.keyDown.reset();
    g.keyUp.reset();
    g.anyDown = false;
    // Fingers that lifted last frame are gone; the rest rest until they move.
    g.touches.erase(std::remove_if(g.touches.begin(), g.touches.end(),
                                   [](const Touch& t) {
                                       return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                   }),
                    g.touches.end());
    for (Touch& t : g.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0, 0);
    }
    for (const InputEvent& e : g.queue)
        Apply(e);
    g.queue.clear();
}

void Input::Reset() {
    g = State{};
}

} // namespace Engine
