#pragma once

#include "engine/core/Vector3.h"

#include <span>
#include <vector>

namespace Brindle::Utilites {

/// Smooth curves through control points.
class CurveUtility {
public:
    /// Samples a Catmull-Rom curve through controlPoints into result, `resolution` samples per segment
    /// (at least 2), so result ends up holding exactly resolution * (count - 1) points. Every segment
    /// but the last leaves its end point to the next one; the last sample is the last control point.
    /// The end tangents are the full difference of their segment, which keeps the ends from curling.
    ///
    /// Fewer than 2 control points (an empty span stands for a missing list) log the warning
    /// "Invalid argument" and leave result untouched. result is reused, so a caller that keeps it
    /// allocates only when it must grow.
    static void GetCatmullRom(std::span<const Engine::Vector3> controlPoints, int resolution,
                              std::vector<Engine::Vector3>& result);

    CurveUtility() = delete;
};

} // namespace Brindle::Utilites
