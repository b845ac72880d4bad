#pragma once

#include "engine/core/Vector3.h"
#include "lib/utilities/Axis.h"

namespace Brindle::Enums {

/// The unit vector of `axis`. A value outside the six named ones throws std::runtime_error("Invalid axis").
Engine::Vector3 ToVector3(Axis axis);

/// ToVector3(axis) * value.
Engine::Vector3 Scale(Axis axis, float value);

/// `vector` masked to the one component along `axis`, negated for Backward, Left and Down:
/// Scale((2, 3, 4), Axis::Left) == (-2, 0, 0).
Engine::Vector3 Scale(Engine::Vector3 vector, Axis axis);

} // namespace Brindle::Enums
