#pragma once

#include "engine/core/Vector3.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace Engine {

// The frame's input, as components read it. Backends queue events between frames; the frame
// begins by applying them, so a press and a release in one frame both show (down and up true in
// that frame). Positions are screen pixels, origin bottom left. Only the primary pointer
// (button 0) exists: the mouse, or the first finger when touches drive the pointer.
class Input {
public:
    static Vector3 mousePosition();
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);

    static int touchCount();
    // Throws std::out_of_range for an index outside 0 .. touchCount() - 1.
    static Touch GetTouch(int index);
    // When on (the default), the first finger also drives the pointer.
    static bool simulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool on);
    // When off, only the first finger down is reported.
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool on);

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // A key or the pointer went down this frame.
    static bool anyKeyDown();
    static bool anyKey();

    // Backend side.
    static void Queue(const InputEvent& event);
    static void BeginFrame();
    // Nothing held, nothing queued, switches back to their defaults.
    static void Reset();
};

} // namespace Engine
