#pragma once

#include "engine/core/Color.h"
#include "engine/ui/UIEnums.h"

namespace Engine {

// How an immediate-mode label is drawn: pixel font size, alignment in its rectangle, colour.
struct GUIStyle {
    TextAnchor alignment = TextAnchor::UpperLeft;
    int fontSize = 14;
    Color textColor = Color(0, 0, 0, 1);
};

} // namespace Engine
