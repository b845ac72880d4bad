#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class RadialKeyboard;

namespace Engine {
template <typename T>
struct Fields;
} // namespace Engine

// Desktop typing on the wheel: a letter key adds the matching unused letter, Backspace takes the
// last one back, Enter confirms, all through the wheel's own word logic, so the checker, the trace
// and the sounds hear the same events as from a finger. Keys count only while the wheel takes
// touches and no finger or button is down. (Escape belongs to the pause menu, which cancels a word
// being typed before it pauses.)
class WheelKeys : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<WheelKeys>& fields);

protected:
    void Update() override;

private:
    Engine::Ref<RadialKeyboard> _keyboard;
};
