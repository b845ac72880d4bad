#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/Behaviour.h"

namespace Engine {
class Rigidbody;
}

namespace Brindle::Miscellaneous {

/// Moves its object along a commanded direction with a linear ramp up to Speed and down to rest,
/// optionally turning to face the direction by at most _maxDegreesDelta per update. With a
/// Rigidbody on the object it works in physics steps through the body (MovePosition), else every
/// frame through the transform. Move and Stop only switch the ramp: a stopped motor coasts down
/// to rest along its last direction.
class Motor : public Engine::Behaviour {
public:
    /// The field table (type "Motor"): the settings `_speed`, `_secondsToSpeed`, `_secondsToStop`,
    /// `_forwardAllign`, `_moveAlongForward`, `_maxDegreesDelta`, `_freezePositionX`,
    /// `_freezePositionY`, `_freezePositionZ`.
    static void Reflect(Engine::Fields<Motor>& fields);

    /// Ramps up to Speed along `dir` (made unit length), turning to face it when ForwardAllign.
    void Move(Engine::Vector3 dir);
    /// Ramps down to rest over SecondsToStop along the last direction.
    void Stop() { _accelerating = false; }

    ///@{
    /// The ramp's top speed in units per second; writing stores max(0, value) and caps the current
    /// speed to it.
    float Speed() const { return _speed; }
    void SetSpeed(float value);
    ///@}
    ///@{
    /// Seconds of the ramp from rest to Speed, and from Speed to rest; writing stores max(0, value).
    float SecondsToSpeed() const { return _secondsToSpeed; }
    void SetSecondsToSpeed(float value);
    float SecondsToStop() const { return _secondsToStop; }
    void SetSecondsToStop(float value);
    ///@}
    ///@{
    /// Whether the object turns to face its direction, by at most _maxDegreesDelta per update.
    bool ForwardAllign() const { return _forwardAllign; }
    void SetForwardAllign(bool value) { _forwardAllign = value; }
    ///@}

    ///@{
    /// Where the ramp stands: speed in units per second and the unit direction of travel.
    float CurrentSpeed() const { return _currentSpeed; }
    Engine::Vector3 CurrentDirection() const { return _currentDir; }
    ///@}

    ///@{
    /// The body's pose when there is one, else the transform's world pose.
    Engine::Vector3 Position() const;
    void SetPosition(Engine::Vector3 position);
    Engine::Quaternion Rotation() const;
    void SetRotation(Engine::Quaternion rotation);
    ///@}

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void Step(float dt);

    float _speed = 0.0f;
    float _secondsToSpeed = 0.0f;
    float _secondsToStop = 0.0f;
    bool _forwardAllign = false;
    bool _moveAlongForward = false;
    float _maxDegreesDelta = 0.0f;
    bool _freezePositionX = false, _freezePositionY = false, _freezePositionZ = false;

    bool _accelerating = false;
    float _currentSpeed = 0.0f;
    Engine::Vector3 _currentDir;
    Engine::Rigidbody* _rb = nullptr;
    bool _hasRigidBody = false;
    Engine::Quaternion _targetRot;
};

} // namespace Brindle::Miscellaneous
