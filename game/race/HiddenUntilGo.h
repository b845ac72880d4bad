#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Engine {
class GameObject;
template <typename T>
struct Fields;
} // namespace Engine

class RaceCountdown;

// Keeps race-only objects (the place badge, the rivals' chips) off the start screen and through
// the count: they are switched off at the end of the scene's first frame and on when the
// countdown says "Go!", so nothing claims a place or a lead before anyone has moved. Staying on
// for that first frame lets them start and grow what they hold then, so that coming back at
// "Go!" allocates nothing in the middle of the race.
class HiddenUntilGo : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<HiddenUntilGo>& fields);

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Reveal();

    Engine::Ref<RaceCountdown> _countdown;
    std::vector<Engine::Ref<Engine::GameObject>> _objects;
    bool _listening = false;
    bool _hidden = false;
};
