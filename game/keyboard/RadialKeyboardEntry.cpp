/*
 * Displays the word being typed and then the verdict on it, using a text, a background colour and
 * two tweens. Event handlers set what is shown and start a tween, while Update() moves the tweens
 * on and counts down to hiding the display. A verdict starts that countdown and the next word's
 * first letter calls it off. Awake() does the subscribing and fixes the tweens' end points from
 * the target's resting pose, so it has to run before anything moves the target.
 */
#include "game/keyboard/RadialKeyboardEntry.h"

#include "game/settings/GameSettings.h"

#include "game/keyboard/RadialKeyboard.h"
#include "game/words/WordChecker.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

constexpr float SHAKE_DISTANCE = 50.0f;
// Each of the shake's four passes lasts the display time divided by this. At 0.5 seconds a pass
// takes about 0.038 and the whole shake about 0.154, well inside the display time.
constexpr float SHAKE_DIVISOR = 13.0f;
constexpr float PULSE_SCALE = 1.3f;
// Share of the display time for one of the pulse's two passes: at 0.5 seconds, 0.0625 out and
// 0.0625 back.
constexpr float PULSE_DURATION_FACTOR = 0.125f;

} // namespace

void RadialKeyboardEntry::Reflect(Engine::Fields<RadialKeyboardEntry>& fields) {
    fields.Name("RadialKeyboardEntry");
    fields.Field("_defaultColor", &RadialKeyboardEntry::_defaultColor);
    fields.Field("_validWordColor", &RadialKeyboardEntry::_validWordColor);
    fields.Field("_invalidWordColor", &RadialKeyboardEntry::_invalidWordColor);
    fields.Field("_wordCheckedDisplaySeconds", &RadialKeyboardEntry::_wordCheckedDisplaySeconds);
    fields.Field("_keyboard", &RadialKeyboardEntry::_keyboard);
    fields.Field("_cheker", &RadialKeyboardEntry::_cheker);
    fields.Field("_entryText", &RadialKeyboardEntry::_entryText);
    fields.Field("_textBackground", &RadialKeyboardEntry::_textBackground);
    fields.Field("_animationTarget", &RadialKeyboardEntry::_animationTarget);
}

void RadialKeyboardEntry::Awake() {
    if (RadialKeyboard* keyboard = _keyboard.Get()) {
        keyboard->OnWordUpdate.Subscribe(this, &RadialKeyboardEntry::OnWordUpdate);
        keyboard->OnWordCancelled.Subscribe(this, &RadialKeyboardEntry::OnWordCancelled);
    } else {
        Engine::Debug::LogWarning("RadialKeyboardEntry on \"" + name() +
                                  "\" has no _keyboard: nothing is shown");
    }
    // Checked apart from the keyboard, so with only one of the two references set, its half of the
    // display still works.
    if (WordChecker* checker = _cheker.Get()) {
        checker->OnWordSubmitted.Subscribe(this, &RadialKeyboardEntry::OnWordFound);
    } else {
        Engine::Debug::LogWarning("RadialKeyboardEntry on \"" + name() +
                                  "\" has no _cheker: no verdict is shown");
    }
    if (!_entryText || !_textBackground)
        Engine::Debug::LogWarning("RadialKeyboardEntry on \"" + name() +
                                  "\" needs an _entryText and a _textBackground to show the word");
    ShowWordEntry(false);
    AnimationsSetup();
}

