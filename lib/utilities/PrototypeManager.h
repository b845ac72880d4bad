#pragma once

#include "engine/scene/Behaviour.h"

namespace Engine {
template <typename T>
struct Fields;
}

namespace Brindle::Experimental {

/// A button's target while prototyping: starts the current scene over.
class PrototypeManager : public Engine::Behaviour {
public:
    /// The field table (type "PrototypeManager"): callback lists may call "ReloadCurrentScene".
    static void Reflect(Engine::Fields<PrototypeManager>& fields);

    /// Loads the active scene again by its build index, at the end of the frame. A scene that is
    /// not in the build list is refused with the scene manager's error.
    void ReloadCurrentScene();
};

} // namespace Brindle::Experimental
