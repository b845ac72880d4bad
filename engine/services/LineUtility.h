#pragma once

#include "engine/core/Vector3.h"

#include <span>
#include <vector>

namespace Engine {

// Line simplification (Ramer-Douglas-Peucker): keeps the first and last point and every point
// that lies farther than `tolerance` world units from the chord of the points kept around it.
class LineUtility {
public:
    // Writes the kept points, in order, into `simplified` (cleared first; its storage is reused).
    // A tolerance of zero, below zero or not a number keeps every point; so does a list of two
    // points or fewer. `points` and `simplified` must not be the same list.
    static void Simplify(std::span<const Vector3> points, float tolerance, std::vector<Vector3>& simplified);

    LineUtility() = delete;
};

} // namespace Engine
