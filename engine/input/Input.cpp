/*
 * Holds the input state of the whole process in g_input and answers queries from it. Queue merely
 * stores events; BeginFrame ends the previous frame's one-frame flags and finished touches, then
 * replays the queue in arrival order through Apply. Presses, positions and touches therefore hold
 * still between two calls of BeginFrame, unless Reset intervenes. Mouse events and the primary
 * finger feed the same pointer fields. Nothing here locks, so queueing from another thread needs
 * outside synchronization.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {

namespace {

// The Held fields carry over from frame to frame, while the Down and Up fields and anyDown last
// until the next BeginFrame.
struct InputState {
    Vector2 pointer;
    bool pointerHeld = false, pointerDown = false, pointerUp = false;
    std::bitset<kKeyCodeCount> keyHeld, keyDown, keyUp;
    bool anyDown = false;
    std::vector<Touch> touches;
    // The fingerId that drives the pointer, or -1 when there is none.
    int primaryFinger = -1;
    bool simulateMouse = true;
    bool multiTouch = true;
    std::vector<InputEvent> queue;
    // Room for ordinary frames without reallocating; both vectors may still grow beyond it.
    InputState() {
        touches.reserve(10);
        queue.reserve(64);
    }
};

InputState g_input;

// std::bitset's operator[] does not check its index, so the key lookups in this file pass through
// here first. Key 0 counts as invalid.
bool ValidKey(KeyCode key) {
    const int k = static_cast<int>(key);
    return k > 0 && k < kKeyCodeCount;
}

void PointerDown(Vector2 at) {
    g_input.pointer = at;
    g_input.pointerDown = true;
    g_input.pointerHeld = true;
    g_input.anyDown = true;
}

void PointerUp(Vector2 at) {
    g_input.pointer = at;
    // A release without a press still moves the pointer but reports no up.
    if (g_input.pointerHeld || g_input.pointerDown) g_input.pointerUp = true;
    g_input.pointerHeld = false;
}

// Skips finished touches, which stay listed until the next BeginFrame, so a finger that lifts and
// lands again within one frame gets a second entry. The pointer returned is valid only until
// touches changes.
Touch* FindTouch(int finger) {
    for (Touch& t : g_input.touches) {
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
    // A copy, because the position may be replaced below.
    InputEvent e = event;
    // A pointer at NaN or infinity passes every bounds test (all comparisons with NaN are false)
    // and poisons every position computed from it: no press starts there and no move goes there,
    // while a release there still ends the press, where the pointer last was.
    if (e.type != T::KeyDown && e.type != T::KeyUp && !Finite(e.position)) {
        if (e.type == T::PointerDown || e.type == T::PointerMove || e.type == T::TouchDown ||
            e.type == T::TouchMove)
            return;
        // A mouse release carries a fingerId too, 0 by default, which could match a real finger;
        // it uses the pointer's position instead.
        const Touch* t = e.type == T::PointerUp ? nullptr : FindTouch(e.fingerId);
        e.position = t ? t->position : g_input.pointer;
    }
    switch (e.type) {
    case T::PointerDown:
        PointerDown(e.position);
        break;
    case T::PointerMove:
        g_input.pointer = e.position;
        break;
    case T::PointerUp:
        PointerUp(e.position);
        break;
    case T::KeyDown:
        if (!ValidKey(e.key)) break;
        // A repeated KeyDown for a key already held, such as auto-repeat, does not set keyDown
        // again.
        if (!g_input.keyHeld[static_cast<std::size_t>(e.key)])
            g_input.keyDown[static_cast<std::size_t>(e.key)] = true;
        g_input.keyHeld[static_cast<std::size_t>(e.key)] = true;
        g_input.anyDown = true;
        break;
    case T::KeyUp:
        if (!ValidKey(e.key)) break;
        // An up is reported only for a key that was held. Press and release in one frame leave
        // down and up set and held clear.
        if (g_input.keyHeld[static_cast<std::size_t>(e.key)])
            g_input.keyUp[static_cast<std::size_t>(e.key)] = true;
        g_input.keyHeld[static_cast<std::size_t>(e.key)] = false;
        break;
    case T::TouchDown: {
        // A finger already down cannot land again; a second entry would split its moves.
        if (FindTouch(e.fingerId)) break;
        bool anyDown = false;
        // Touches that ended earlier in this frame do not count, so a new finger can become
        // primary in the same frame the old one lifted.
        for (const Touch& t : g_input.touches) {
            anyDown |= t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        }
        if (anyDown && !g_input.multiTouch) break;
        g_input.touches.push_back(Touch{e.fingerId, e.position, Vector2(0, 0), TouchPhase::Began});
        // The pointer follows a finger that lands on an empty screen, until that finger lifts.
        if (!anyDown) {
            g_input.primaryFinger = e.fingerId;
            if (g_input.simulateMouse) PointerDown(e.position);
        }
        break;
    }
    case T::TouchMove: {
        Touch* t = FindTouch(e.fingerId);
        if (!t) break;
        // Accumulates over the frame: moves from x = 10 to 15 and then 18 give a delta of 5 + 3 =
        // 8.
        t->deltaPosition = t->deltaPosition + (e.position - t->position);
        t->position = e.position;
        // A finger that lands and moves in one frame stays Began, so readers do not miss the
        // landing.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        if (e.fingerId == g_input.primaryFinger && g_input.simulateMouse) g_input.pointer = e.position;
        break;
    }
    case T::TouchUp:
    case T::TouchCancel: {
        Touch* t = FindTouch(e.fingerId);
        if (!t) break;
        t->deltaPosition = t->deltaPosition + (e.position - t->position);
        t->position = e.position;
        // The entry is marked, not removed, so the final phase can be read for one frame and
        // touchCount still includes it.
        t->phase = e.type == T::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
        if (e.fingerId == g_input.primaryFinger) {
            // Other fingers still down are not promoted; the pointer waits for the next finger to
            // land on an empty screen.
            g_input.primaryFinger = -1;
            if (g_input.simulateMouse) PointerUp(e.position);
        }
        break;
    }
    }
}

} // namespace

Vector3 Input::mousePosition() {
    return Vector3(g_input.pointer.x, g_input.pointer.y, 0.0f);
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && g_input.pointerDown;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && g_input.pointerHeld;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && g_input.pointerUp;
}

int Input::touchCount() {
    return static_cast<int>(g_input.touches.size());
}

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount())
        throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) + " out of bounds (" +
                                std::to_string(touchCount()) + " touches)");
    return g_input.touches[static_cast<std::size_t>(index)];
}

bool Input::simulateMouseWithTouches() {
    return g_input.simulateMouse;
}
void Input::SetSimulateMouseWithTouches(bool on) {
    g_input.simulateMouse = on;
}
bool Input::multiTouchEnabled() {
    return g_input.multiTouch;
}
void Input::SetMultiTouchEnabled(bool on) {
    g_input.multiTouch = on;
}

bool Input::GetKeyDown(KeyCode key) {
    return ValidKey(key) && g_input.keyDown[static_cast<std::size_t>(key)];
}
bool Input::GetKey(KeyCode key) {
    return ValidKey(key) && g_input.keyHeld[static_cast<std::size_t>(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return ValidKey(key) && g_input.keyUp[static_cast<std::size_t>(key)];
}
bool Input::anyKeyDown() {
    return g_input.anyDown;
}
// Looks at held state, so a key pressed and released within one frame shows in anyKeyDown but not
// here.
bool Input::anyKey() {
    return g_input.keyHeld.any() || g_input.pointerHeld;
}

void Input::Queue(const InputEvent& event) {
    g_input.queue.push_back(event);
}

// Call once per frame before components read input. Clearing has to come before the replay, or the
// new events' flags would be wiped.
void Input::BeginFrame() {
    g_input.pointerDown = g_input.pointerUp = false;
    g_input.keyDown.reset();
    g_input.keyUp.reset();
    g_input.anyDown = false;
    // Fingers that lifted last frame are gone; the rest rest until they move.
    g_input.touches.erase(std::remove_if(g_input.touches.begin(), g_input.touches.end(),
                                         [](const Touch& t) {
                                             return t.phase == TouchPhase::Ended ||
                                                    t.phase == TouchPhase::Canceled;
                                         }),
                          g_input.touches.end());
    // Runs before the replay so that a Move can turn Stationary into Moved; a touch that began
    // last frame loses Began here.
    for (Touch& t : g_input.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0, 0);
    }
    for (const InputEvent& e : g_input.queue)
        Apply(e);
    g_input.queue.clear();
}

void Input::Reset() {
    // Replacing the whole state also drops queued events and returns the pointer to (0, 0).
    g_input = InputState{};
}

} // namespace Engine
