/*
 * Keeps a chain of points together with its running arc lengths and answers position, direction
 * and closest-point queries on it. Whatever changes the points ends in RecalculateDistances,
 * because the queries read _points and _distances side by side. Percentages are turned into
 * distances, a binary search finds the segment, and SegmentFraction gives the place within it. At
 * least two points must remain at all times, as Project and Simplify rely on them without
 * checking.
 */
#include "lib/curves/Polyline.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace Brindle::Curves {

using Engine::Vector3;

namespace {

// The geometry runs in double: squares of large single-precision coordinates overflow float long
// before the chain's length does, and tiny segments would normalise to zero.
struct Vec {
    double x, y, z;
};

Vec ToVec(Vector3 v) {
    return {v.x, v.y, v.z};
}
Vector3 ToVector3(Vec v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}
Vec Sub(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double Dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
double Magnitude(Vec v) {
    return std::sqrt(Dot(v, v));
}

// NaN passes through, as the comparisons are false for it.
double Clamp01(double t) {
    return t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
}

// a + (b - a) * t with t already in 0..1; exact at both ends.
Vec Lerp(Vec a, Vec b, double t) {
    if (t >= 1.0) return b;
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 Normalized(Vec v) {
    const double m = Magnitude(v);
    // Written as a negated comparison so that a NaN length also gives the zero vector instead of a
    // NaN direction.
    if (!(m > 0.0)) return Vector3::zero();
    return ToVector3({v.x / m, v.y / m, v.z / m});
}

float Distance(Vector3 a, Vector3 b) {
    return static_cast<float>(Magnitude(Sub(ToVec(a), ToVec(b))));
}

} // namespace

Polyline::Polyline(std::span<const Vector3> points) {
    Set(points);
}

Polyline::Polyline(Vector3 point1, Vector3 point2, std::span<const Vector3> points) {
    Set(point1, point2, points);
}

void Polyline::Set(std::span<const Vector3> points) {
    // Checked before anything is assigned, which is what leaves the old points and distances
    // intact on failure.
    if (points.size() < 2) throw std::invalid_argument("A Polyline needs to contain at least two points.");
    _points.assign(points.begin(), points.end());
    RecalculateDistances();
}

// Puts the two named points first and the rest after them in order, so the size check in the other
// Set cannot fail here.
void Polyline::Set(Vector3 point1, Vector3 point2, std::span<const Vector3> points) {
    std::vector<Vector3> all;
    all.reserve(points.size() + 2);
    all.push_back(point1);
    all.push_back(point2);
    all.insert(all.end(), points.begin(), points.end());
    Set(all);
}

Vector3 Polyline::operator[](int index) const {
    if (index < 0 || index >= Count())
        throw std::out_of_range("Trying to access a point outside the Polyline.");
    return _points[static_cast<size_t>(index)];
}

// The indexer hands out copies, so single points are changed through here and the distances
// follow. Each real change recomputes the whole table, which makes Set the cheaper way to change
// many points.
void Polyline::SetPoint(int index, Vector3 point) {
    if (index < 0 || index >= Count())
        throw std::out_of_range("Trying to access a point outside the Polyline.");
    Vector3& stored = _points[static_cast<size_t>(index)];
    if (stored == point) return;
    stored = point;
    RecalculateDistances();
}

// Builds running sums: points at x = 0, 3 and 7 give distances 0, 3 and 7. Entry 0 is 0 and finite
// entries never decrease, which SearchSegment depends on.
void Polyline::RecalculateDistances() {
    _distances.assign(_points.size(), 0.0f);
    for (size_t i = 1; i < _points.size(); ++i)
        _distances[i] = _distances[i - 1] + Distance(_points[i - 1], _points[i]);
}

void Polyline::CheckSegment(int segmentIndex) const {
    // There is one segment fewer than there are points: three points allow segments 0 and 1.
    if (segmentIndex < 0 || segmentIndex >= Count() - 1)
        throw std::out_of_range("Trying to access a segment outside the Polyline.");
}

float Polyline::GetSegmentLength(int segmentIndex) const {
    CheckSegment(segmentIndex);
    return GetLengthBetween(segmentIndex, segmentIndex + 1);
}

float Polyline::GetLengthBetween(int startIndex, int endIndex) const {
    if (startIndex < 0 || startIndex >= Count() || endIndex < 0 || endIndex >= Count())
        throw std::out_of_range("Trying to access a point outside the Polyline.");
    // Measures along the chain, not straight across, and in either order. With distances 0, 3 and
    // 7, points 2 and 0 are 7 apart and points 1 and 2 are 4 apart.
    return std::fabs(_distances[static_cast<size_t>(endIndex)] - _distances[static_cast<size_t>(startIndex)]);
}

int Polyline::SearchSegment(float distance) const {
    int lo = 0;
    // The last segment starts at the second to last point, hence the 2.
    int hi = static_cast<int>(_distances.size()) - 2;
    while (hi >= lo) {
        const int mid = lo + (hi - lo) / 2;
        const float start = _distances[static_cast<size_t>(mid)];
        const float end = _distances[static_cast<size_t>(mid) + 1];
        // Both ends count as inside, so a distance exactly on a shared point goes to whichever
        // neighbour is probed first. With distances 0, 3 and 7, a search for 3 probes segment 0
        // first and returns it. NaN fails every comparison and pushes lo past hi, giving -1.
        if (start <= distance && distance <= end) return mid;
        if (distance < start)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return -1;
}

int Polyline::GetSegmentByDistance(float distance) const {
    // Written with comparisons rather than std::clamp so that NaN stays NaN and is refused below.
    const float length = Length();
    // Out-of-range distances land on the chain's ends: with length 7, -2 becomes 0 and 9 becomes
    // 7.
    const float clamped = distance < 0.0f ? 0.0f : (distance > length ? length : distance);
    const int segment = SearchSegment(clamped);
    if (segment < 0) throw std::runtime_error("Segment not found!");
    return segment;
}

// Percentages run from 0 to 1, not to 100; values outside are clamped and NaN carries through to
// the throw in GetSegmentByDistance.
int Polyline::GetSegmentByPercentage(float percentage) const {
    return GetSegmentByDistance(static_cast<float>(Clamp01(percentage)) * Length());
}

// Returns the foot of the perpendicular from the point as a fraction of s1 to s2, without limits.
// For s1 = (0,0,0), s2 = (4,0,0) and point (6,2,0) it is 24 / 16 = 1.5, which
// ClosestPercentageToSegment clamps to 1.
float Polyline::ClosestPercentageToLine(Vector3 s1, Vector3 s2, Vector3 point) {
    const Vec v = Sub(ToVec(s2), ToVec(s1));
    const double vv = Dot(v, v);
    // A zero-length segment has no line: its one point is the closest.
    if (vv == 0.0) return 0.0f;
    return static_cast<float>(Dot(v, Sub(ToVec(point), ToVec(s1))) / vv);
}

Vector3 Polyline::ClosestPointToLine(Vector3 s1, Vector3 s2, Vector3 point) {
    return ToVector3(Lerp(ToVec(s1), ToVec(s2), ClosestPercentageToLine(s1, s2, point)));
}

float Polyline::ClosestPercentageToSegment(Vector3 s1, Vector3 s2, Vector3 point) {
    return static_cast<float>(Clamp01(ClosestPercentageToLine(s1, s2, point)));
}

Vector3 Polyline::ClosestPointToSegment(Vector3 s1, Vector3 s2, Vector3 point) {
    return ToVector3(Lerp(ToVec(s1), ToVec(s2), ClosestPercentageToSegment(s1, s2, point)));
}

// Tries every segment, so the cost grows with the number of points. Squared distances suffice for
// comparing and save the square roots.
PolylineProjection Polyline::Project(Vector3 point) const {
    const Vec p = ToVec(point);
    Vector3 best = ClosestPointToSegment(_points[0], _points[1], point);
    double bestSqr = Dot(Sub(p, ToVec(best)), Sub(p, ToVec(best)));
    int bestSegment = 0;
    for (int i = 1; i < Count() - 1; ++i) {
        const Vector3 candidate = ClosestPointToSegment(_points[static_cast<size_t>(i)],
                                                        _points[static_cast<size_t>(i) + 1], point);
        const double sqr = Dot(Sub(p, ToVec(candidate)), Sub(p, ToVec(candidate)));
        // The strict comparison keeps the earliest segment on a tie, for instance at a point
        // shared by two segments.
        if (sqr < bestSqr) {
            best = candidate;
            bestSqr = sqr;
            bestSegment = i;
        }
    }
    const auto s = static_cast<size_t>(bestSegment);
    // For points at x = 0, 3 and 7 and a query at (5,1,0), segment 1 wins with fraction 0.5, so
    // the distance is 3 + 0.5 * 4 = 5 and the percentage 5 / 7, about 0.71.
    const float distance = _distances[s] + ClosestPercentageToSegment(_points[s], _points[s + 1], point) *
                                               GetSegmentLength(bestSegment);
    // A chain of one repeated point has length 0: everything on it lies at its start.
    const float length = Length();
    const float percentage = length > 0.0f ? static_cast<float>(Clamp01(distance / length)) : 0.0f;
    return PolylineProjection(best, percentage, distance, bestSegment);
}

float Polyline::SegmentFraction(int segment, float distance) const {
    const auto s = static_cast<size_t>(segment);
    const double length = static_cast<double>(_distances[s + 1]) - _distances[s];
    // Avoids dividing by zero: a segment without length answers with its start.
    if (!(length > 0.0)) return 0.0f;
    const double t = (static_cast<double>(distance) - _distances[s]) / length;
    // NaN only when an infinite length meets an infinite distance; the start is as good as any.
    return std::isnan(t) ? 0.0f : static_cast<float>(Clamp01(t));
}

Vector3 Polyline::EvaluatePositionByDistance(float distance) const {
    // Called with the raw distance first, so NaN has already thrown before the clamping below.
    const int segment = GetSegmentByDistance(distance);
    // The clamped distance gives the same point as the unclamped one through the clamped factor,
    // without infinity minus infinity on the way.
    const float length = Length();
    const float clamped = distance < 0.0f ? 0.0f : (distance > length ? length : distance);
    const auto s = static_cast<size_t>(segment);
    return ToVector3(Lerp(ToVec(_points[s]), ToVec(_points[s + 1]), SegmentFraction(segment, clamped)));
}

Vector3 Polyline::EvaluatePositionByPercentage(float percentage) const {
    return EvaluatePositionByDistance(static_cast<float>(Clamp01(percentage)) * Length());
}

// Starts at `segment` itself and walks by `step` until a segment has length. A start outside the
// chain returns false and leaves `direction` untouched, which lets callers pass segment - 1 for
// segment 0 and keep a default in `direction`.
bool Polyline::TryGetDirection(int segment, int step, Vector3& direction) const {
    for (int i = segment; i >= 0 && i < Count() - 1; i += step) {
        const Vec v = Sub(ToVec(_points[static_cast<size_t>(i) + 1]), ToVec(_points[static_cast<size_t>(i)]));
        if (Magnitude(v) > 0.0) {
            direction = Normalized(v);
            return true;
        }
    }
    return false;
}

Vector3 Polyline::EvaluateDirectionByDistance(float distance, float smoothness) const {
    const int segment = GetSegmentByDistance(distance);
    // A repeated point has no direction of its own: take the next segment's, else the previous.
    Vector3 dir = Vector3::zero();
    if (!TryGetDirection(segment, 1, dir) && !TryGetDirection(segment - 1, -1, dir)) return Vector3::zero();
    if (!(smoothness > 0.0f)) return dir;

    // k is the fraction of the segment where turning begins. Smoothness 0.25 gives k = 0.75; at t
    // = 0.875, w is 0.125 and the blend 0.125 / 0.25 = 0.5, halfway into the next direction.
    // Smoothness above 1 acts as 1.
    const double k = Clamp01(1.0 - static_cast<double>(smoothness));
    // A smoothness too small to register leaves no room to turn in.
    if (!(k < 1.0)) return dir;
    const float length = Length();
    const float clamped = distance < 0.0f ? 0.0f : (distance > length ? length : distance);
    const double t = SegmentFraction(segment, clamped);
    const double w = std::max(0.0, t - k);

    Vector3 next = dir;
    // The last segment has nothing to turn into, so `next` stays equal to `dir` and the blend
    // changes nothing.
    if (segment < Count() - 2) TryGetDirection(segment + 1, 1, next);
    const Vector3 turned = Normalized(Lerp(ToVec(dir), ToVec(next), Clamp01(w / (1.0 - k))));
    // Opposite directions cancel halfway through a U-turn; keep the segment's own there.
    return turned == Vector3::zero() ? dir : turned;
}

Vector3 Polyline::EvaluateDirectionByPercentage(float percentage, float smoothness) const {
    return EvaluateDirectionByDistance(static_cast<float>(Clamp01(percentage)) * Length(), smoothness);
}

void Polyline::Reverse() {
    std::reverse(_points.begin(), _points.end());
    // The segment lengths now come in the opposite order, so the old running sums no longer fit.
    RecalculateDistances();
}

void Polyline::Simplify(float tolerance) {
    if (!(tolerance > 0.0f)) return;
    const double tol = tolerance;
    const int last = Count() - 1;

    // Iterative Ramer-Douglas-Peucker over a stack of ranges, so that a long chain cannot
    // exhaust the call stack.
    std::vector<char>& keep = _keep;
    keep.assign(_points.size(), 0);
    // Keeping both ends also guarantees that at least two points survive.
    keep.front() = keep.back() = 1;
    _stack.clear();
    _stack.push_back(0);
    _stack.push_back(last);
    while (!_stack.empty()) {
        // Ranges are pushed as from, then to, so they come off in the opposite order.
        const int to = _stack.back();
        _stack.pop_back();
        const int from = _stack.back();
        _stack.pop_back();
        // Starting below zero lets even a point lying exactly on the segment be picked; index
        // stays -1 when the range has no inner points.
        double farthest = -1.0;
        int index = -1;
        for (int i = from + 1; i < to; ++i) {
            const Vector3 p = _points[static_cast<size_t>(i)];
            // Measured to the segment rather than its endless line, so a point that overshoots an
            // end, as in a hairpin, still counts as far away.
            const Vec c = ToVec(ClosestPointToSegment(_points[static_cast<size_t>(from)],
                                                      _points[static_cast<size_t>(to)], p));
            const double d = Magnitude(Sub(ToVec(p), c));
            if (d > farthest) {
                farthest = d;
                index = i;
            }
        }
        // A point exactly at the tolerance is dropped along with the rest of its range. For (0,0),
        // (1,1), (2,0) and tolerance 0.5 the middle point is 1 away and stays; at tolerance 1 it
        // goes.
        if (index >= 0 && farthest > tol) {
            keep[static_cast<size_t>(index)] = 1;
            // Both halves share the kept point as an end. Their order does not matter, since each
            // range depends only on its own points.
            _stack.push_back(from);
            _stack.push_back(index);
            _stack.push_back(index);
            _stack.push_back(to);
        }
    }

    _buffer.clear();
    for (size_t i = 0; i < _points.size(); ++i)
        if (keep[i]) _buffer.push_back(_points[i]);
    // Swapping leaves the old storage in _buffer for the next call. Iterators taken earlier no
    // longer walk this polyline's current points.
    _points.swap(_buffer);
    RecalculateDistances();
}

} // namespace Brindle::Curves
