#pragma once

#include "engine/core/Event.h"
#include "engine/reflect/EnumTable.h"
#include "lib/controls/ATouchListener.h"

#include <cstdint>

namespace Brindle::Controls {

/// Turns finger movement along one axis into a value in 0..1: a move of _maxViewportRange
/// viewport units towards larger x (Horizontal) or larger y (Vertical) carries the value from 0
/// to 1, the other way back; it stops at the bounds and keeps its value between touches.
/// OnSwerve is raised after every moved report, also when the value is pinned at a bound.
class SwerveFilter : public ATouchListener {
public:
    enum class Direction : std::int32_t { Vertical = 0, Horizontal = 1 };

    /// The field table (type "SwerveFilter"): the settings `_direction`, `_maxViewportRange`, `_value`;
    /// and those of ATouchListener.
    static void Reflect(Engine::Fields<SwerveFilter>& fields);

    /// The swerve value in 0..1 (the scene's `_value` to start with, 0 by default); it keeps its
    /// value between touches.
    float Value() const { return _value; }

    Engine::Event<> OnSwerve;

protected:
    /// Keeps the scene's values in their ranges: _value in 0..1, _maxViewportRange in 0.1..1.
    void Awake() override;
    void TouchMoved() override;

private:
    Direction _direction = Direction::Vertical;
    float _maxViewportRange = 0.25f;
    float _value = 0.0f;
};

/// The names scene files give the values: "Vertical", "Horizontal".
inline const Engine::EnumTable<SwerveFilter::Direction>& ReflectEnum(SwerveFilter::Direction) {
    static const Engine::EnumTable<SwerveFilter::Direction> table{
        {"Vertical", SwerveFilter::Direction::Vertical}, {"Horizontal", SwerveFilter::Direction::Horizontal}};
    return table;
}

} // namespace Brindle::Controls
