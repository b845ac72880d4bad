#pragma once

#include "engine/core/Rect.h"
#include "engine/ui/GUIStyle.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GUIBehaviour;

// The immediate-mode label step: once a frame, after LateUpdate, every enabled GUIBehaviour's
// OnGUI runs (in the order they were enabled) and calls Label; the renderer draws the frame's
// labels over the canvases, in the window, offscreen and in the browser. Rectangles are screen
// pixels with the origin at the top left, as immediate-mode interfaces count them. Labels do not
// clip: a text larger than its rectangle runs past it.
class ImmediateGUI {
public:
    struct LabelCommand {
        Rect position;
        std::string text;
        GUIStyle style;
    };

    // Only inside OnGUI; elsewhere the label would be dropped at the next step, so it is refused.
    static void Label(const Rect& position, std::string_view text, const GUIStyle& style);

    // The labels of the last step, in call order.
    static const LabelCommand* labels();
    static std::size_t labelCount();

    // The application loop's step.
    static void RunFrame();
    static void Reset();

private:
    friend class GUIBehaviour;
    static void Add(GUIBehaviour& drawer);
    static void Remove(GUIBehaviour& drawer);
};

} // namespace Engine
