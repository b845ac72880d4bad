#pragma once

#include "engine/reflect/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "lib/shake/ShakerPreset.h"

namespace Brindle::Shake {

/// Shakes its object (a camera, or a camera's parent) with smooth noise whose strength is the
/// trauma raised to the preset's exponent. Each Shake adds the preset's stress to the trauma
/// (capped at 1); the trauma then falls at the preset's recovery speed unless it is endless.
/// While a preset is set the shaker owns its object's local position and rotation: at zero
/// trauma they are zero and the identity, so the parent carries the real placement.
class Shaker : public Engine::Behaviour {
public:
    /// The field table (type "Shaker"): the settings `_preset`, `_trauma`.
    static void Reflect(Engine::Fields<Shaker>& fields);

    /// Adds the preset's stress to the trauma (from 0 when `resetTrauma`), capped at 1; without a
    /// preset only the reset happens.
    void Shake(bool resetTrauma);
    /// The same with `shakerPreset`, which becomes the shaker's preset (null removes it).
    void Shake(ShakerPreset* shakerPreset, bool resetTrauma);

    /// The trauma now, in 0..1.
    float Trauma() const { return _trauma; }
    /// The current shake strength: trauma ^ the preset's exponent (0 without a preset).
    float Strength() const;
    /// The preset in use, or null.
    ShakerPreset* Preset() const { return _preset.Get(); }

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Ref<ShakerPreset> _preset;
    float _trauma = 0.0f;
    float _seed = 0.0f;
};

} // namespace Brindle::Shake
