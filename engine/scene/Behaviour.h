#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Coroutine.h"

namespace Engine {

// A component with an enabled switch: disabled behaviours get no frame calls and no OnEnable.
class Behaviour : public Component {
public:
    bool enabled() const override { return _enabled; }
    // Switching calls OnEnable / OnDisable at once when the object is active in the hierarchy.
    void SetEnabled(bool enabled);

    // Routines that resume over frames (see engine/scene/Coroutine.h). They stop when the
    // behaviour is disabled, its object deactivated, or either destroyed; starting one on a
    // behaviour that is not active and enabled is refused with a warning.
    CoroutineHandle StartCoroutine(Coroutine routine);
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();

private:
    friend class SceneLoader;
    bool _enabled = true;
};

} // namespace Engine
