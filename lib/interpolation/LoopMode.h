#pragma once

#include "engine/reflect/EnumTable.h"

#include <cstdint>

namespace Brindle::Interpolation {

/// How the odd-numbered passes (the second, the fourth, ...) of an Interpolator run.
enum class LoopMode : std::int32_t {
    /// Like every other pass, From to To; the value jumps back to From at each pass boundary.
    Repeat = 0,
    /// The forward pass played backwards in time, To back to From.
    Rewind = 1,
    /// The eased pass played forwards with the ends swapped, To to From.
    PingPong = 2,
};

/// The names scene files give the values: "Repeat", "Rewind", "PingPong".
inline const Engine::EnumTable<LoopMode>& ReflectEnum(LoopMode) {
    static const Engine::EnumTable<LoopMode> table{
        {"Repeat", LoopMode::Repeat}, {"Rewind", LoopMode::Rewind}, {"PingPong", LoopMode::PingPong}};
    return table;
}

} // namespace Brindle::Interpolation
