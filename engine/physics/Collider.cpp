/*
 * Ties a collider's life to the physics world: enabling registers it, disabling or destroying it
 * unregisters it, and changes in between ask for a rebuild. Centers are checked when set and again
 * on enabling, sizes when a shape is built.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Debug.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/FieldCodec.h"

#include <cmath>
#include <string>

namespace Engine {

namespace {
constexpr float kSmallestSize = 1.0e-3f;

bool FiniteVector(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

void Collider::Reflect(Fields<Collider>& fields) {
    fields.Name("Collider");
    fields.Field("_center", &Collider::_center);
    fields.Field("_material", &Collider::_material);
}

Collider::~Collider() {
    if (_registered) Physics::RemoveCollider(*this);
}

void Collider::SetCenter(Vector3 center) {
    if (!FiniteVector(center)) {
        Debug::LogWarning("Collider on \"" + gameObject().name() +
                          "\": a center that is not a number is refused");
        return;
    }
    _center = center;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    return Physics::RigidbodyOf(*this);
}

void Collider::OnEnable() {
    // Loaded fields do not pass through SetCenter, so the center is checked here before the world
    // can use it.
    if (!FiniteVector(_center)) {
        Debug::LogWarning("Collider on \"" + gameObject().name() +
                          "\": a center that is not a number is refused; (0, 0, 0) used");
        _center = Vector3::zero();
    }
    Physics::AddCollider(*this);
}

void Collider::OnDisable() {
    Physics::RemoveCollider(*this);
}

void Collider::ShapeChanged() {
    // An unregistered collider needs no notice, since registering it marks the world for a rebuild
    // anyway.
    if (_registered) Physics::ColliderChanged(*this);
}

float Collider::UsableSize(const char* what, float value) const {
    if (std::isfinite(value) && value >= kSmallestSize) return value;
    float used = kSmallestSize;
    // A negative size is used by its magnitude, so -2 becomes 2, while 0, -0.0005, infinity and
    // NaN become 0.001. The caller's field is left as it was.
    if (std::isfinite(value) && value < 0.0f && -value >= kSmallestSize) used = -value;
    Debug::LogWarning(std::string(type() ? type()->name : "Collider") + " on \"" + gameObject().name() +
                      "\": " + what + " " + std::to_string(value) + " is degenerate; " +
                      std::to_string(used) + " used");
    return used;
}

} // namespace Engine
