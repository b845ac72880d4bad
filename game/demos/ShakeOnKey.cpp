/*
 * Passes a key press or click on to the referenced shaker, checked on each Update.
 */
#include "game/demos/ShakeOnKey.h"

#include "engine/input/Input.h"
#include "engine/reflect/FieldCodec.h"
#include "lib/shake/Shaker.h"

void ShakeOnKey::Reflect(Engine::Fields<ShakeOnKey>& fields) {
    fields.Name("ShakeOnKey");
    fields.Field("_shaker", &ShakeOnKey::_shaker);
    fields.Field("_key", &ShakeOnKey::_key);
    fields.Field("_resetTrauma", &ShakeOnKey::_resetTrauma);
}

void ShakeOnKey::Update() {
    Brindle::Shake::Shaker* shaker = _shaker.Get();
    if (!shaker) return;
    // A key and a click in the same frame still make one Shake call, because both feed one
    // condition.
    if (Engine::Input::GetKeyDown(static_cast<Engine::KeyCode>(_key)) || Engine::Input::GetMouseButtonDown(0))
        shaker->Shake(_resetTrauma);
}
