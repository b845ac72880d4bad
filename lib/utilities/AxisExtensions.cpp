/*
 * Maps each axis to a unit vector in ToVector3; both Scale overloads build on it and so pass on
 * its exception.
 */
#include "lib/utilities/AxisExtensions.h"

#include <stdexcept>

namespace Brindle::Enums {

Engine::Vector3 ToVector3(Axis axis) {
    switch (axis) {
    case Axis::Forward:
        return Engine::Vector3::forward();
    case Axis::Backward:
        return Engine::Vector3::back();
    case Axis::Right:
        return Engine::Vector3::right();
    case Axis::Left:
        return Engine::Vector3::left();
    case Axis::Up:
        return Engine::Vector3::up();
    case Axis::Down:
        return Engine::Vector3::down();
    }
    // Reached when the enum holds a number outside its named values, such as a cast from 6.
    throw std::runtime_error("Invalid axis");
}

Engine::Vector3 Scale(Axis axis, float value) {
    return ToVector3(axis) * value;
}

Engine::Vector3 Scale(Engine::Vector3 vector, Axis axis) {
    // Multiplies component by component, so the zeros of the unit vector clear the other two axes.
    return Engine::Vector3::Scale(vector, ToVector3(axis));
}

} // namespace Brindle::Enums
