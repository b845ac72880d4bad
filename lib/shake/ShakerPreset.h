#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/Fields.h"

namespace Brindle::Shake {

/// How one kind of shake feels: the trauma it adds, how far and how fast it shakes at full
/// strength, how strength follows trauma and how fast the trauma recovers.
/// A data asset ({"type": "ShakerPreset", ...}).
class ShakerPreset : public Engine::DataAsset {
public:
    /// The field table (type "ShakerPreset"): the settings `_stress`, `_maximumTranslationShake`,
    /// `_maximumAngularShake`, `_frequency`, `_traumaExponent`, `_recoverySpeed`, `_endless`.
    static void Reflect(Engine::Fields<ShakerPreset>& fields);

    /// Trauma one Shake adds.
    float Stress() const { return _stress; }
    /// The largest offset per axis at full strength, in world units.
    Engine::Vector3 MaximumTranslationShake() const { return _maximumTranslationShake; }
    /// The largest turn per axis at full strength, in degrees.
    Engine::Vector3 MaximumAngularShake() const { return _maximumAngularShake; }
    /// How fast the noise moves, per second.
    float Frequency() const { return _frequency; }
    /// Strength is trauma to this power: above 1 keeps light hits lighter.
    float TraumaExponent() const { return _traumaExponent; }
    /// Trauma lost per second.
    float RecoverySpeed() const { return _recoverySpeed; }
    /// True when the trauma never recovers.
    bool IsEndless() const { return _endless; }

private:
    float _stress = 0.0f;
    Engine::Vector3 _maximumTranslationShake = Engine::Vector3::one();
    Engine::Vector3 _maximumAngularShake = Engine::Vector3(15.0f, 15.0f, 15.0f);
    float _frequency = 25.0f;
    float _traumaExponent = 1.0f;
    float _recoverySpeed = 1.0f;
    bool _endless = false;
};

} // namespace Brindle::Shake
