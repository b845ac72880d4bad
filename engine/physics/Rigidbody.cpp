/*
 * Holds a 3D body's settings and stands between game code and the Bullet body. Input is checked
 * first, and a refused value leaves the old one in place with a warning. Velocities have two
 * homes: Bullet while a dynamic body exists, and the component's own fields when there is no body
 * or it is kinematic. Changes of mass, drag, gravity use or kinematic state are passed on through
 * Physics::RigidbodyChanged, while constraints and velocities are written straight to the Bullet
 * body. Move targets and continuous forces are only recorded here, for the world step to use.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Debug.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Transform.h"

#include <cmath>
#include <string>

namespace Engine {

namespace {
bool FiniteValue(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool FiniteValue(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
std::string Text(Vector3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}
} // namespace

// The freezes are stored as six separate flags, not as the mask that constraints() puts together.
// Pending forces and move targets are not listed, so they are not part of the reflected data.
void Rigidbody::Reflect(Fields<Rigidbody>& fields) {
    fields.Name("Rigidbody");
    fields.Field("_mass", &Rigidbody::_mass);
    fields.Field("_drag", &Rigidbody::_drag);
    fields.Field("_angularDrag", &Rigidbody::_angularDrag);
    fields.Field("_useGravity", &Rigidbody::_useGravity);
    fields.Field("_isKinematic", &Rigidbody::_isKinematic);
    fields.Field("_interpolation", &Rigidbody::_interpolation);
    fields.Field("_freezePositionX", &Rigidbody::_freezePositionX);
    fields.Field("_freezePositionY", &Rigidbody::_freezePositionY);
    fields.Field("_freezePositionZ", &Rigidbody::_freezePositionZ);
    fields.Field("_freezeRotationX", &Rigidbody::_freezeRotationX);
    fields.Field("_freezeRotationY", &Rigidbody::_freezeRotationY);
    fields.Field("_freezeRotationZ", &Rigidbody::_freezeRotationZ);
    fields.Field("_velocity", &Rigidbody::_velocity);
    fields.Field("_angularVelocity", &Rigidbody::_angularVelocity);
}

// Physics was handed a reference to this object, so a body destroyed while still registered has to
// leave the world first.
Rigidbody::~Rigidbody() {
    if (_registered) Physics::RemoveRigidbody(*this);
}

void Rigidbody::Awake() {
    // Settings from a file go through the same checks as those set from code.
    const float mass = _mass, drag = _drag, angularDrag = _angularDrag;
    // Valid defaults go in first because a setter that refuses keeps the current value. A mass of
    // -2 from a file is turned down by SetMass and the body ends up with 1.
    _mass = 1.0f;
    _drag = 0.0f;
    _angularDrag = 0.05f;
    SetMass(mass);
    SetDrag(drag);
    SetAngularDrag(angularDrag);
    // SetVelocity would not help here: on refusal it leaves the field alone, and the field is what
    // holds the bad value.
    if (!FiniteValue(_velocity)) {
        Debug::LogWarning("Rigidbody on \"" + gameObject().name() +
                          "\": a velocity that is not a number is refused; it starts at rest");
        _velocity = Vector3::zero();
    }
    if (!FiniteValue(_angularVelocity)) {
        Debug::LogWarning("Rigidbody on \"" + gameObject().name() +
                          "\": an angular velocity that is not a number is refused; it starts at rest");
        _angularVelocity = Vector3::zero();
    }
}

void Rigidbody::OnEnable() {
    Physics::AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
    Physics::RemoveRigidbody(*this);
}

// Returns true when the caller must stop, having already logged the reason. Infinity is refused as
// well as NaN.
bool Rigidbody::Refused(const char* what, Vector3 value) const {
    if (FiniteValue(value)) return false;
    Debug::LogWarning("Rigidbody on \"" + gameObject().name() + "\": " + what + " " + Text(value) +
                      " is not a number; refused");
    return true;
}

// Zero is refused along with negative values, as the Impulse modes divide by the mass.
void Rigidbody::SetMass(float mass) {
    if (!std::isfinite(mass) || mass <= 0.0f) {
        Debug::LogWarning("Rigidbody on \"" + gameObject().name() + "\": mass " + std::to_string(mass) +
                          " refused; a mass is a positive number (it stays " + std::to_string(_mass) + ")");
        return;
    }
    _mass = mass;
    Physics::RigidbodyChanged(*this);
}

void Rigidbody::SetDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0.0f) {
        Debug::LogWarning("Rigidbody on \"" + gameObject().name() + "\": drag " + std::to_string(drag) +
                          " refused; drag is zero or more");
        return;
    }
    _drag = drag;
    Physics::RigidbodyChanged(*this);
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0.0f) {
        Debug::LogWarning("Rigidbody on \"" + gameObject().name() + "\": angular drag " +
                          std::to_string(drag) + " refused; drag is zero or more");
        return;
    }
    _angularDrag = drag;
    Physics::RigidbodyChanged(*this);
}

void Rigidbody::SetUseGravity(bool use) {
    if (use == _useGravity) return;
    _useGravity = use;
    Physics::RigidbodyChanged(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == _isKinematic) return;
    // Both reads must come before the flag changes, since velocity() uses it to choose its source.
    // Going kinematic, this copies Bullet's live speed into the fields that will answer from then
    // on; going dynamic, the fields simply keep their values.
    _velocity = velocity();
    _angularVelocity = angularVelocity();
    _isKinematic = kinematic;
    Physics::RigidbodyChanged(*this);
}

std::int32_t Rigidbody::constraints() const {
    return (_freezePositionX ? FreezePositionX : 0) | (_freezePositionY ? FreezePositionY : 0) |
           (_freezePositionZ ? FreezePositionZ : 0) | (_freezeRotationX ? FreezeRotationX : 0) |
           (_freezeRotationY ? FreezeRotationY : 0) | (_freezeRotationZ ? FreezeRotationZ : 0);
}

void Rigidbody::SetConstraints(std::int32_t c) {
    _freezePositionX = (c & FreezePositionX) != 0;
    _freezePositionY = (c & FreezePositionY) != 0;
    _freezePositionZ = (c & FreezePositionZ) != 0;
    _freezeRotationX = (c & FreezeRotationX) != 0;
    _freezeRotationY = (c & FreezeRotationY) != 0;
    _freezeRotationZ = (c & FreezeRotationZ) != 0;
    // A factor of 1 leaves an axis free and 0 holds it: freezing position Y alone gives linear (1,
    // 0, 1) and angular (1, 1, 1). Without a body only the flags change.
    if (_body) {
        btRigidBody& body = *_body->body;
        body.setLinearFactor(btVector3(_freezePositionX ? 0.0f : 1.0f, _freezePositionY ? 0.0f : 1.0f,
                                       _freezePositionZ ? 0.0f : 1.0f));
        body.setAngularFactor(btVector3(_freezeRotationX ? 0.0f : 1.0f, _freezeRotationY ? 0.0f : 1.0f,
                                        _freezeRotationZ ? 0.0f : 1.0f));
        // The factors scale changes to a velocity, not the velocity itself, so spin the body
        // already has would go on after the freeze.
        if (freezeRotation()) body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    }
}

// Position bits are kept and the rotation bits are replaced as a group, so passing false also
// clears a single rotation axis frozen earlier.
void Rigidbody::SetFreezeRotation(bool freeze) {
    const std::int32_t position = constraints() & FreezePosition;
    SetConstraints(freeze ? position | FreezeRotation : position);
}

Vector3 Rigidbody::velocity() const {
    if (_body && !_isKinematic) return FromBullet(_body->body->getLinearVelocity());
    return _velocity;
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (Refused("velocity", v)) return;
    // Frozen axes take no velocity: the solver would keep them, a direct write would not.
    if (_freezePositionX) v.x = 0.0f;
    if (_freezePositionY) v.y = 0.0f;
    if (_freezePositionZ) v.z = 0.0f;
    // Both copies are kept up to date: velocity() reads Bullet's for a dynamic body and this field
    // otherwise.
    _velocity = v;
    if (_body && !_isKinematic) _body->body->setLinearVelocity(ToBullet(v));
}

Vector3 Rigidbody::angularVelocity() const {
    if (_body && !_isKinematic) return FromBullet(_body->body->getAngularVelocity());
    return _angularVelocity;
}

// The value goes to Bullet unconverted, so it is in radians per second, unlike Rigidbody2D's,
// which is in degrees.
void Rigidbody::SetAngularVelocity(Vector3 v) {
    if (Refused("angular velocity", v)) return;
    if (_freezeRotationX) v.x = 0.0f;
    if (_freezeRotationY) v.y = 0.0f;
    if (_freezeRotationZ) v.z = 0.0f;
    _angularVelocity = v;
    if (_body && !_isKinematic) _body->body->setAngularVelocity(ToBullet(v));
}

// A smoothing body's transform shows a drawn pose between steps; unless it was moved by hand
// since, the body's own pose is the one of the last step.
bool Rigidbody::ShowsDrawnPose() const {
    if (!_body || _interpolation == RigidbodyInterpolation::None) return false;
    const Vector3 p = transform().position();
    const Quaternion r = transform().rotation();
    const Vector3 s = _body->syncedPosition;
    const Quaternion q = _body->syncedRotation;
    // Exact on purpose of detection: with a tolerance, a small move by hand would be missed and
    // position() would answer with the body's old pose.
    return p.x == s.x && p.y == s.y && p.z == s.z && r.x == q.x && r.y == q.y && r.z == q.z && r.w == q.w;
}

Vector3 Rigidbody::position() const {
    if (ShowsDrawnPose()) return FromBullet(_body->body->getWorldTransform().getOrigin());
    return transform().position();
}

void Rigidbody::SetPosition(Vector3 p) {
    if (Refused("position", p)) return;
    // The next step sees the transform moved and places the body there.
    transform().SetPosition(p);
}

Quaternion Rigidbody::rotation() const {
    if (ShowsDrawnPose()) return FromBullet(_body->body->getWorldTransform().getRotation()).normalized();
    return transform().rotation();
}

void Rigidbody::SetRotation(Quaternion r) {
    if (!FiniteValue(r)) {
        Debug::LogWarning("Rigidbody on \"" + gameObject().name() +
                          "\": a rotation that is not a number is refused");
        return;
    }
    transform().SetRotation(r.normalized());
}

// Nothing moves yet; the target waits for the step, and a second call before then replaces the
// first.
void Rigidbody::MovePosition(Vector3 p) {
    if (Refused("MovePosition target", p)) return;
    _movePosition = p;
    _hasMovePosition = true;
}

void Rigidbody::MoveRotation(Quaternion r) {
    if (!FiniteValue(r)) {
        Debug::LogWarning("Rigidbody on \"" + gameObject().name() +
                          "\": a MoveRotation target that is not a number is refused");
        return;
    }
    _moveRotation = r.normalized();
    _hasMoveRotation = true;
}

// With a mass of 2 and a force of (10, 0, 0), Force adds 10 to the pending x force and
// Acceleration adds 20, while Impulse adds 5 to the x velocity and VelocityChange adds 10. The
// last two act at once and go through SetVelocity, so frozen axes stay at zero. A kinematic body
// ignores all four, though a bad value is still reported.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (Refused("force", force) || _isKinematic) return;
    switch (mode) {
    case ForceMode::Force:
        _force += force;
        break;
    case ForceMode::Acceleration:
        _force += force * _mass;
        break;
    case ForceMode::Impulse:
        SetVelocity(velocity() + force / _mass);
        break;
    case ForceMode::VelocityChange:
        SetVelocity(velocity() + force);
        break;
    }
}

// Force and Acceleration pile up in _torque, so two Force calls of (0, 1, 0) leave (0, 2, 0)
// pending. The other modes change the spin at once through SetAngularVelocity, which drops frozen
// axes.
void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (Refused("torque", torque) || _isKinematic) return;
    switch (mode) {
    case ForceMode::Force:
        _torque += torque;
        break;
    case ForceMode::Acceleration:
        _torque += torque * _mass;
        break;
    case ForceMode::Impulse:
        SetAngularVelocity(angularVelocity() + torque / _mass);
        break;
    case ForceMode::VelocityChange:
        SetAngularVelocity(angularVelocity() + torque);
        break;
    }
}

} // namespace Engine
