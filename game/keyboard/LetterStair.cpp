/*
 * Drives a stair's local x scale with a tween and ties it to the letter the stair carries. Awake
 * wires the tween to UpdateScaleX and sets the retracted scale; Start draws a letter and
 * subscribes to the keyboard's event. From then on a matching key calls Extrude, Update advances
 * the tween, and the tween's update event writes the scale. `_extruded` records the direction last
 * asked for and makes repeated requests harmless.
 */
#include "game/keyboard/LetterStair.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Text.h"
#include "game/keyboard/KeyboardTest.h"
#include "lib/utilities/TransformExtensions.h"

#include <cctype>
#include <string>

void LetterStair::Reflect(Engine::Fields<LetterStair>& fields) {
    fields.Name("LetterStair");
    fields.Field("_intrudeScaleX", &LetterStair::_intrudeScaleX);
    fields.Field("_extrudeScaleX", &LetterStair::_extrudeScaleX);
    fields.Field("_animationSeconds", &LetterStair::_animationSeconds);
    fields.Field("_letterText", &LetterStair::_letterText);
    fields.Method("Extrude", &LetterStair::Extrude);
    fields.Method("Intrude", &LetterStair::Intrude);
    fields.Method("Switch", &LetterStair::Switch);
}

Brindle::Miscellaneous::ArrayRandomizer<char>& LetterStair::letters() {
    // Both statics are made on the first call and shared by every stair; the array comes first
    // because the randomizer is built from it.
    static std::array<char, 13> chars = {'E', 'A', 'R', 'I', 'O', 'T', 'N', 'S', 'L', 'M', 'C', 'U', 'D'};
    static Brindle::Miscellaneous::ArrayRandomizer<char> randomizer(chars);
    return randomizer;
}

void LetterStair::SetLetter(char c) {
    if (!std::isalpha(static_cast<unsigned char>(c))) return;
    _letter = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (Engine::Text* text = _letterText.Get()) text->SetText(std::string(1, _letter));
}

Engine::Color LetterStair::LetterColor() const {
    const Engine::Text* text = _letterText.Get();
    return text ? text->color() : Engine::Color();
}

void LetterStair::SetLetterColor(Engine::Color color) {
    if (Engine::Text* text = _letterText.Get()) text->SetColor(color);
}

void LetterStair::Awake() {
    _tween.OnUpdate.Subscribe(this, &LetterStair::UpdateScaleX);
    _tween[0].SetDuration(_animationSeconds).SetEase(Brindle::Utilities::Ease::EaseOutBounce);
    _extruded = false;
    Brindle::Extensions::SetScaleX(transform(), _intrudeScaleX, true);
}

void LetterStair::Start() {
    SetLetter(letters().GetRandomItem());
    KeyboardTest::PressedLetter.Subscribe(this, &LetterStair::PressedLetter);
    // Lets OnDestroy tell whether Start ever ran, so a stair destroyed before that does not
    // unsubscribe a handler it never added.
    _subscribed = true;
}

void LetterStair::Update() {
    _tween.Update(Engine::Time::deltaTime());
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Tab)) Intrude();
}

void LetterStair::OnDestroy() {
    // The event is class-wide and outlives every scene: a stair gone with its scene must not be
    // called by the next scene's keyboard.
    if (_subscribed) KeyboardTest::PressedLetter.Unsubscribe(this, &LetterStair::PressedLetter);
    _subscribed = false;
}

void LetterStair::PressedLetter(char c) {
    // Both sides are upper case: SetLetter stores it so and KeyboardTest sends it so.
    if (c == _letter) Extrude();
}

void LetterStair::Extrude() {
    if (_extruded) return;
    // The end points are set before Stop and Play, so the restarted tween runs with the new ones.
    _tween[0].SetFrom(_intrudeScaleX).SetTo(_extrudeScaleX);
    _tween.Stop();
    _tween.Play();
    // Set as the slide begins, not when it ends: Extruded() is true while the stair still moves,
    // and Intrude can reverse it midway.
    _extruded = true;
}

void LetterStair::Intrude() {
    if (!_extruded) return;
    _tween[0].SetFrom(_extrudeScaleX).SetTo(_intrudeScaleX);
    _tween.Stop();
    _tween.Play();
    _extruded = false;
}

void LetterStair::Switch() {
    if (_extruded) {
        Intrude();
    } else {
        Extrude();
    }
}

void LetterStair::UpdateScaleX(float x) {
    Brindle::Extensions::SetScaleX(transform(), x, true);
}
