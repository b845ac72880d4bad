#pragma once

#include "engine/core/Vector2.h"
#include "engine/input/TouchPhase.h"

namespace Engine {

// One finger on the screen during the current frame. Positions are in screen pixels with the
// origin at the bottom left.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

} // namespace Engine
