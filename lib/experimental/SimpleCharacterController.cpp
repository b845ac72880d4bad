/*
 * Turns stored movement requests into velocities for the physics body, once per fixed step. Move
 * and the inline Stop only record what is wanted; FixedUpdate applies it, working out the
 * horizontal part first, then gravity and the fall cap. Contact reports arriving between two steps
 * fill the ground count and normal that the next step reads and then resets, so a step with no
 * fresh reports counts as airborne. Awake must run first, because it finds the body and derives
 * the slope limit.
 */
#include "lib/experimental/SimpleCharacterController.h"

#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace Brindle::Experimental {

using Engine::Mathf;
using Engine::Vector3;

// Each string is the field's key and is independent of the member's name, so a member can be
// renamed freely but its key cannot. Values bind straight to the members, not through the clamping
// setters.
void SimpleCharacterController::Reflect(Engine::Fields<SimpleCharacterController>& fields) {
    fields.Name("SimpleCharacterController");
    fields.Field("_baseSpeed", &SimpleCharacterController::_baseSpeed);
    fields.Field("_secondsToBaseSpeed", &SimpleCharacterController::_secondsToBaseSpeed);
    fields.Field("_secondsToStop", &SimpleCharacterController::_secondsToStop);
    fields.Field("_directionChangeSnappiness", &SimpleCharacterController::_directionChangeSnappiness);
    fields.Field("_maxDownwardVelocity", &SimpleCharacterController::_maxDownwardVelocity);
    fields.Field("_gravity", &SimpleCharacterController::_gravity);
    fields.Field("_maxGroundAngle", &SimpleCharacterController::_maxGroundAngle);
    fields.Field("_physicMaterial", &SimpleCharacterController::_physicMaterial);
    fields.Field("_defaultDynamicFriction", &SimpleCharacterController::_defaultDynamicFriction);
    fields.Field("_defaultStaticFriction", &SimpleCharacterController::_defaultStaticFriction);
    fields.Field("_defaultBounciness", &SimpleCharacterController::_defaultBounciness);
    fields.Field("_defaultFrictionCombine", &SimpleCharacterController::_defaultFrictionCombine);
    fields.Field("_defaultBounceCombine", &SimpleCharacterController::_defaultBounceCombine);
}

void SimpleCharacterController::SetBaseSpeed(float value) {
    // NaN also stores 0, because std::max returns its first argument when the comparison fails.
    _baseSpeed = std::max(0.0f, value);
}

void SimpleCharacterController::SetMaxDownwardVelocity(float value) {
    // The cap is applied as -_maxDownwardVelocity, so a negative value would force the body
    // upwards.
    _maxDownwardVelocity = std::max(0.0f, value);
}

void SimpleCharacterController::Awake() {
    _rb = GetComponent<Engine::Rigidbody>();
    _collider = GetComponent<Engine::Collider>();
    // Degrees become radians, then a cosine to compare with a normal's y: 50 degrees gives about
    // 0.643. It is computed only here, so a later change of angle has no effect.
    _minGroundDotProduct = std::cos(_maxGroundAngle * 0.017453292f);
    if (!_rb || !_collider) {
        Engine::Debug::LogError("SimpleCharacterController on \"" + gameObject().name() + "\" needs a " +
                                (_rb ? "collider" : "Rigidbody") + " on the same object; it will not move");
        // Cleared even when only the collider is missing, since the other methods test _rb alone.
        _rb = nullptr;
        return;
    }
    // FixedUpdate adds _gravity itself; engine gravity would come on top of it.
    _rb->SetUseGravity(false);
    _rb->SetInterpolation(Engine::RigidbodyInterpolation::Interpolate);
    _rb->SetFreezeRotation(true);
    // A material from the scene wins, and the _default values are then ignored.
    if (Engine::PhysicMaterial* material = _physicMaterial.Get()) {
        _collider->SetSharedMaterial(material);
    } else {
        _madeMaterial = std::make_unique<Engine::PhysicMaterial>("SimpleCharacterController");
        _madeMaterial->SetDynamicFriction(_defaultDynamicFriction);
        _madeMaterial->SetStaticFriction(_defaultStaticFriction);
        _madeMaterial->SetBounciness(_defaultBounciness);
        _madeMaterial->SetFrictionCombine(_defaultFrictionCombine);
        _madeMaterial->SetBounceCombine(_defaultBounceCombine);
        _collider->SetSharedMaterial(_madeMaterial.get());
    }
}

