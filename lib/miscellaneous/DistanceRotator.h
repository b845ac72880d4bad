#pragma once

#include "engine/core/Vector3.h"
#include "engine/reflect/EnumTable.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <cstdint>

namespace Engine {
class Transform;
}

namespace Brindle::Miscellaneous {

/// Rolls its object like a ball: after each frame's updates it turns the object, in world space,
/// by the angle a ball of the radius would turn over the distance moved since the last frame,
/// about DownDirection x the movement. Moving along +x with the defaults rolls about -z.
class DistanceRotator : public Engine::Behaviour {
public:
    enum class RadiusMode : std::int32_t { Manual = 0, UseScaleX = 1, UseScaleY = 2, UseScaleZ = 3 };

    /// The field table (type "DistanceRotator"): the settings `_downDir`, `_radius`, `_radiusMode`,
    /// `_scaleTransform`, `_invertRotation`.
    static void Reflect(Engine::Fields<DistanceRotator>& fields);

    ///@{
    /// The direction of the ground from the ball's centre; the ball rolls about DownDirection x
    /// the movement.
    Engine::Vector3 DownDirection() const { return _downDir; }
    void SetDownDirection(Engine::Vector3 direction) { _downDir = direction; }
    ///@}
    ///@{
    /// The ball's radius in Manual mode, in world units; writing (and the scene's `_radius`)
    /// stores its absolute value.
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    ///@}
    /// The radius in use: _radius in Manual mode, else half the chosen local scale component.
    float CurrentRadius() const;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void Roll();

    Engine::Vector3 _downDir = Engine::Vector3::down();
    float _radius = 0.5f;
    RadiusMode _radiusMode = RadiusMode::UseScaleX;
    Engine::Ref<Engine::Transform> _scaleTransform;
    bool _invertRotation = false;
    Engine::Vector3 _lastPosition;
};

/// The names scene files give the values: "Manual", "UseScaleX", "UseScaleY", "UseScaleZ".
inline const Engine::EnumTable<DistanceRotator::RadiusMode>& ReflectEnum(DistanceRotator::RadiusMode) {
    using M = DistanceRotator::RadiusMode;
    static const Engine::EnumTable<M> table{{"Manual", M::Manual},
                                            {"UseScaleX", M::UseScaleX},
                                            {"UseScaleY", M::UseScaleY},
                                            {"UseScaleZ", M::UseScaleZ}};
    return table;
}

} // namespace Brindle::Miscellaneous
