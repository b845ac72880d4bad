#pragma once

#include "engine/core/Vector3.h"
#include "lib/curves/PolylineProjection.h"

#include <span>
#include <vector>

namespace Brindle::Curves {

/// An open chain of at least two 3D points with the arc length from point 0 to every point kept up
/// to date, so that lookups by distance are a binary search. Segment i joins point i and point i + 1.
///
/// Degenerate input stays well defined: a zero-length segment (a repeated point) evaluates to its
/// start point, projects onto it, and lends its direction from the nearest segment that has one; a
/// chain of one repeated point has the zero vector as its only direction. A distance or percentage
/// that is not a number throws std::runtime_error("Segment not found!").
class Polyline {
public:
    /// A chain through `points`, in order; std::invalid_argument for fewer than two.
    explicit Polyline(std::span<const Engine::Vector3> points);
    /// A chain through point1, point2, then `points`.
    Polyline(Engine::Vector3 point1, Engine::Vector3 point2, std::span<const Engine::Vector3> points = {});

    /// Replaces every point. Fewer than two throw std::invalid_argument and leave the polyline as
    /// it was, so a failed Set never leaves points and distances out of step.
    void Set(std::span<const Engine::Vector3> points);
    /// The same with point1, point2, then `points`.
    void Set(Engine::Vector3 point1, Engine::Vector3 point2, std::span<const Engine::Vector3> points = {});

    /// The arc length from the first point to the last, in world units.
    float Length() const { return _distances.back(); }
    /// Points held, at least 2.
    int Count() const { return static_cast<int>(_points.size()); }

    ///@{
    /// Both throw std::out_of_range outside [0, Count). Writing a point equal to the stored one
    /// (Vector3 equality) changes nothing.
    Engine::Vector3 operator[](int index) const;
    void SetPoint(int index, Engine::Vector3 point);
    ///@}

    /// The points in order, for range-for.
    ///@{
    std::vector<Engine::Vector3>::const_iterator begin() const { return _points.begin(); }
    std::vector<Engine::Vector3>::const_iterator end() const { return _points.end(); }
    ///@}

    /// Indices are checked: std::out_of_range outside the points or segments.
    float GetSegmentLength(int segmentIndex) const;
    /// The arc length from point startIndex to point endIndex (negative when endIndex comes first).
    float GetLengthBetween(int startIndex, int endIndex) const;

    /// The segment holding the point `distance` along the chain (clamped into [0, Length()]); at
    /// a point shared by two segments, the earlier.
    int GetSegmentByDistance(float distance) const;
    /// The same for a fraction of Length(), clamped into [0, 1].
    int GetSegmentByPercentage(float percentage) const;

    /// The closest point of the chain to `point`, with how far along it lies and on which segment.
    PolylineProjection Project(Engine::Vector3 point) const;

    /// The point a fraction of Length() along the chain, clamped into [0, 1].
    Engine::Vector3 EvaluatePositionByPercentage(float percentage) const;
    /// The point `distance` world units along the chain, clamped into [0, Length()].
    Engine::Vector3 EvaluatePositionByDistance(float distance) const;
    ///@{
    /// A unit direction; with smoothness in (0, 1] it turns linearly into the next segment's
    /// direction over the last `smoothness` of the segment. NaN smoothness means none.
    Engine::Vector3 EvaluateDirectionByPercentage(float percentage, float smoothness) const;
    Engine::Vector3 EvaluateDirectionByDistance(float distance, float smoothness) const;
    ///@}

    /// Puts the points in the opposite order; the length stays.
    void Reverse();
    /// Ramer-Douglas-Peucker with a distance tolerance in world units, keeping the first and last
    /// point. A tolerance of zero, below zero or NaN does nothing.
    void Simplify(float tolerance);

protected:
    void RecalculateDistances();
    /// The segment whose distance range holds `distance`, or -1 (a NaN distance, or distances made
    /// NaN by non-finite points).
    int SearchSegment(float distance) const;

private:
    static float ClosestPercentageToLine(Engine::Vector3 s1, Engine::Vector3 s2, Engine::Vector3 point);
    static Engine::Vector3 ClosestPointToLine(Engine::Vector3 s1, Engine::Vector3 s2, Engine::Vector3 point);
    static float ClosestPercentageToSegment(Engine::Vector3 s1, Engine::Vector3 s2, Engine::Vector3 point);
    static Engine::Vector3 ClosestPointToSegment(Engine::Vector3 s1, Engine::Vector3 s2,
                                                 Engine::Vector3 point);

    /// The position of `distance` (already clamped to 0..Length) within segment s, as 0..1.
    float SegmentFraction(int segment, float distance) const;
    /// The direction of the first segment from `segment` on, in `step` order, that has a length.
    bool TryGetDirection(int segment, int step, Engine::Vector3& direction) const;
    void CheckSegment(int segmentIndex) const;

    std::vector<Engine::Vector3> _points;
    std::vector<float> _distances;
    std::vector<Engine::Vector3> _buffer;
    /// Simplification's scratch (ranges still to split, points kept), kept to reuse its storage.
    std::vector<int> _stack;
    std::vector<char> _keep;
};

} // namespace Brindle::Curves
