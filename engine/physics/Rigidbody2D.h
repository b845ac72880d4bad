#pragma once

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/Component.h"

class b2Body;

namespace Engine {

// A body of the 2D world (Physics2D): it moves in the scene's xy plane and turns about z, only in
// physics steps; after each step its object's transform takes the body's x, y and angle, keeping
// its z. Moving the transform by hand teleports the body at the next step. It has no shape of its
// own, so it touches nothing; it falls, carries its velocity and is moved by MovePosition.
//
// Bad input is refused with a warning naming the object, and the old value kept: positions,
// velocities and angles that are not finite numbers, a mass that is not a positive finite number.
class Rigidbody2D : public Component {
public:
    static void Reflect(Fields<Rigidbody2D>& fields);
    ~Rigidbody2D() override;

    float mass() const { return _mass; }
    void SetMass(float mass);
    float gravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);
    // A kinematic body moves only by MovePosition, its velocity or its transform; gravity and
    // forces leave it alone.
    bool isKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);

    // World units per second; degrees per second about z, counted as the transform's z angle.
    Vector2 velocity() const;
    void SetVelocity(Vector2 velocity);
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // The body's pose (x, y and the angle about z in degrees) as of its last step, or as moved
    // by hand since; writing it teleports the body (and its transform) at once.
    Vector2 position() const;
    void SetPosition(Vector2 position);
    float rotation() const;
    void SetRotation(float degrees);

    // Moves the body to the pose at the next physics step: a kinematic body travels there
    // through that step at the speed it takes; a dynamic one is placed there.
    void MovePosition(Vector2 position);
    void MoveRotation(float degrees);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2D;
    friend struct Physics2DInternals;

    bool Refused(const char* what, Vector2 value) const;
    bool Refused(const char* what, float value) const;

    float _mass = 1.0f;
    float _gravityScale = 1.0f;
    bool _isKinematic = false;
    Vector2 _velocity;
    float _angularVelocity = 0.0f; // degrees per second

    bool _hasMovePosition = false, _hasMoveRotation = false;
    Vector2 _movePosition;
    float _moveRotation = 0.0f;

    b2Body* _body = nullptr; // in Physics2D's world while registered
    // A kinematic body's own speed, given back after a step that MovePosition drove, and the pose
    // it is put at exactly (the solver caps how far a body travels in one step).
    Vector2 _restoreVelocity;
    float _restoreSpin = 0.0f;
    Vector2 _moveTarget;
    float _moveTargetAngle = 0.0f; // radians
    bool _restore = false;
    // The transform's pose as last written or read, to see moves made by hand.
    Vector3 _syncedPosition;
    float _syncedAngle = 0.0f;
    bool _registered = false;
    bool _warnedBadState = false;
};

} // namespace Engine
