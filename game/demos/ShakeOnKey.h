#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <cstdint>

namespace Engine {
template <typename T>
struct Fields;
} // namespace Engine

namespace Brindle::Shake {
class Shaker;
}

// Shakes the camera rig of the shaker demo: each press of the key (Space by default, given as
// its key code) or a click calls the shaker's Shake with its current preset.
class ShakeOnKey : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<ShakeOnKey>& fields);

protected:
    void Update() override;

private:
    Engine::Ref<Brindle::Shake::Shaker> _shaker;
    std::int32_t _key = 32;
    bool _resetTrauma = false;
};
