#pragma once

#include "engine/scene/Component.h"

namespace Engine {

// A component with an enabled switch: disabled behaviours get no frame calls and no OnEnable.
class Behaviour : public Component {
public:
    bool enabled() const override { return _enabled; }
    // Switching calls OnEnable / OnDisable at once when the object is active in the hierarchy.
    void SetEnabled(bool enabled);

private:
    friend class SceneLoader;
    bool _enabled = true;
};

} // namespace Engine
