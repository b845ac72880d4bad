/*
 * Shows a notice object for a limited time after the keyboard reports a word that is too short.
 * Awake subscribes to the keyboard's events and OnDestroy unsubscribes. The handlers and Update
 * share the countdown _left: OnTooShort starts it, Update runs it down, and OnWordUpdate ends it
 * early once the player types again.
 */
#include "game/keyboard/TooShortNotice.h"

#include "game/keyboard/RadialKeyboard.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/GameObject.h"

void TooShortNotice::Reflect(Engine::Fields<TooShortNotice>& fields) {
    fields.Name("TooShortNotice");
    fields.Field("_keyboard", &TooShortNotice::_keyboard);
    fields.Field("_notice", &TooShortNotice::_notice);
    fields.Field("_showSeconds", &TooShortNotice::_showSeconds);
}

void TooShortNotice::Awake() {
    if (RadialKeyboard* keyboard = _keyboard.Get()) {
        keyboard->OnWordTooShort.Subscribe(this, &TooShortNotice::OnTooShort);
        keyboard->OnWordUpdate.Subscribe(this, &TooShortNotice::OnWordUpdate);
    } else {
        Engine::Debug::LogWarning("TooShortNotice on \"" + name() + "\" has no _keyboard: it never shows");
    }
    if (!_notice) Engine::Debug::LogWarning("TooShortNotice on \"" + name() + "\" has no _notice to show");
    // Update does nothing while _left is 0, so a notice left active in the scene has to be
    // switched off here.
    Show(false);
}

void TooShortNotice::OnDestroy() {
    if (RadialKeyboard* keyboard = _keyboard.Get()) {
        keyboard->OnWordTooShort.Unsubscribe(this, &TooShortNotice::OnTooShort);
        keyboard->OnWordUpdate.Unsubscribe(this, &TooShortNotice::OnWordUpdate);
    }
}

void TooShortNotice::Show(bool show) {
    if (Engine::GameObject* notice = _notice.Get(); notice && notice->activeSelf() != show)
        notice->SetActive(show);
}

void TooShortNotice::OnTooShort() {
    _left = _showSeconds;
    // A _showSeconds of 0 or less must not show the notice, because Update returns early then and
    // would never hide it.
    Show(_left > 0.0f);
}

void TooShortNotice::OnWordUpdate() {
    const RadialKeyboard* keyboard = _keyboard.Get();
    // An update that leaves the typed word empty keeps the notice up.
    if (!Showing() || !keyboard || keyboard->GetTypedWord(false).empty()) return;
    _left = 0.0f;
    Show(false);
}

void TooShortNotice::Update() {
    if (_left <= 0.0f) return;
    _left -= Engine::Time::deltaTime();
    if (_left <= 0.0f) Show(false);
}
