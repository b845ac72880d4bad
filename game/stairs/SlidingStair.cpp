/*
 * Switches the container on at spawn and off at despawn, and steps the tween by frame time so its
 * pace does not depend on frame rate.
 */
#include "game/stairs/SlidingStair.h"

#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"

void SlidingStair::Reflect(Engine::Fields<SlidingStair>& fields) {
    fields.Name("SlidingStair");
    fields.Inherit<AStair>();
}

void SlidingStair::OnSpawn() {
    SetContainerActive(true);
}

void SlidingStair::OnDespawn() {
    SetContainerActive(false);
}

void SlidingStair::OnAnimationUpdate() {
    _tween.Update(Engine::Time::deltaTime());
}
