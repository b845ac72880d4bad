/*
 * Derives the keyboard's hidden state from the race manager and the pause menu. Awake applies it
 * once and LateUpdate again after that, so no event has to be caught and a missed change corrects
 * itself. InPlay is the one place where the rule is decided.
 */
#include "game/race/LetterCover.h"

#include "engine/core/Debug.h"
#include "engine/reflect/FieldCodec.h"
#include "game/keyboard/RadialKeyboard.h"
#include "game/race/DemoManager.h"
#include "game/race/PauseMenu.h"

void LetterCover::Reflect(Engine::Fields<LetterCover>& fields) {
    fields.Name("LetterCover");
    fields.Field("_manager", &LetterCover::_manager);
    fields.Field("_pauseMenu", &LetterCover::_pauseMenu);
    fields.Field("_keyboard", &LetterCover::_keyboard);
}

void LetterCover::Awake() {
    if (!_manager || !_keyboard)
        Engine::Debug::LogWarning("LetterCover on \"" + name() +
                                  "\" needs a _manager and a _keyboard: the letters stay in sight");
    Apply();
}

bool LetterCover::InPlay() const {
    const DemoManager* manager = _manager.Get();
    if (!manager || !manager->RaceStarted()) return false;
    const PauseMenu* menu = _pauseMenu.Get();
    // The menu is optional: without one a started race counts as not paused.
    return !menu || !menu->Paused();
}

void LetterCover::LateUpdate() {
    Apply();
}

void LetterCover::Apply() {
    RadialKeyboard* keyboard = _keyboard.Get();
    if (!keyboard || !_manager) return;
    const bool hidden = !InPlay();
    // Calls the keyboard just on a change, not in each frame.
    if (keyboard->LettersHidden() != hidden) keyboard->SetLettersHidden(hidden);
}
