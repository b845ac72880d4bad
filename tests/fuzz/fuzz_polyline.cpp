// Any floats, NaN and infinities included, as the points of a polyline and as every query on it.
// Nothing may crash or read out of bounds; segment indices stay in range; the only error a query
// raises is "Segment not found!", and only for a NaN query or a chain that is not finite; on a
// finite chain (finite points, finite length) every answer to a query that is not NaN is finite,
// directions are unit vectors (or zero for a chain of one repeated point), projections lie within
// the chain's length, and simplification keeps both ends.
//
// Input: one byte for the number of points (0 to 63, so that too few are tried as well), that many
// points of three floats, then records of 13 bytes: an operation byte and three floats. A shorter
// tail is ignored.
#include "lib/curves/Polyline.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Brindle::Curves::Polyline;
using Brindle::Curves::PolylineProjection;
using Engine::Vector3;

[[noreturn]] void Fail(const char* what, float value) {
    std::fprintf(stderr, "fuzz_polyline: %s (value %a)\n", what, static_cast<double>(value));
    std::abort();
}

struct Reader {
    const std::uint8_t* data;
    size_t size;
    bool Has(size_t n) const { return size >= n; }
    std::uint8_t Byte() {
        const std::uint8_t b = *data;
        ++data;
        --size;
        return b;
    }
    float Float() {
        float f;
        std::memcpy(&f, data, sizeof f);
        data += sizeof f;
        size -= sizeof f;
        return f;
    }
};

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Identical(Vector3 a, Vector3 b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool FiniteChain(const Polyline& line) {
    if (!std::isfinite(line.Length())) return false;
    for (const Vector3& p : line)
        if (!Finite(p)) return false;
    return true;
}

void CheckShape(const Polyline& line) {
    if (line.Count() < 2) Fail("fewer than two points", static_cast<float>(line.Count()));
    const float length = line.Length();
    if (length < 0.0f) Fail("negative length", length);
    if (line.GetLengthBetween(0, line.Count() - 1) != length && !std::isnan(length))
        Fail("length out of step with the distances", length);
}

// Runs a query that may refuse only a NaN argument or a chain that is not finite.
template <typename F>
bool Query(const Polyline& line, float argument, F&& f) {
    try {
        f();
        return true;
    } catch (const std::runtime_error& e) {
        if (std::string(e.what()) != "Segment not found!") Fail("unexpected error text", argument);
        if (!std::isnan(argument) && FiniteChain(line)) Fail("a finite query was refused", argument);
        return false;
    }
}

void CheckSegment(const Polyline& line, int segment, float argument) {
    if (segment < 0 || segment > line.Count() - 2) Fail("segment index out of range", argument);
}

void CheckDirection(const Polyline& line, Vector3 d, float argument) {
    if (!FiniteChain(line) || std::isnan(argument)) return;
    if (!Finite(d)) Fail("a direction left the finite numbers", argument);
    const double m = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
    if (m == 0.0) {
        if (line.Length() != 0.0f) Fail("a zero direction on a chain with length", argument);
    } else if (std::fabs(m - 1.0) > 1e-3) {
        Fail("a direction is not a unit vector", argument);
    }
}

void RunRecord(Polyline& line, std::uint8_t op, float a, float b, float c) {
    const bool finite = FiniteChain(line);
    const int index = static_cast<int>(op >> 4) - 2; // -2 .. 13: below, inside and past the points
    switch (op % 12) {
    case 0:
        Query(line, a, [&] { CheckSegment(line, line.GetSegmentByDistance(a), a); });
        break;
    case 1:
        Query(line, a, [&] { CheckSegment(line, line.GetSegmentByPercentage(a), a); });
        break;
    case 2:
    case 3: {
        Vector3 p;
        if (Query(line, a,
                  [&] {
                      p = op % 12 == 2 ? line.EvaluatePositionByDistance(a)
                                       : line.EvaluatePositionByPercentage(a);
                  }) &&
            finite && !std::isnan(a) && !Finite(p))
            Fail("a position left the finite numbers", a);
        break;
    }
    case 4:
    case 5: {
        Vector3 d;
        if (Query(line, a, [&] {
                d = op % 12 == 4 ? line.EvaluateDirectionByDistance(a, b)
                                 : line.EvaluateDirectionByPercentage(a, b);
            }))
            CheckDirection(line, d, a);
        break;
    }
    case 6: {
        const PolylineProjection p = line.Project({a, b, c});
        CheckSegment(line, p.ClosestSegment, a);
        if (p.Percentage < 0.0f || p.Percentage > 1.0f) Fail("percentage outside 0..1", p.Percentage);
        if (finite && Finite({a, b, c})) {
            if (!Finite(p.Point) || !std::isfinite(p.Distance) || std::isnan(p.Percentage))
                Fail("a projection left the finite numbers", a);
            if (p.Distance < 0.0f || p.Distance > line.Length() * (1.0f + 1e-5f) + 1e-30f)
                Fail("a projection outside the chain's length", p.Distance);
        }
        break;
    }
    case 7: {
        const bool inside = index >= 0 && index < line.Count();
        try {
            line.SetPoint(index, {a, b, c});
            if (!inside) Fail("a write outside the points was accepted", static_cast<float>(index));
            if (!(line[index] == Vector3(a, b, c)) && Finite({a, b, c})) Fail("the point was not written", a);
        } catch (const std::out_of_range&) {
            if (inside) Fail("a write inside the points was refused", static_cast<float>(index));
        }
        break;
    }
    case 8: {
        const bool inside = index >= 0 && index < line.Count();
        try {
            (void)line[index];
            (void)line.GetLengthBetween(index, 0);
            if (!inside) Fail("a read outside the points was accepted", static_cast<float>(index));
        } catch (const std::out_of_range&) {
            if (inside) Fail("a read inside the points was refused", static_cast<float>(index));
        }
        const bool segment = index >= 0 && index < line.Count() - 1;
        try {
            (void)line.GetSegmentLength(index);
            if (!segment) Fail("a segment outside the chain was accepted", static_cast<float>(index));
        } catch (const std::out_of_range&) {
            if (segment) Fail("a segment inside the chain was refused", static_cast<float>(index));
        }
        break;
    }
    case 9: {
        const Vector3 first = line[0];
        const Vector3 last = line[line.Count() - 1];
        line.Reverse();
        if (!Identical(line[0], last) || !Identical(line[line.Count() - 1], first))
            Fail("reverse lost an end", a);
        break;
    }
    case 10: {
        const Vector3 first = line[0];
        const Vector3 last = line[line.Count() - 1];
        const int before = line.Count();
        line.Simplify(a);
        if (line.Count() > before) Fail("simplification added points", a);
        if (!Identical(line[0], first) || !Identical(line[line.Count() - 1], last))
            Fail("simplification lost an end", a);
        break;
    }
    case 11: {
        // A new chain of 0 to 3 of the record's own points: too few must change nothing.
        const std::vector<Vector3> all{{a, b, c}, {b, c, a}, {c, a, b}};
        const std::vector<Vector3> points(all.begin(), all.begin() + (op >> 4) % 4);
        const int before = line.Count();
        try {
            line.Set(points);
            if (points.size() < 2) Fail("too few points were accepted", static_cast<float>(points.size()));
        } catch (const std::invalid_argument&) {
            if (points.size() >= 2) Fail("enough points were refused", static_cast<float>(points.size()));
            if (line.Count() != before) Fail("a refused Set changed the points", a);
        }
        break;
    }
    }
    CheckShape(line);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    Reader in{data, size};
    if (!in.Has(1)) return 0;
    const size_t wanted = in.Byte() % 64;
    std::vector<Vector3> points;
    while (points.size() < wanted && in.Has(12)) {
        const float x = in.Float();
        const float y = in.Float();
        const float z = in.Float();
        points.push_back({x, y, z});
    }
    if (points.size() < 2) {
        try {
            Polyline refused(points);
            Fail("a chain of fewer than two points was built", static_cast<float>(points.size()));
        } catch (const std::invalid_argument&) {
        }
        return 0;
    }

    Polyline line(points);
    CheckShape(line);
    while (in.Has(13)) {
        const std::uint8_t op = in.Byte();
        const float a = in.Float();
        const float b = in.Float();
        const float c = in.Float();
        RunRecord(line, op, a, b, c);
    }
    return 0;
}
