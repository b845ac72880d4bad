#pragma once

#include "engine/core/Vector2.h"
#include "engine/input/KeyCode.h"

namespace Engine {

// What a platform backend (or the test harness) reports between frames. Screen positions are in
// pixels with the origin at the bottom left, as everything above the platform layer expects.
struct InputEvent {
    enum class Type {
        PointerDown,
        PointerMove,
        PointerUp,
        KeyDown,
        KeyUp,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel
    };
    Type type = Type::PointerMove;
    Vector2 position;
    KeyCode key = KeyCode::None;
    int fingerId = 0;
};

} // namespace Engine
