#pragma once

#include "engine/reflect/EnumTable.h"

#include <cstdint>

namespace Brindle::Enums {

/// The six directions of the world axes; AxisExtensions turns them into unit vectors.
enum class Axis : std::int32_t {
    Forward = 0,  // (0, 0, 1)
    Backward = 1, // (0, 0, -1)
    Right = 2,    // (1, 0, 0)
    Left = 3,     // (-1, 0, 0)
    Up = 4,       // (0, 1, 0)
    Down = 5,     // (0, -1, 0)
};

/// Scene files name an axis ("Up") or give its number (4).
inline const Engine::EnumTable<Axis>& ReflectEnum(Axis) {
    static const Engine::EnumTable<Axis> table{{"Forward", Axis::Forward}, {"Backward", Axis::Backward},
                                               {"Right", Axis::Right},     {"Left", Axis::Left},
                                               {"Up", Axis::Up},           {"Down", Axis::Down}};
    return table;
}

} // namespace Brindle::Enums
