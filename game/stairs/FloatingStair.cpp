/*
 * Implements the show and hide hooks of AStair with a scale tween on the container. Awake sets the
 * tween up once, OnSpawn restarts it, and OnAnimationUpdate advances it; the tween's OnUpdate
 * event then passes each new scale to ApplyScale.
 */
#include "game/stairs/FloatingStair.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "engine/services/Haptics.h"

void FloatingStair::Reflect(Engine::Fields<FloatingStair>& fields) {
    fields.Name("FloatingStair");
    fields.Inherit<AStair>();
    fields.Field("tempParts", &FloatingStair::tempParts);
    fields.Field("vibrateOnSpawn", &FloatingStair::vibrateOnSpawn);
    fields.Field("_popStartScalePercentage", &FloatingStair::_popStartScalePercentage);
    fields.Field("_popSeconds", &FloatingStair::_popSeconds);
}

void FloatingStair::Awake() {
    _tween.OnUpdate.Subscribe(this, &FloatingStair::ApplyScale);
    const Engine::GameObject* container = _stairContainer.Get();
    if (!container) Engine::Debug::LogWarning("FloatingStair \"" + name() + "\" has no stair container");
    const Engine::Vector3 fullScale =
        container ? container->transform().localScale() : Engine::Vector3::one();
    // The setting is used as a plain factor: 0.2 starts the pop at a fifth of the full size.
    _startScale = fullScale * _popStartScalePercentage;
    _tween[0]
        .SetFrom(_startScale)
        .SetTo(fullScale)
        .SetDuration(_popSeconds)
        .SetEase(Brindle::Utilities::Ease::EaseOutBack);
}

void FloatingStair::OnSpawn() {
    SetContainerActive(true);
    // AStair::Update advances the animation before it calls this hook, so the tween first moves on
    // the next frame; without this line the step would show for one frame at its previous scale.
    ApplyScale(_startScale);
    // Stopping first makes a reused piece begin its pop anew.
    _tween.Stop();
    _tween.Play();
    if (vibrateOnSpawn) Engine::Haptics::LightImpact();
    for (const Engine::Ref<Engine::ParticleSystem>& part : tempParts) {
        if (Engine::ParticleSystem* particles = part.Get()) particles->Play();
    }
}

void FloatingStair::OnDespawn() {
    SetContainerActive(false);
}

void FloatingStair::OnAnimationUpdate() {
    _tween.Update(Engine::Time::deltaTime());
}

void FloatingStair::ApplyScale(Engine::Vector3 scale) {
    if (Engine::GameObject* container = _stairContainer.Get()) container->transform().SetLocalScale(scale);
}
