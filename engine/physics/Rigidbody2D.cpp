/*
 * Keeps a 2D body's settings in fields and passes changes on to its Box2D body while `_body` is
 * set; without one, the fields alone carry the state. Position and rotation go through the
 * object's transform instead, and move targets are only noted with a flag. Awake puts the loaded
 * values through the setters' checks; enabling and disabling hand the component to Physics2D and
 * take it back. Spin is in degrees here and in radians in Box2D, so it is converted at each
 * crossing.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/physics/Physics2D.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <box2d/box2d.h>
#include <cmath>
#include <string>

namespace Engine {

namespace {
bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
} // namespace

void Rigidbody2D::Reflect(Fields<Rigidbody2D>& fields) {
    fields.Name("Rigidbody2D");
    fields.Field("_mass", &Rigidbody2D::_mass);
    fields.Field("_gravityScale", &Rigidbody2D::_gravityScale);
    fields.Field("_isKinematic", &Rigidbody2D::_isKinematic);
    fields.Field("_velocity", &Rigidbody2D::_velocity);
    fields.Field("_angularVelocity", &Rigidbody2D::_angularVelocity);
}

Rigidbody2D::~Rigidbody2D() {
    if (_registered) Physics2D::RemoveRigidbody(*this);
}

void Rigidbody2D::Awake() {
    // Settings from a file go through the same checks as those set from code.
    const float mass = _mass, gravityScale = _gravityScale;
    // The defaults go in first because a refused value leaves the field as it stands: a mass of -3
    // from a file ends as 1, not as -3.
    _mass = 1.0f;
    _gravityScale = 1.0f;
    SetMass(mass);
    SetGravityScale(gravityScale);
    if (!Finite(_velocity)) {
        Debug::LogWarning("Rigidbody2D on \"" + gameObject().name() +
                          "\": a velocity that is not a number is refused; it starts at rest");
        _velocity = Vector2::zero();
    }
    if (!std::isfinite(_angularVelocity)) {
        Debug::LogWarning("Rigidbody2D on \"" + gameObject().name() +
                          "\": an angular velocity that is not a number is refused; it starts at rest");
        _angularVelocity = 0.0f;
    }
}

void Rigidbody2D::OnEnable() {
    Physics2D::AddRigidbody(*this);
}

void Rigidbody2D::OnDisable() {
    Physics2D::RemoveRigidbody(*this);
}

// True means the caller must give up, so the setters ask before they touch a field or the body.
bool Rigidbody2D::Refused(const char* what, Vector2 value) const {
    if (Finite(value)) return false;
    Debug::LogWarning("Rigidbody2D on \"" + gameObject().name() + "\": " + what + " (" +
                      std::to_string(value.x) + ", " + std::to_string(value.y) +
                      ") is not a number; refused");
    return true;
}

bool Rigidbody2D::Refused(const char* what, float value) const {
    if (std::isfinite(value)) return false;
    Debug::LogWarning("Rigidbody2D on \"" + gameObject().name() + "\": " + what + " " +
                      std::to_string(value) + " is not a number; refused");
    return true;
}

void Rigidbody2D::SetMass(float mass) {
    if (!std::isfinite(mass) || mass <= 0.0f) {
        Debug::LogWarning("Rigidbody2D on \"" + gameObject().name() + "\": mass " + std::to_string(mass) +
                          " refused; a mass is a positive number (it stays " + std::to_string(_mass) + ")");
        return;
    }
    _mass = mass;
    // Box2D takes mass data for dynamic bodies only. A mass set while kinematic waits in the field
    // until SetIsKinematic hands it over.
    if (_body && !_isKinematic) {
        // With no shapes to work the mass out from, it is given outright: centred on the body's
        // origin, with the inertia of a disc of radius 0.5, so a mass of 2 gets 0.25.
        b2MassData data{mass, b2Vec2(0.0f, 0.0f), 0.5f * mass * 0.25f};
        _body->SetMassData(&data);
    }
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (Refused("gravity scale", scale)) return;
    _gravityScale = scale;
    if (_body) _body->SetGravityScale(scale);
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
    if (kinematic == _isKinematic) return;
    // Read through the getters, so that the fields take the live speeds and not the ones last set.
    _velocity = velocity();
    _angularVelocity = angularVelocity();
    _isKinematic = kinematic;
    if (_body) {
        _body->SetType(kinematic ? b2_kinematicBody : b2_dynamicBody);
        // Box2D recomputes the mass from the shapes when the type changes, so ours must be given
        // again afterwards. `_isKinematic` is already false here, which lets SetMass reach the
        // body.
        if (!kinematic) SetMass(_mass);
    }
}

Vector2 Rigidbody2D::velocity() const {
    if (_body) {
        const b2Vec2 v = _body->GetLinearVelocity();
        return {v.x, v.y};
    }
    return _velocity;
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    if (Refused("velocity", v)) return;
    _velocity = v;
    if (_body) _body->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody2D::angularVelocity() const {
    if (_body) return _body->GetAngularVelocity() * Mathf::Rad2Deg;
    return _angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (Refused("angular velocity", degreesPerSecond)) return;
    _angularVelocity = degreesPerSecond;
    if (_body) _body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

Vector2 Rigidbody2D::position() const {
    const Vector3 p = transform().position();
    return {p.x, p.y};
}

void Rigidbody2D::SetPosition(Vector2 p) {
    if (Refused("position", p)) return;
    // The next step sees the transform moved and places the body there.
    const Vector3 at = transform().position();
    transform().SetPosition(Vector3(p.x, p.y, at.z));
}

float Rigidbody2D::rotation() const {
    return transform().rotation().eulerAngles().z;
}

void Rigidbody2D::SetRotation(float degrees) {
    if (Refused("rotation", degrees)) return;
    // The angles about x and y become 0, so a tilt out of the plane is lost.
    transform().SetRotation(Quaternion::Euler(0.0f, 0.0f, degrees));
}

void Rigidbody2D::MovePosition(Vector2 p) {
    if (Refused("MovePosition target", p)) return;
    // A second call before the target is used replaces the first; the two do not add up.
    _movePosition = p;
    _hasMovePosition = true;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (Refused("MoveRotation target", degrees)) return;
    _moveRotation = degrees;
    _hasMoveRotation = true;
}

} // namespace Engine
