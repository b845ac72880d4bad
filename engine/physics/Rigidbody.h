#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/EnumTable.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace Engine {

struct PhysicsBody;

// How AddForce reads its vector: a force (mass x units/s², over the step), an acceleration
// (units/s², whatever the mass), an impulse (mass x units/s, at once) or a velocity change.
enum class ForceMode : std::int32_t { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

// Frozen axes, as flags. Frozen position axes keep their world coordinate under the solver;
// frozen rotation axes get no angular motion about them.
enum RigidbodyConstraints : std::int32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

enum class RigidbodyInterpolation : std::int32_t { None = 0, Interpolate = 1, Extrapolate = 2 };

inline const EnumTable<RigidbodyInterpolation>& ReflectEnum(RigidbodyInterpolation) {
    static const EnumTable<RigidbodyInterpolation> table{
        {"None", RigidbodyInterpolation::None},
        {"Interpolate", RigidbodyInterpolation::Interpolate},
        {"Extrapolate", RigidbodyInterpolation::Extrapolate}};
    return table;
}

// A body the physics world moves: the colliders on its object make its shape. It moves only in
// physics steps; after each step its object's transform takes the body's pose. Moving the
// transform by hand teleports the body at the next step.
//
// Bad input is refused with a warning naming the object, and the old value kept: positions,
// rotations, velocities and forces that are not finite numbers, a mass that is not a positive
// finite number. A body whose simulation still turns non-finite is put back where it last was
// well, at rest, with an error.
class Rigidbody : public Component {
public:
    static void Reflect(Fields<Rigidbody>& fields);
    ~Rigidbody() override;

    float mass() const { return _mass; }
    void SetMass(float mass);
    // Linear and angular damping per second, >= 0.
    float drag() const { return _drag; }
    void SetDrag(float drag);
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);

    bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    // A kinematic body is moved only by MovePosition/MoveRotation or its transform; it pushes
    // dynamic bodies and ignores forces.
    bool isKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);

    std::int32_t constraints() const;
    void SetConstraints(std::int32_t constraints);
    bool freezeRotation() const { return _freezeRotationX && _freezeRotationY && _freezeRotationZ; }
    void SetFreezeRotation(bool freeze);

    // How the transform is drawn between steps: None shows the pose of the last step; Interpolate
    // runs one step behind, blending from the pose before the last step to the one after it;
    // Extrapolate runs ahead of the last step at the body's velocity. The body moves only in steps
    // either way, and position() and rotation() read its pose there.
    RigidbodyInterpolation interpolation() const { return _interpolation; }
    void SetInterpolation(RigidbodyInterpolation mode) { _interpolation = mode; }

    // Units per second, world space.
    Vector3 velocity() const;
    void SetVelocity(Vector3 velocity);
    // Radians per second about each world axis.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 velocity);

    // The body's pose as of its last step (or as moved by hand since); writing it teleports the
    // body (and its transform) at once.
    Vector3 position() const;
    void SetPosition(Vector3 position);
    Quaternion rotation() const;
    void SetRotation(Quaternion rotation);

    // Moves the body to the pose at the next physics step: a kinematic body sweeps there and
    // pushes what is in the way; a dynamic one is placed there.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics;
    friend struct PhysicsInternals;

    bool Refused(const char* what, Vector3 value) const;
    bool ShowsDrawnPose() const;

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidbodyInterpolation _interpolation = RigidbodyInterpolation::None;
    bool _freezePositionX = false, _freezePositionY = false, _freezePositionZ = false;
    bool _freezeRotationX = false, _freezeRotationY = false, _freezeRotationZ = false;

    // The state while there is no world body yet (before the first step), and what the body
    // starts from when it is (re)built.
    Vector3 _velocity;
    Vector3 _angularVelocity;
    // Forces and torques gathered for the next step (as forces: acceleration is already x mass).
    Vector3 _force;
    Vector3 _torque;
    bool _hasMovePosition = false, _hasMoveRotation = false;
    Vector3 _movePosition;
    Quaternion _moveRotation;

    PhysicsBody* _body = nullptr; // owned by Physics while enabled
    bool _queued = false;         // waits to be (re)built at the next step
    std::size_t _queueSlot = 0;
    bool _registered = false;
};

} // namespace Engine
