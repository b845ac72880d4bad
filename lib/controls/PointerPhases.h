#pragma once

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/input/Input.h"

namespace Brindle::Controls {

/// The pointer's phase this frame, read the way every touch component of the library reads it:
/// pressed, moved or held still while down, released. The release is told at the pointer's
/// position in the same frame, after a move of that frame. `previous` is the caller's pointer at
/// its last reading; it is updated.
struct PointerPhases {
    /// Calls began, moved or stationary with the pointer's screen position (a Vector2, pixels)
    /// for this frame's phase while the button is down, then ended if it was released this frame;
    /// none while the pointer stays up.
    template <typename Began, typename Moved, typename Stationary, typename Ended>
    static void Read(Engine::Vector3& previous, Began&& began, Moved&& moved, Stationary&& stationary,
                     Ended&& ended) {
        using Engine::Input;
        const Engine::Vector3 pointer = Input::mousePosition();
        const Engine::Vector2 at(pointer.x, pointer.y);
        if (Input::GetMouseButtonDown(0)) {
            began(at);
        } else if (Input::GetMouseButton(0)) {
            if (pointer != previous) {
                moved(at);
            } else {
                stationary(at);
            }
        }
        if (Input::GetMouseButtonUp(0)) {
            const Engine::Vector3 released = Input::mousePosition();
            ended(Engine::Vector2(released.x, released.y));
        }
        previous = pointer;
    }
};

} // namespace Brindle::Controls