void SimpleCharacterController::Teleport(Vector3 position, Vector3 direction, bool resetVelocity) {
    if (!_rb) return;
    _rb->SetPosition(position);
    // _accelerating is untouched, so a running character keeps running, now along the new
    // direction.
    _targetDirection = direction.normalized();
    if (resetVelocity) {
        _rb->SetVelocity(Vector3::zero());
        _rb->SetAngularVelocity(Vector3::zero());
    }
}

void SimpleCharacterController::Move(Vector3 direction, float speedPercentage) {
    _speedPercentage = Mathf::Clamp01(speedPercentage);
    // Flattening comes before normalising, so (3, 4, 0) becomes (1, 0, 0) and a tilted input loses
    // no speed.
    direction.y = 0.0f;
    _targetDirection = direction.normalized();
    _accelerating = true;
}

void SimpleCharacterController::FixedUpdate() {
    if (!_rb) return;
    const float dt = Engine::Time::deltaTime();
    UpdateHorizontalVelocity(dt);
    // The step's gravity goes into the velocity before the cap, not as a force after it, so the
    // body never moves faster than the cap: added as a force it reached 15.3 at a 0.01 s step.
    Vector3 v = _rb->velocity();
    // With the default -30 and a 0.02 s step, each airborne step adds -0.6, so a fall from rest
    // reaches the cap of 15 after 25 steps.
    if (_groundContactCount <= 0) v.y += _gravity * dt;
    if (v.y < -_maxDownwardVelocity) v.y = -_maxDownwardVelocity;
    _rb->SetVelocity(v);
    OnPhysicsStepCompleted.Invoke();
    _groundContactCount = 0;
    _groundNormal = Vector3::up();
}

void SimpleCharacterController::UpdateHorizontalVelocity(float dt) {
    const Vector3 v = _rb->velocity();
    float target = 0.0f;
    float maxChange = 0.0f;
    // A zero ramp time means at once: the whole way in one step.
    if (_accelerating) {
        target = _baseSpeed;
        // The rate comes from full speed, whatever fraction is requested: 5 / 0.15 * 0.02 allows
        // about 0.67 per step, so half speed is reached in half the time.
        maxChange = _secondsToBaseSpeed > 0.0f ? _baseSpeed / _secondsToBaseSpeed * dt : Mathf::Infinity;
    } else {
        maxChange = _secondsToStop > 0.0f ? _baseSpeed / _secondsToStop * dt : Mathf::Infinity;
    }
    const Vector3 desired = _targetDirection * (target * _speedPercentage);
    const float a = Mathf::MoveTowards(v.x, desired.x, maxChange);
    const float b = Mathf::MoveTowards(v.z, desired.z, maxChange);
    const float dot = Vector3::Dot(_targetDirection, Vector3(a, 0.0f, b).normalized());
    // The dot is the cosine between the wanted direction and the blended velocity. At 0.9 or
    // below, roughly 26 degrees or more apart, a grounded body turns gradually through the
    // per-axis blend. Closer alignment, or being airborne, takes the path below, which points the
    // velocity along the target at once.
    if (dot <= _directionChangeSnappiness && IsGrounded()) {
        _rb->SetVelocity(Vector3(a, v.y, b));
        return;
    }
    // In the air the plane is horizontal, which keeps falling speed out of the running speed.
    const Vector3 n = IsGrounded() ? _groundNormal : Vector3::up();
    const float speed =
        Mathf::MoveTowards(ProjecOnPlane(v, n).magnitude(), target * _speedPercentage, maxChange);
    const Vector3 d = ProjectOnGroundPlane(_targetDirection).normalized() * speed;
    // Speed is measured along the slope, so the horizontal share shrinks uphill: 5 on a 30 degree
    // incline gives about 4.33. The vertical velocity is left as it was.
    _rb->SetVelocity(Vector3(d.x, _rb->velocity().y, d.z));
}

void SimpleCharacterController::EvaluateCollision(const Engine::Collision& collision) {
    // Returning before the reset keeps the normal gathered from an earlier report.
    if (collision.contacts.empty()) return;
    _groundNormal = Vector3::zero();
    for (const Engine::ContactPoint& contact : collision.contacts) {
        // A unit normal's y is the cosine of the slope: at the default limit 45 degrees (0.707)
        // counts as ground, while 60 degrees (0.5) and walls (0) do not.
        if (contact.normal.y >= _minGroundDotProduct) {
            ++_groundContactCount;
            _groundNormal += contact.normal;
        }
    }
    _groundNormal = _groundNormal.normalized();
}

} // namespace Brindle::Experimental
