#pragma once

#include "engine/reflect/EnumTable.h"

namespace Engine {

// The built-in meshes a MeshRenderer can draw. Sizes are one unit, centred on the origin;
// Plane, Circle and Square lie in the x-z plane facing +y, Quad in the x-y plane facing -z.
enum class PrimitiveType {
    Sphere = 0,
    Capsule = 1,
    Cylinder = 2,
    Cube = 3,
    Plane = 4,
    Quad = 5,
    Circle = 6,
    Square = 7
};

// How many built-in meshes there are; every table indexed by PrimitiveType has this size.
constexpr int PRIMITIVE_TYPE_COUNT = static_cast<int>(PrimitiveType::Square) + 1;

inline const EnumTable<PrimitiveType>& ReflectEnum(PrimitiveType) {
    static const EnumTable<PrimitiveType> table{
        {"Sphere", PrimitiveType::Sphere},     {"Capsule", PrimitiveType::Capsule},
        {"Cylinder", PrimitiveType::Cylinder}, {"Cube", PrimitiveType::Cube},
        {"Plane", PrimitiveType::Plane},       {"Quad", PrimitiveType::Quad},
        {"Circle", PrimitiveType::Circle},     {"Square", PrimitiveType::Square}};
    return table;
}

} // namespace Engine
