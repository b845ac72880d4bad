/*
 * Names the triggers that move the hopper between states and maps each to its text for reflection.
 */
#pragma once

#include "engine/reflect/EnumTable.h"

// What moves the hopper demo's state machine.
enum class HopperTrigger { Go, Stop, Hop, Land };

// The unnamed argument only selects the overload by type; the table is built once, on the first
// call.
inline const Engine::EnumTable<HopperTrigger>& ReflectEnum(HopperTrigger) {
    static const Engine::EnumTable<HopperTrigger> table{{"Go", HopperTrigger::Go},
                                                        {"Stop", HopperTrigger::Stop},
                                                        {"Hop", HopperTrigger::Hop},
                                                        {"Land", HopperTrigger::Land}};
    return table;
}
