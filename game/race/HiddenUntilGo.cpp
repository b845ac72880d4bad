/*
 * Switches a set of objects off once, at the first LateUpdate, and on again when the countdown's
 * event calls Reveal. Awake subscribes before anything is hidden, and without that subscription
 * nothing is hidden at all.
 */
#include "game/race/HiddenUntilGo.h"

#include "engine/reflect/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "game/race/RaceCountdown.h"

void HiddenUntilGo::Reflect(Engine::Fields<HiddenUntilGo>& fields) {
    fields.Name("HiddenUntilGo");
    fields.Field("_countdown", &HiddenUntilGo::_countdown);
    fields.Field("_objects", &HiddenUntilGo::_objects);
}

void HiddenUntilGo::Awake() {
    RaceCountdown* countdown = _countdown.Get();
    // Without a countdown nothing would ever bring them back.
    if (!countdown) return;
    if (countdown->Finished()) return;
    countdown->OnFinished.Subscribe(this, &HiddenUntilGo::Reveal);
    _listening = true;
}

void HiddenUntilGo::LateUpdate() {
    if (_hidden || !_listening) return;
    // Set before the checks, so hiding is tried only once and cannot undo a later Reveal.
    _hidden = true;
    const RaceCountdown* countdown = _countdown.Get();
    // If the count ended since Awake, its event may already have passed, and objects hidden now
    // would stay off.
    if (!countdown || countdown->Finished()) return;
    for (const auto& object : _objects)
        if (Engine::GameObject* o = object.Get()) o->SetActive(false);
}

void HiddenUntilGo::OnDestroy() {
    if (RaceCountdown* countdown = _countdown.Get(); countdown && _listening)
        countdown->OnFinished.Unsubscribe(this, &HiddenUntilGo::Reveal);
}

void HiddenUntilGo::Reveal() {
    for (const auto& object : _objects)
        if (Engine::GameObject* o = object.Get()) o->SetActive(true);
}
