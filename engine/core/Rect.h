#pragma once

#include "engine/core/Inline.h"
#include "engine/core/Mathf.h"
#include "engine/core/Vector2.h"

namespace Engine {

// An axis-aligned rectangle from a corner (x, y) and a size. Width or height may be negative;
// xMin/xMax then read the corner and the far edge as they are, not sorted.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    ENGINE_INLINE constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    ENGINE_INLINE constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    ENGINE_INLINE static constexpr Rect zero() { return {}; }
    ENGINE_INLINE static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    ENGINE_INLINE constexpr float xMin() const { return x; }
    ENGINE_INLINE constexpr float yMin() const { return y; }
    ENGINE_INLINE constexpr float xMax() const { return x + width; }
    ENGINE_INLINE constexpr float yMax() const { return y + height; }
    ENGINE_INLINE constexpr Vector2 position() const { return {x, y}; }
    ENGINE_INLINE constexpr Vector2 size() const { return {width, height}; }
    ENGINE_INLINE constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    ENGINE_INLINE constexpr Vector2 min() const { return {xMin(), yMin()}; }
    ENGINE_INLINE constexpr Vector2 max() const { return {xMax(), yMax()}; }

    // Moving one edge keeps the opposite edge where it is.
    ENGINE_INLINE constexpr void SetXMin(float value) {
        const float oldMax = xMax();
        x = value;
        width = oldMax - x;
    }
    ENGINE_INLINE constexpr void SetYMin(float value) {
        const float oldMax = yMax();
        y = value;
        height = oldMax - y;
    }
    ENGINE_INLINE constexpr void SetXMax(float value) { width = value - x; }
    ENGINE_INLINE constexpr void SetYMax(float value) { height = value - y; }
    ENGINE_INLINE constexpr void SetMin(Vector2 value) {
        SetXMin(value.x);
        SetYMin(value.y);
    }
    ENGINE_INLINE constexpr void SetMax(Vector2 value) {
        SetXMax(value.x);
        SetYMax(value.y);
    }
    // Moving the position or centre keeps the size.
    ENGINE_INLINE constexpr void SetPosition(Vector2 value) {
        x = value.x;
        y = value.y;
    }
    ENGINE_INLINE constexpr void SetCenter(Vector2 value) {
        x = value.x - width / 2.0f;
        y = value.y - height / 2.0f;
    }
    ENGINE_INLINE constexpr void SetSize(Vector2 value) {
        width = value.x;
        height = value.y;
    }

    // Inclusive at the min edges, exclusive at the max edges, so tiled rects never both claim a
    // point on their shared edge. A rect with a negative size contains nothing.
    ENGINE_INLINE constexpr bool Contains(Vector2 point) const {
        return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
    }
    // Rects that only touch along an edge do not overlap.
    ENGINE_INLINE constexpr bool Overlaps(const Rect& other) const {
        return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() &&
               other.yMin() < yMax();
    }
    // With allowInverse, negative sizes are flipped before the test.
    ENGINE_INLINE constexpr bool Overlaps(const Rect& other, bool allowInverse) const {
        if (!allowInverse) return Overlaps(other);
        return Sorted(*this).Overlaps(Sorted(other));
    }

    // (0, 0) is the min corner, (1, 1) the max corner; coordinates are clamped to 0..1.
    ENGINE_INLINE static constexpr Vector2 NormalizedToPoint(const Rect& rect, Vector2 normalized) {
        return {Mathf::Lerp(rect.x, rect.xMax(), normalized.x),
                Mathf::Lerp(rect.y, rect.yMax(), normalized.y)};
    }
    ENGINE_INLINE static constexpr Vector2 PointToNormalized(const Rect& rect, Vector2 point) {
        return {Mathf::InverseLerp(rect.x, rect.xMax(), point.x),
                Mathf::InverseLerp(rect.y, rect.yMax(), point.y)};
    }

private:
    ENGINE_INLINE static constexpr Rect Sorted(Rect r) {
        if (r.width < 0.0f) {
            r.x += r.width;
            r.width = -r.width;
        }
        if (r.height < 0.0f) {
            r.y += r.height;
            r.height = -r.height;
        }
        return r;
    }
};

// Exact: rects are layout values, compared as set.
ENGINE_INLINE constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
ENGINE_INLINE constexpr bool operator!=(const Rect& a, const Rect& b) {
    return !(a == b);
}

} // namespace Engine
