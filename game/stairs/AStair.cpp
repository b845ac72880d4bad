/*
 * Runs one delayed show or hide at a time for a stair piece. Spawn and Despawn only record the
 * request and wake the piece; Update counts the delay and calls the derived class's hook, with
 * _secondsPassed serving as both timer and idle mark.
 */
#include "game/stairs/AStair.h"

#include "engine/assets/Material.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/MeshRenderer.h"
#include "game/stairs/StaircaseTheme.h"

void AStair::Reflect(Engine::Fields<AStair>& fields) {
    fields.Name("AStair");
    fields.Field("_stairContainer", &AStair::_stairContainer);
    fields.Field("_stairRenderer", &AStair::_stairRenderer);
    fields.Field("_theme", &AStair::_theme);
}

void AStair::Spawn(float delay) {
    SetContainerActive(false);
    _delay = delay;
    _spawn = true;
    _secondsPassed = 0.0f;
    WakeUpdate();
}

void AStair::Despawn(float delay) {
    SetContainerActive(true);
    _delay = delay;
    _spawn = false;
    _secondsPassed = 0.0f;
    WakeUpdate();
}

void AStair::Stow() {
    SetContainerActive(false);
}

void AStair::Prepare() {
    if (StaircaseTheme* theme = _theme.Get()) theme->Prepare();
}

void AStair::Update() {
    OnAnimationUpdate();
    if (_secondsPassed < 0.0f) {
        // Sleeping waits for the animation, since a sleeping piece gets no further
        // OnAnimationUpdate calls.
        if (!Animating()) SleepUpdate();
        return;
    }
    if (_secondsPassed >= _delay) {
        if (_spawn) {
            Engine::MeshRenderer* renderer = _stairRenderer.Get();
            StaircaseTheme* theme = _theme.Get();
            if (renderer && theme) {
                // A theme that cannot give a material has warned; the renderer keeps its own.
                if (Engine::Material* material = theme->GetMaterial()) renderer->SetMaterial(material);
            }
            OnSpawn();
        } else {
            OnDespawn();
        }
        // Set after the hook has run, so a Spawn or Despawn made from inside the hook would be
        // overwritten here.
        _secondsPassed = -1.0f;
        return;
    }
    _secondsPassed += Engine::Time::deltaTime();
}

void AStair::SetContainerActive(bool active) {
    if (Engine::GameObject* container = _stairContainer.Get()) container->SetActive(active);
}