void RadialKeyboardEntry::AnimationsSetup() {
    // Without a target the tweens get neutral end points and still run, but ApplyShake() and
    // ApplyPulse() then write nothing.
    const Engine::RectTransform* target = _animationTarget.Get();
    const Engine::Vector3 p0 = target ? target->localPosition() : Engine::Vector3::zero();
    const Engine::Vector3 s0 = target ? target->localScale() : Engine::Vector3::one();
    const float d = _wordCheckedDisplaySeconds;
    const Engine::Vector3 shake(SHAKE_DISTANCE, 0.0f, 0.0f);
    using Brindle::Interpolation::LoopMode;
    using Brindle::Utilities::Ease;

    // Two passes in Rewind mode go out to the far value and come back, ending on From exactly.
    _mistakeAnimation.OnUpdate.Subscribe(this, &RadialKeyboardEntry::ApplyShake);
    // From a resting x of 10 this step goes to 60 and back, and the next one to -40 and back. Both
    // start from p0, so the second begins where the first ended, without a jump.
    _mistakeAnimation[0]
        .SetFrom(p0)
        .SetTo(p0 + shake)
        .SetDuration(d / SHAKE_DIVISOR)
        .SetLoops(2)
        .SetLoopMode(LoopMode::Rewind)
        .SetEase(Ease::EaseOutQuad);
    _mistakeAnimation[1]
        .SetFrom(p0)
        .SetTo(p0 - shake)
        .SetDuration(d / SHAKE_DIVISOR)
        .SetLoops(2)
        .SetLoopMode(LoopMode::Rewind)
        .SetEase(Ease::EaseOutQuad);

    _successAnimation.OnUpdate.Subscribe(this, &RadialKeyboardEntry::ApplyPulse);
    // The factor multiplies the resting scale, so a target at scale 2 peaks at 2.6 and keeps its
    // proportions.
    _successAnimation[0]
        .SetFrom(s0)
        .SetTo(s0 * PULSE_SCALE)
        .SetDuration(d * PULSE_DURATION_FACTOR)
        .SetLoops(2)
        .SetLoopMode(LoopMode::Rewind)
        .SetEase(Ease::EaseOutQuad);
}

void RadialKeyboardEntry::ShowWordEntry(bool show) {
    if (Engine::Image* background = _textBackground.Get()) background->SetEnabled(show);
    if (Engine::Text* text = _entryText.Get()) text->SetEnabled(show);
}

void RadialKeyboardEntry::OnWordUpdate() {
    // Without this, the countdown of the last verdict would go on and hide the new word while it
    // is being typed.
    _closing = false;
    const std::string& word = _keyboard->GetTypedWord(true);
    if (word.empty()) {
        ShowWordEntry(false);
        return;
    }
    ShowWordEntry(true);
    // The background may still have the colour of the last verdict.
    if (Engine::Image* background = _textBackground.Get()) background->SetColor(_defaultColor);
    if (Engine::Text* text = _entryText.Get()) text->SetText(word);
}

void RadialKeyboardEntry::OnWordFound(bool found) {
    // With reduced motion the verdict is the colour alone: no pulse, no shake.
    if (!GameSettings::ReducedMotion()) {
        Brindle::Interpolation::Tween<Engine::Vector3>& animation =
            found ? _successAnimation : _mistakeAnimation;
        // The last run of this tween may not have ended when another verdict of the same kind
        // arrives.
        animation.Stop();
        animation.Play();
    }
    if (Engine::Image* background = _textBackground.Get())
        background->SetColor(found ? _validWordColor : _invalidWordColor);
    // The countdown starts afresh with each verdict. The text is left alone, so the judged word
    // stays readable under its new colour.
    _secondsPassed = 0.0f;
    _closing = true;
}

// A countdown still running is left to finish; it then only hides what is hidden already.
void RadialKeyboardEntry::OnWordCancelled() {
    ShowWordEntry(false);
}

void RadialKeyboardEntry::Update() {
    const float dt = Engine::Time::deltaTime();
    // A tween whose clock is still at 0 after an update counts as finished, so a frame that adds
    // no time (a paused game, the verdict's own frame at time scale 0) would end a verdict's
    // animation before it moved.
    if (dt > 0.0f) {
        _mistakeAnimation.Update(dt);
        _successAnimation.Update(dt);
    }
    if (!_closing) return;
    _secondsPassed += dt;
    // The comparison is strict: with a display time of 0.5 and frames of 0.25 seconds, the second
    // frame reaches exactly 0.5 and still shows the verdict, and the third hides it.
    if (_secondsPassed > _wordCheckedDisplaySeconds) {
        ShowWordEntry(false);
        _closing = false;
    }
}

// The value is a full local position, not an offset, so anything else that moves the target during
// a shake is overwritten.
void RadialKeyboardEntry::ApplyShake(Engine::Vector3 localPosition) {
    if (Engine::RectTransform* target = _animationTarget.Get()) target->SetLocalPosition(localPosition);
}

// Writes only the scale while the shake writes only the position, so the two can overlap after
// quick verdicts without disturbing each other.
void RadialKeyboardEntry::ApplyPulse(Engine::Vector3 localScale) {
    if (Engine::RectTransform* target = _animationTarget.Get()) target->SetLocalScale(localScale);
}
