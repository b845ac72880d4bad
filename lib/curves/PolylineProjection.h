#pragma once

#include "engine/core/Vector3.h"

namespace Brindle::Curves {

/// Where a query point lands on a Polyline: the closest point, how far along the chain it lies and
/// on which segment. A plain value, fixed once made.
class PolylineProjection {
public:
    /// Point: the closest point; Percentage: its distance along as a fraction of the length;
    /// Distance: in world units; ClosestSegment: the segment it lies on.
    PolylineProjection(Engine::Vector3 point, float percentage, float distance, int closestSegment)
        : Point(point), Percentage(percentage), Distance(distance), ClosestSegment(closestSegment) {}

    const Engine::Vector3 Point;
    const float Percentage;
    const float Distance;
    const int ClosestSegment;
};

} // namespace Brindle::Curves
