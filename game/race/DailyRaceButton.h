#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Engine {
class GameObject;
class Text;
template <typename T>
struct Fields;
} // namespace Engine

// The start panel's "Daily race" button: Toggle switches to today's daily race (UTC) and loads
// the race again with its seed, or, in a daily race, back to fresh races. `_label` names what a
// press does; `_status` says which daily race is up and whether the day's result is in (then
// this one is practice), inside `_statusPanel`, shown only for a daily race. `_startPanel`
// objects (this button among them) are shown while `_startButton` is, so they leave with it
// when the race starts.
class DailyRaceButton : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<DailyRaceButton>& fields);

    void Toggle();

protected:
    void Awake() override;
    void Update() override;

private:
    void Paint();

    Engine::Ref<Engine::Text> _label;
    Engine::Ref<Engine::GameObject> _statusPanel;
    Engine::Ref<Engine::Text> _status;
    Engine::Ref<Engine::GameObject> _startButton;
    std::vector<Engine::Ref<Engine::GameObject>> _startPanel;
    bool _shown = true;
};
