/*
 * Stops and restarts play by changing three program-wide settings: the time scale, the touch
 * switch and the sound pause. Pause saves their values and EndPause puts them back, so the two
 * must stay paired. Between them Resume may start a count on the RaceCountdown, whose
 * OnResumeCounted event leads to EndPause. `_paused` stays true through that count, and
 * `_countingToResume` tells the two stages apart.
 */
#include "game/race/PauseMenu.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/services/AppLifecycle.h"
#include "game/keyboard/RadialKeyboard.h"
#include "game/race/DemoManager.h"
#include "game/race/RaceCountdown.h"
#include "lib/controls/TouchHandler.h"

void PauseMenu::Reflect(Engine::Fields<PauseMenu>& fields) {
    fields.Name("PauseMenu");
    fields.Field("_manager", &PauseMenu::_manager);
    fields.Field("_countdown", &PauseMenu::_countdown);
    fields.Field("_keyboard", &PauseMenu::_keyboard);
    fields.Field("_panel", &PauseMenu::_panel);
    fields.Field("_pauseButton", &PauseMenu::_pauseButton);
    fields.Field("_quitButton", &PauseMenu::_quitButton);
    fields.Field("_resumeCountSeconds", &PauseMenu::_resumeCountSeconds);
    fields.Field("_resumeCountStepSeconds", &PauseMenu::_resumeCountStepSeconds);
    fields.Method("Pause", &PauseMenu::Pause);
    fields.Method("Resume", &PauseMenu::Resume);
    fields.Method("Restart", &PauseMenu::Restart);
    fields.Method("QuitGame", &PauseMenu::QuitGame);
}

void PauseMenu::Awake() {
    Engine::AppLifecycle::OnApplicationPause().Subscribe(*this, [this](bool background) {
        if (background) Pause();
    });
    if (Engine::GameObject* panel = _panel.Get()) panel->SetActive(false);
    if (RaceCountdown* countdown = _countdown.Get())
        countdown->OnResumeCounted.Subscribe(*this, [this] {
            // The flag is tested so that a count this menu did not start, or has already dropped,
            // ends nothing.
            if (_countingToResume) EndPause();
        });
    ShowControls();
}

// A decided race refuses first, as RaceStarted may still hold then.
bool PauseMenu::CanPause() const {
    const DemoManager* manager = _manager.Get();
    if (!manager || manager->GameOver()) return false;
    const RaceCountdown* countdown = _countdown.Get();
    return manager->RaceStarted() || (countdown && countdown->Running());
}

void PauseMenu::ShowControls() {
    if (Engine::GameObject* button = _pauseButton.Get()) {
        const bool show = !_paused && CanPause();
        if (button->activeSelf() != show) button->SetActive(show);
    }
    if (Engine::GameObject* quit = _quitButton.Get()) {
        const bool show = Engine::AppLifecycle::canQuit();
        if (quit->activeSelf() != show) quit->SetActive(show);
    }
}

void PauseMenu::Pause() {
    // A pause during the resume count finds everything still stopped and the saved values still
    // valid, so just the count is dropped and the panel shown again.
    if (_countingToResume) {
        _countingToResume = false;
        if (RaceCountdown* countdown = _countdown.Get()) countdown->StopResumeCount();
        if (Engine::GameObject* panel = _panel.Get()) panel->SetActive(true);
        return;
    }
    // A second pause must not get past here: it would save the stopped time scale of 0 as the
    // value to restore, and the clock would stay still after Resume.
    if (_paused || !CanPause()) return;
    _paused = true;
    _timeScaleBefore = Engine::Time::timeScale();
    _touchesOffBefore = Brindle::Controls::TouchHandler::DisableAll;
    _soundPausedBefore = Engine::AudioListener::pause();
    Engine::Time::SetTimeScale(0.0f);
    // Touches off first: no handler reads the finger again before the word is gone.
    Brindle::Controls::TouchHandler::DisableAll = true;
    if (RadialKeyboard* keyboard = _keyboard.Get()) keyboard->CancelWord();
    Engine::AudioListener::SetPause(true);
    if (Engine::GameObject* panel = _panel.Get()) panel->SetActive(true);
    ShowControls();
}

void PauseMenu::Resume() {
    if (!_paused || _countingToResume) return;
    const DemoManager* manager = _manager.Get();
    RaceCountdown* countdown = _countdown.Get();
    // The start's own count leads into the race already.
    if (countdown && manager && manager->RaceStarted() && _resumeCountSeconds > 0.0f) {
        // Set before the count starts, because the event's handler ignores a count that is not
        // flagged.
        _countingToResume = true;
        if (Engine::GameObject* panel = _panel.Get()) panel->SetActive(false);
        countdown->CountResume(_resumeCountSeconds, _resumeCountStepSeconds);
        return;
    }
    EndPause();
}

void PauseMenu::EndPause() {
    // Makes a repeated call harmless: Restart ends the pause, and OnDestroy calls this again when
    // the scene goes.
    if (!_paused) return;
    // Matters when Restart or OnDestroy cuts a count short. After a count that ran out,
    // StopResumeCount finds nothing left and returns.
    if (_countingToResume) {
        _countingToResume = false;
        if (RaceCountdown* countdown = _countdown.Get()) countdown->StopResumeCount();
    }
    _paused = false;
    Engine::Time::SetTimeScale(_timeScaleBefore);
    Brindle::Controls::TouchHandler::DisableAll = _touchesOffBefore;
    Engine::AudioListener::SetPause(_soundPausedBefore);
    if (Engine::GameObject* panel = _panel.Get()) panel->SetActive(false);
    ShowControls();
}

void PauseMenu::TogglePause() {
    // During the resume count this goes to Pause, which brings the panel back.
    if (_paused && !_countingToResume) {
        Resume();
    } else {
        Pause();
    }
}

void PauseMenu::Restart() {
    // Goes straight to EndPause, without the resume count, so the new scene starts with the
    // restored time scale, touches and sound.
    EndPause();
    if (DemoManager* manager = _manager.Get()) manager->ReloadCurrentScene();
}

void PauseMenu::QuitGame() {
    Engine::AppLifecycle::Quit();
}

void PauseMenu::Update() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) {
        // Escape drops a word being typed; a finger's word ends with the pause instead.
        RadialKeyboard* keyboard = _keyboard.Get();
        // The order matters: CancelWord changes the keyboard, so it is reached just when play is
        // on and no finger is down. If it drops a word, Escape is used up; if there was none, the
        // pause toggles.
        if (_paused || !keyboard || keyboard->IsTouching() || !keyboard->CancelWord()) TogglePause();
    }
    // Asked in every frame, since the countdown's start and the race's outcome change CanPause
    // without telling this menu.
    ShowControls();
}

// A scene unloaded while paused (a restart, a quit) must not leave the clock stopped.
void PauseMenu::OnDestroy() {
    EndPause();
}
