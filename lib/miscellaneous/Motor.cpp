/*
 * Move and Stop set the direction and the ramp state, and Step turns these into motion: first the
 * rotation, then the speed, then the position. Awake picks the body or the transform once, and
 * that choice decides whether Update or FixedUpdate drives Step and where poses are read and
 * written.
 */
#include "lib/miscellaneous/Motor.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace Brindle::Miscellaneous {

using Engine::Quaternion;
using Engine::Vector3;

void Motor::Reflect(Engine::Fields<Motor>& fields) {
    fields.Name("Motor");
    fields.Field("_speed", &Motor::_speed);
    fields.Field("_secondsToSpeed", &Motor::_secondsToSpeed);
    fields.Field("_secondsToStop", &Motor::_secondsToStop);
    fields.Field("_forwardAllign", &Motor::_forwardAllign);
    fields.Field("_moveAlongForward", &Motor::_moveAlongForward);
    fields.Field("_maxDegreesDelta", &Motor::_maxDegreesDelta);
    fields.Field("_freezePositionX", &Motor::_freezePositionX);
    fields.Field("_freezePositionY", &Motor::_freezePositionY);
    fields.Field("_freezePositionZ", &Motor::_freezePositionZ);
}

void Motor::SetSpeed(float value) {
    // Lowering the top speed cuts the current speed at once: 8 becomes 5 when the limit drops to
    // 5. Raising it leaves the current speed to ramp up.
    _speed = std::max(0.0f, value);
    _currentSpeed = std::min(_currentSpeed, _speed);
}
void Motor::SetSecondsToSpeed(float value) {
    _secondsToSpeed = std::max(0.0f, value);
}
void Motor::SetSecondsToStop(float value) {
    _secondsToStop = std::max(0.0f, value);
}

void Motor::Awake() {
    // A scene's negative values are raised to 0, as the editor would.
    SetSpeed(_speed);
    SetSecondsToSpeed(_secondsToSpeed);
    SetSecondsToStop(_secondsToStop);
    _rb = GetComponent<Engine::Rigidbody>();
    _hasRigidBody = _rb != nullptr;
    // Rotation() reads _hasRigidBody, so the body lookup comes first. Starting from the present
    // rotation keeps an aligned motor from turning before the first Move.
    _targetRot = Rotation();
}

void Motor::Move(Vector3 dir) {
    _currentDir = dir.normalized();
    _targetRot = Quaternion::LookRotation(_currentDir, Vector3::up());
    _accelerating = true;
}

Vector3 Motor::Position() const {
    return _hasRigidBody ? _rb->position() : transform().position();
}
void Motor::SetPosition(Vector3 position) {
    if (_hasRigidBody)
        _rb->SetPosition(position);
    else
        transform().SetPosition(position);
}
Quaternion Motor::Rotation() const {
    return _hasRigidBody ? _rb->rotation() : transform().rotation();
}
void Motor::SetRotation(Quaternion rotation) {
    if (_hasRigidBody)
        _rb->SetRotation(rotation);
    else
        transform().SetRotation(rotation);
}

void Motor::Update() {
    if (!_hasRigidBody) Step(Engine::Time::deltaTime());
}

void Motor::FixedUpdate() {
    if (_hasRigidBody) Step(Engine::Time::deltaTime());
}

void Motor::Step(float dt) {
    Vector3 facing = _currentDir;
    if (_forwardAllign) {
        // The limit is in degrees per step and is not scaled by dt, so the turning rate depends on
        // how often Step runs.
        const Quaternion turned = Quaternion::RotateTowards(Rotation(), _targetRot, _maxDegreesDelta);
        SetRotation(turned);
        facing = turned * Vector3::forward();
    }
    // Following the facing makes the path curve while the object turns; otherwise it heads
    // straight along the commanded direction.
    const Vector3 direction = _forwardAllign && _moveAlongForward ? facing : _currentDir;

    // A zero ramp time changes the speed at once; with no top speed there is nothing to ramp.
    if (_accelerating)
        _currentSpeed = _secondsToSpeed > 0.0f ? _currentSpeed + _speed / _secondsToSpeed * dt : _speed;
    else
        _currentSpeed = _secondsToStop > 0.0f ? _currentSpeed - _speed / _secondsToStop * dt : 0.0f;
    // With a speed of 10, 2 seconds to reach it and dt 0.02, each step adds 0.1; the clamp stops
    // the ramp at 10, or at 0 when slowing.
    _currentSpeed = Engine::Mathf::Clamp(_currentSpeed, 0.0f, _speed);

    const Vector3 old = Position();
    Vector3 next = old + direction * (_currentSpeed * dt);
    // A frozen axis drops its share of the movement without passing it to the others, so diagonal
    // motion gets slower.
    if (_freezePositionX) next.x = old.x;
    if (_freezePositionY) next.y = old.y;
    if (_freezePositionZ) next.z = old.z;
    if (_hasRigidBody)
        _rb->MovePosition(next);
    else
        transform().SetPosition(next);
}

} // namespace Brindle::Miscellaneous
