#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class DemoManager;
class RadialKeyboard;
class RaceCountdown;

namespace Engine {
class GameObject;
template <typename T>
struct Fields;
} // namespace Engine

// The race's pause: the on-screen pause button, Escape (which first cancels a word being typed on
// `_keyboard`), and the platform sending the game to the
// background (a minimised window, a hidden tab) open `_panel` (Resume, Restart, Quit) while the
// countdown runs or the race is on. Paused, scaled time stands still, so the count, the bots,
// tweens and timers hold where they are; the wheel takes no touches and sounds hold. A word being
// made, by finger or by keys, is dropped as the pause begins (no verdict), so nothing of it is
// left for the word after. Resume puts all of it back as it was, in a race under way only after
// `_countdown` has counted `_resumeCountSeconds` (in steps of `_resumeCountStepSeconds`) with
// everything still standing, as the letters come back only then; Restart starts a new race;
// Quit, shown only where the program may end itself, ends it. Escape during that count, or the
// program going to the background, brings the panel back.
class PauseMenu : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<PauseMenu>& fields);

    void Pause();
    void Resume();
    void TogglePause();
    void Restart();
    void QuitGame();
    // From the pause until play goes on again, the count after Resume included.
    bool Paused() const { return _paused; }
    bool CountingToResume() const { return _countingToResume; }
    // Between the start of the countdown and the race's outcome.
    bool CanPause() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowControls();
    void EndPause();

    // Settings
    Engine::Ref<DemoManager> _manager;
    Engine::Ref<RaceCountdown> _countdown;
    Engine::Ref<RadialKeyboard> _keyboard;
    Engine::Ref<Engine::GameObject> _panel;
    Engine::Ref<Engine::GameObject> _pauseButton;
    Engine::Ref<Engine::GameObject> _quitButton;
    float _resumeCountSeconds = 1.5f;
    float _resumeCountStepSeconds = 0.5f;

    // State
    bool _paused = false;
    bool _countingToResume = false;
    float _timeScaleBefore = 1.0f;
    bool _touchesOffBefore = false;
    bool _soundPausedBefore = false;
};
