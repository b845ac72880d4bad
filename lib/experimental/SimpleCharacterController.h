#pragma once

#include "engine/core/Event.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <memory>

namespace Engine {
class Collider;
class Rigidbody;
} // namespace Engine

namespace Brindle::Experimental {

/// Runs a character made of a Rigidbody and a collider over ground by setting the body's
/// velocity every physics step: it accelerates towards TargetDirection x BaseSpeed x the
/// requested fraction in _secondsToBaseSpeed, brakes to rest in _secondsToStop (both rates taken
/// from BaseSpeed), keeps the body upright, applies its own gravity while airborne, caps the
/// falling speed and follows slopes up to _maxGroundAngle.
///
/// Ground is gathered from the contact reports that follow each physics step and used, then
/// cleared, by the next one. Without a Rigidbody or a collider on its object it logs one error
/// when it wakes and does nothing.
class SimpleCharacterController : public Engine::Behaviour, public Engine::ICollisionListener {
public:
    /// The field table (type "SimpleCharacterController"): the settings `_baseSpeed`,
    /// `_secondsToBaseSpeed`, `_secondsToStop`, `_directionChangeSnappiness`, `_maxDownwardVelocity`,
    /// `_gravity`, `_maxGroundAngle`, `_physicMaterial`, `_defaultDynamicFriction`,
    /// `_defaultStaticFriction`, `_defaultBounciness`, `_defaultFrictionCombine`,
    /// `_defaultBounceCombine`.
    static void Reflect(Engine::Fields<SimpleCharacterController>& fields);

    /// Puts the body at `position` with `direction` (made unit length) as its target direction, and
    /// stops its motion and spin when `resetVelocity`; does nothing without a body.
    void Teleport(Engine::Vector3 position, Engine::Vector3 direction, bool resetVelocity);
    /// Runs along `direction` with its vertical part dropped (a vertical or zero direction makes
    /// the target velocity zero) at `speedPercentage` (clamped to 0..1) of BaseSpeed.
    void Move(Engine::Vector3 direction, float speedPercentage);
    /// Brakes to rest over _secondsToStop; the direction stays.
    void Stop() { _accelerating = false; }

    ///@{
    /// Full speed in units per second; writing stores max(0, value).
    float BaseSpeed() const { return _baseSpeed; }
    void SetBaseSpeed(float value);
    ///@}
    ///@{
    /// The cap on falling speed in units per second; writing stores max(0, value).
    float MaxDownwardVelocity() const { return _maxDownwardVelocity; }
    void SetMaxDownwardVelocity(float value);
    ///@}

    /// The unit direction it runs or brakes along.
    Engine::Vector3 TargetDirection() const { return _targetDirection; }
    /// The averaged normal of the ground met in the last physics step; up when airborne.
    Engine::Vector3 GroundNormal() const { return _groundNormal; }
    /// True when the last physics step met ground no steeper than _maxGroundAngle.
    bool IsGrounded() const { return _groundContactCount > 0; }
    /// The Rigidbody on its object, or null when it has none (or no collider).
    Engine::Rigidbody* Body() const { return _rb; }

    /// Raised at the end of each physics step's movement work, before the ground is cleared.
    Engine::Event<> OnPhysicsStepCompleted;

    ///@{
    /// Contact reports of the physics step: gathered as ground for the next step.
    void OnCollisionEnter(const Engine::Collision& collision) override { EvaluateCollision(collision); }
    void OnCollisionStay(const Engine::Collision& collision) override { EvaluateCollision(collision); }
    ///@}

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    void UpdateHorizontalVelocity(float dt);
    void EvaluateCollision(const Engine::Collision& collision);
    Engine::Vector3 ProjectOnGroundPlane(Engine::Vector3 vector) const {
        return ProjecOnPlane(vector, _groundNormal);
    }
    static Engine::Vector3 ProjecOnPlane(Engine::Vector3 vector, Engine::Vector3 normal) {
        return vector - normal * Engine::Vector3::Dot(vector, normal);
    }

    float _baseSpeed = 5.0f;
    float _secondsToBaseSpeed = 0.15f;
    float _secondsToStop = 0.1f;
    float _directionChangeSnappiness = 0.9f;
    float _maxDownwardVelocity = 15.0f;
    float _gravity = -30.0f;
    float _maxGroundAngle = 50.0f;
    Engine::Ref<Engine::PhysicMaterial> _physicMaterial;
    float _defaultDynamicFriction = 0.0f;
    float _defaultStaticFriction = 0.0f;
    float _defaultBounciness = 0.0f;
    Engine::PhysicMaterialCombine _defaultFrictionCombine = Engine::PhysicMaterialCombine::Minimum;
    Engine::PhysicMaterialCombine _defaultBounceCombine = Engine::PhysicMaterialCombine::Minimum;

    Engine::Vector3 _targetDirection = Engine::Vector3::forward();
    Engine::Vector3 _groundNormal = Engine::Vector3::up();
    Engine::Rigidbody* _rb = nullptr;
    Engine::Collider* _collider = nullptr;
    bool _accelerating = false;
    std::int32_t _groundContactCount = 0;
    float _minGroundDotProduct = 0.0f;
    float _speedPercentage = 0.0f;
    /// The material made when the scene gives none; the collider refers to it.
    std::unique_ptr<Engine::PhysicMaterial> _madeMaterial;
};

} // namespace Brindle::Experimental
