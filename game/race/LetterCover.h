#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class DemoManager;
class PauseMenu;
class RadialKeyboard;

namespace Engine {
template <typename T>
struct Fields;
} // namespace Engine

// Keeps the wheel's letters out of sight while the race clock does not run, so that nobody
// finds words for free: blank discs on the start screen and through the countdown, the letters
// from the frame the race starts ("Go!"), blank again from a pause until the count after Resume
// has ended. It decides after every Update, so each drawn frame agrees with the race's state.
class LetterCover : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<LetterCover>& fields);

    // The race is on and not paused: the letters are to be seen.
    bool InPlay() const;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Apply();

    // Settings
    Engine::Ref<DemoManager> _manager;
    Engine::Ref<PauseMenu> _pauseMenu;
    Engine::Ref<RadialKeyboard> _keyboard;
};
