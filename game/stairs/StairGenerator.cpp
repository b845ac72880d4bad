/*
 * Checks the template once at scene start, then makes the copies in a single loop while a running
 * position steps along. A missing template, or one that holds the generator, ends the start with
 * no copies.
 */
#include "game/stairs/StairGenerator.h"

#include "engine/core/Debug.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Transform.h"

void StairGenerator::Reflect(Engine::Fields<StairGenerator>& fields) {
    fields.Name("StairGenerator");
    fields.Field("_stairPrefab", &StairGenerator::_stairPrefab).Template();
    fields.Field("_stairOffset", &StairGenerator::_stairOffset);
    fields.Field("StairsCount", &StairGenerator::StairsCount).AtMost(MAX_STAIRS_COUNT);
}

void StairGenerator::Start() {
    const Engine::Transform* prefab = _stairPrefab.Get();
    if (!prefab) {
        // A count of zero or less asks for nothing, so a missing template is then not worth a
        // warning.
        if (StairsCount > 0)
            Engine::Debug::LogWarning("StairGenerator \"" + name() + "\" has no stair template");
        return;
    }
    // A copy of such a template would start a generator of its own, which would copy again in
    // turn.
    if (transform().IsChildOf(*prefab)) {
        Engine::Debug::LogError("StairGenerator \"" + name() + "\": its stair template \"" +
                                prefab->gameObject().name() +
                                "\" holds the generator itself; no stairs are copied");
        return;
    }
    Engine::Vector3 p = transform().position();
    for (int i = 0; i < StairsCount; ++i) {
        p += _stairOffset;
        Engine::Object::Instantiate(prefab->gameObject(), p, Engine::Quaternion::identity());
    }
}
