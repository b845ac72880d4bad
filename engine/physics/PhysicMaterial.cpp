/*
 * Holds the friction and bounce settings of a surface and works out the value two touching
 * surfaces share. Setters pass each number through one range check and raise a revision counter
 * shared by all materials, which the physics step compares with its own copy to know when to read
 * the surfaces again. Combining is stateless: the stronger of the two modes is picked by rank,
 * then applied to both values.
 */
#include "engine/physics/PhysicMaterial.h"

#include "engine/core/Debug.h"
#include "engine/reflect/FieldCodec.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Engine {

namespace {
// Precedence differs from the enum's numbers: Multiply is 1 and Minimum 2 there, but Multiply
// outranks Minimum here, so a cast cannot replace this switch.
int Rank(PhysicMaterialCombine mode) {
    switch (mode) {
    case PhysicMaterialCombine::Average:
        return 0;
    case PhysicMaterialCombine::Minimum:
        return 1;
    case PhysicMaterialCombine::Multiply:
        return 2;
    case PhysicMaterialCombine::Maximum:
        return 3;
    }
    return 0;
}

float Checked(const PhysicMaterial& material, const char* what, float value, float min, float max) {
    // Tested first because every comparison with NaN is false and would let it through the range
    // test. Infinity lands here too, so an infinite friction becomes 0, not the maximum.
    if (!std::isfinite(value)) {
        Debug::LogWarning("PhysicMaterial \"" + material.name() + "\": " + what + " " +
                          std::to_string(value) + " is not a number; " + std::to_string(min) + " used");
        return min;
    }
    if (value < min || value > max) {
        const float clamped = std::clamp(value, min, max);
        Debug::LogWarning("PhysicMaterial \"" + material.name() + "\": " + what + " " +
                          std::to_string(value) + " is out of range; " + std::to_string(clamped) + " used");
        return clamped;
    }
    return value;
}

// Finite, so that even the product of two such frictions (1e12) fits a float.
constexpr float kMaxFriction = 1.0e6f;
} // namespace

const PhysicMaterial& PhysicMaterial::Default() {
    static const PhysicMaterial material("Default");
    return material;
}

void PhysicMaterial::Reflect(Fields<PhysicMaterial>& fields) {
    fields.Name("PhysicMaterial");
    fields.Field("_dynamicFriction", &PhysicMaterial::_dynamicFriction);
    fields.Field("_staticFriction", &PhysicMaterial::_staticFriction);
    fields.Field("_bounciness", &PhysicMaterial::_bounciness);
    fields.Field("_frictionCombine", &PhysicMaterial::_frictionCombine);
    fields.Field("_bounceCombine", &PhysicMaterial::_bounceCombine);
}

PhysicMaterial::~PhysicMaterial() {
    NoteChange();
}

// Reflected fields are bound straight to the members, past the setters, so loaded numbers are put
// through them here to be clamped.
void PhysicMaterial::OnLoaded() {
    NoteChange();
    SetDynamicFriction(_dynamicFriction);
    SetStaticFriction(_staticFriction);
    SetBounciness(_bounciness);
}

void PhysicMaterial::SetDynamicFriction(float value) {
    NoteChange();
    _dynamicFriction = Checked(*this, "dynamic friction", value, 0.0f, kMaxFriction);
}
void PhysicMaterial::SetStaticFriction(float value) {
    NoteChange();
    _staticFriction = Checked(*this, "static friction", value, 0.0f, kMaxFriction);
}
void PhysicMaterial::SetBounciness(float value) {
    NoteChange();
    _bounciness = Checked(*this, "bounciness", value, 0.0f, 1.0f);
}
void PhysicMaterial::SetFrictionCombine(PhysicMaterialCombine mode) {
    NoteChange();
    _frictionCombine = mode;
}
void PhysicMaterial::SetBounceCombine(PhysicMaterialCombine mode) {
    NoteChange();
    _bounceCombine = mode;
}

float PhysicMaterial::Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB) {
    switch (Rank(modeA) >= Rank(modeB) ? modeA : modeB) {
    case PhysicMaterialCombine::Average:
        return (a + b) * 0.5f;
    case PhysicMaterialCombine::Minimum:
        return std::min(a, b);
    case PhysicMaterialCombine::Multiply:
        return a * b;
    case PhysicMaterialCombine::Maximum:
        return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

// Only dynamic friction enters the result. Null against an Average material of 0.2 gives (0.6 +
// 0.2) * 0.5 = 0.4.
float PhysicMaterial::CombinedFriction(const PhysicMaterial* a, const PhysicMaterial* b) {
    const PhysicMaterial& ma = a ? *a : Default();
    const PhysicMaterial& mb = b ? *b : Default();
    return Combine(ma._dynamicFriction, ma._frictionCombine, mb._dynamicFriction, mb._frictionCombine);
}

float PhysicMaterial::CombinedBounciness(const PhysicMaterial* a, const PhysicMaterial* b) {
    const PhysicMaterial& ma = a ? *a : Default();
    const PhysicMaterial& mb = b ? *b : Default();
    return Combine(ma._bounciness, ma._bounceCombine, mb._bounciness, mb._bounceCombine);
}

} // namespace Engine
