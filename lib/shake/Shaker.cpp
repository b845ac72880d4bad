/*
 * Turns trauma into a noisy offset of the object's local position and rotation. Shake raises
 * _trauma from a preset, and Update reads it through Strength, moves the object and then lets the
 * trauma decay.
 */
#include "lib/shake/Shaker.h"

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Transform.h"

namespace Brindle::Shake {

using Engine::Mathf;
using Engine::Vector3;

void Shaker::Reflect(Engine::Fields<Shaker>& fields) {
    fields.Name("Shaker");
    fields.Field("_preset", &Shaker::_preset);
    fields.Field("_trauma", &Shaker::_trauma);
}

void Shaker::Awake() {
    // A random seed keeps shakers that share a preset from moving in step.
    _seed = Engine::Random::value();
    // The field can be loaded with a value outside 0 to 1, the range kept everywhere else.
    _trauma = Mathf::Clamp01(_trauma);
}

void Shaker::Shake(bool resetTrauma) {
    Shake(_preset.Get(), resetTrauma);
}

void Shaker::Shake(ShakerPreset* shakerPreset, bool resetTrauma) {
    _preset = shakerPreset;
    if (resetTrauma) _trauma = 0.0f;
    // Without a preset there is no stress to add; the shaker then rests.
    if (shakerPreset) _trauma = Mathf::Clamp01(_trauma + shakerPreset->Stress());
}

// With exponent 2, a trauma of 0.5 gives a strength of 0.25.
float Shaker::Strength() const {
    const ShakerPreset* preset = _preset.Get();
    return preset ? Mathf::Pow(_trauma, preset->TraumaExponent()) : 0.0f;
}

void Shaker::Update() {
    const ShakerPreset* preset = _preset.Get();
    if (!preset) return;
    const float s = Strength();
    const float t = Engine::Time::time() * preset->Frequency();
    // Each axis samples its own noise column, k apart; 2n - 1 maps 0..1 to -1..1.
    auto n = [&](int k) { return 2.0f * Mathf::PerlinNoise(_seed + static_cast<float>(k), t) - 1.0f; };
    const Vector3 move = preset->MaximumTranslationShake();
    const Vector3 turn = preset->MaximumAngularShake();
    transform().SetLocalPosition(Vector3(move.x * n(0), move.y * n(1), move.z * n(2)) * s);
    transform().SetLocalRotation(
        Engine::Quaternion::Euler(Vector3(turn.x * n(3), turn.y * n(4), turn.z * n(5)) * s));
    if (!preset->IsEndless())
        _trauma = Mathf::Clamp01(_trauma - preset->RecoverySpeed() * Engine::Time::deltaTime());
}

} // namespace Brindle::Shake
