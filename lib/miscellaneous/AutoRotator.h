#pragma once

#include "engine/reflect/Fields.h"
#include "engine/scene/Behaviour.h"

namespace Brindle::Miscellaneous {

/// Spins its object about the world's up axis at _rotationSpeed degrees per second.
class AutoRotator : public Engine::Behaviour {
public:
    /// The field table (type "AutoRotator"): the settings `_rotationSpeed`.
    static void Reflect(Engine::Fields<AutoRotator>& fields);

    ///@{
    /// Degrees per second about the world's up axis; negative turns the other way.
    float RotationSpeed() const { return _rotationSpeed; }
    void SetRotationSpeed(float degreesPerSecond) { _rotationSpeed = degreesPerSecond; }
    ///@}

protected:
    void Update() override;

private:
    float _rotationSpeed = 0.0f;
};

} // namespace Brindle::Miscellaneous
