/*
 * Switches the inherited container on at spawn and off at despawn, leaving the rest to AStair.
 */
#include "game/keyboard/PreviewStair.h"

#include "engine/reflect/FieldCodec.h"

void PreviewStair::Reflect(Engine::Fields<PreviewStair>& fields) {
    fields.Name("PreviewStair");
    fields.Inherit<AStair>();
}

void PreviewStair::OnSpawn() {
    SetContainerActive(true);
}

void PreviewStair::OnDespawn() {
    SetContainerActive(false);
}
