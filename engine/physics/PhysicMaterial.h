#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/reflect/EnumTable.h"
#include "engine/reflect/Fields.h"

#include <cstdint>

namespace Engine {

// How the values of two touching materials make the contact's value. When the two materials ask
// for different modes, the one later in this order wins: Average, Minimum, Multiply, Maximum.
enum class PhysicMaterialCombine : std::int32_t { Average = 0, Multiply = 1, Minimum = 2, Maximum = 3 };

inline const EnumTable<PhysicMaterialCombine>& ReflectEnum(PhysicMaterialCombine) {
    static const EnumTable<PhysicMaterialCombine> table{{"Average", PhysicMaterialCombine::Average},
                                                        {"Multiply", PhysicMaterialCombine::Multiply},
                                                        {"Minimum", PhysicMaterialCombine::Minimum},
                                                        {"Maximum", PhysicMaterialCombine::Maximum}};
    return table;
}

// Surface of a collider: friction and bounce, and how they combine with the other surface's.
// A data asset ({"type": "PhysicMaterial", ...}); code may also make one and keep it.
// Values outside their ranges are clamped when set: friction >= 0, bounciness 0..1.
class PhysicMaterial : public DataAsset {
public:
    PhysicMaterial() = default;
    explicit PhysicMaterial(std::string name) { SetName(std::move(name)); }
    ~PhysicMaterial() override;

    static void Reflect(Fields<PhysicMaterial>& fields);

    float dynamicFriction() const { return _dynamicFriction; }
    void SetDynamicFriction(float value);
    float staticFriction() const { return _staticFriction; }
    void SetStaticFriction(float value);
    float bounciness() const { return _bounciness; }
    void SetBounciness(float value);
    PhysicMaterialCombine frictionCombine() const { return _frictionCombine; }
    void SetFrictionCombine(PhysicMaterialCombine mode);
    PhysicMaterialCombine bounceCombine() const { return _bounceCombine; }
    void SetBounceCombine(PhysicMaterialCombine mode);

    // Goes up at every change of any material's values, at a material's end, and when a collider
    // takes another material: the physics world keeps a copy of each body's surface beside the body
    // (a contact then reads no material) and copies them all again when this moved.
    static std::uint64_t revision() { return s_revision; }
    static void NoteChange() { ++s_revision; }

    // The surface of a collider without a material.
    static const PhysicMaterial& Default();

    // The contact's value from the two surfaces' values and modes.
    static float Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB);
    // The contact's friction and bounce between two materials (null reads as the default material).
    static float CombinedFriction(const PhysicMaterial* a, const PhysicMaterial* b);
    static float CombinedBounciness(const PhysicMaterial* a, const PhysicMaterial* b);

protected:
    void OnLoaded() override;

private:
    float _dynamicFriction = 0.6f;
    float _staticFriction = 0.6f;
    float _bounciness = 0.0f;
    PhysicMaterialCombine _frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine _bounceCombine = PhysicMaterialCombine::Average;

    static inline std::uint64_t s_revision = 0;
};

} // namespace Engine
