/*
 * Converts between the anchored description of a rectangle and the local position its Transform
 * stores. A change to a layout field runs RefreshLayout, which derives the position; a direct move
 * runs OnLocalPositionChanged, which derives the anchored position back. Both use AnchorReference,
 * so the two conversions stay exact inverses up to rounding. Sizes are not cached: size() asks the
 * parent's rect(), which asks its own parent, up to the first ancestor whose parent is not a
 * RectTransform.
 */
#include "engine/ui/RectTransform.h"

#include "engine/reflect/FieldCodec.h"
#include "engine/scene/ComponentCast.h"

#include <algorithm>

namespace Engine {

void RectTransform::Reflect(Fields<RectTransform>& fields) {
    fields.Name("RectTransform");
    fields.Field("anchorMin", &RectTransform::_anchorMin);
    fields.Field("anchorMax", &RectTransform::_anchorMax);
    fields.Field("pivot", &RectTransform::_pivot);
    fields.Field("sizeDelta", &RectTransform::_sizeDelta);
    fields.Field("anchoredPosition", &RectTransform::_anchoredPosition);
}

void RectTransform::SetAnchorMin(Vector2 v) {
    _anchorMin = v;
    RefreshLayout();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    _anchorMax = v;
    RefreshLayout();
}
void RectTransform::SetPivot(Vector2 v) {
    _pivot = v;
    RefreshLayout();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    _sizeDelta = v;
    RefreshLayout();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    _anchoredPosition = v;
    RefreshLayout();
}

// Solves the size formula for sizeDelta. With a parent 800 wide and anchors 0.25 and 0.75, the
// anchors span 400, so a size of 300 stores -100. The result fits the parent's present size; if
// the parent later grows, a stretched rectangle grows with it.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vector2 parentMin;
    const Vector2 parentSize = ParentSize(parentMin);
    if (axis == Axis::Horizontal) {
        _sizeDelta.x = size - parentSize.x * (_anchorMax.x - _anchorMin.x);
    } else {
        _sizeDelta.y = size - parentSize.y * (_anchorMax.y - _anchorMin.y);
    }
    RefreshLayout();
}

// Zeros for a parent without a rectangle cancel the anchor terms in the callers, leaving sizeDelta
// alone as the size.
Vector2 RectTransform::ParentSize(Vector2& parentRectMin) const {
    const auto* parentRect = ComponentCast<const RectTransform>(parent());
    if (!parentRect) {
        parentRectMin = Vector2(0, 0);
        return Vector2(0, 0);
    }
    const Rect r = parentRect->rect();
    parentRectMin = Vector2(r.x, r.y);
    return Vector2(r.width, r.height);
}

Vector2 RectTransform::size() const {
    Vector2 parentMin;
    const Vector2 parentSize = ParentSize(parentMin);
    return Vector2(parentSize.x * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x,
                   parentSize.y * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y);
}

// The minimum corner lies one pivot fraction of the size below the origin: a width of 200 with
// pivot 0.25 gives x = -50 and a right edge at 150.
Rect RectTransform::rect() const {
    const Vector2 s = size();
    return Rect(-_pivot.x * s.x, -_pivot.y * s.y, s.x, s.y);
}

// Where the pivot stands in the parent's space before the anchored position is added.
Vector2 RectTransform::AnchorReference() const {
    if (!ComponentCast<const RectTransform>(parent())) return Vector2(0, 0);
    Vector2 parentMin;
    const Vector2 parentSize = ParentSize(parentMin);
    // The pivot picks the point between the anchors. For a parent from -400 to 400, anchors 0.25
    // and 0.75 with pivot 0 give 0.25, hence x = -400 + 800 * 0.25 = -200.
    const Vector2 anchor(_anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x,
                         _anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y);
    return Vector2(parentMin.x + parentSize.x * anchor.x, parentMin.y + parentSize.y * anchor.y);
}

void RectTransform::RefreshLayout() {
    const Vector2 reference = AnchorReference();
    // Starts from the current position so that z, which the layout does not govern, is kept.
    Vector3 local = localPosition();
    local.x = reference.x + _anchoredPosition.x;
    local.y = reference.y + _anchoredPosition.y;
    StoreLocalPosition(local);
    Transform::RefreshLayout();
}

// Reverses RefreshLayout: with the reference at -200, a move to local x = -170 stores an anchored
// x of 30.
void RectTransform::OnLocalPositionChanged() {
    const Vector2 reference = AnchorReference();
    const Vector3 local = localPosition();
    // Children are placed from this rectangle's size, not its place, so they need nothing.
    _anchoredPosition = Vector2(local.x - reference.x, local.y - reference.y);
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    const Rect r = rect();
    corners[0] = TransformPoint(Vector3(r.x, r.y, 0));
    corners[1] = TransformPoint(Vector3(r.x, r.y + r.height, 0));
    corners[2] = TransformPoint(Vector3(r.x + r.width, r.y + r.height, 0));
    corners[3] = TransformPoint(Vector3(r.x + r.width, r.y, 0));
}

Rect RectTransform::worldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    // Seeded from a real corner, since starting at zero would stretch the bounds to the world
    // origin. Under rotation any corner may be the extreme one, hence the loop over all four.
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const Vector3& p : c) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// Edges count as inside, so a point on a border shared by two rectangles is in both. A rotated
// rectangle is tested by its axis-aligned bounds.
bool RectTransform::ContainsScreenPoint(Vector2 point) const {
    const Rect r = worldRect();
    return point.x >= r.x && point.x <= r.x + r.width && point.y >= r.y && point.y <= r.y + r.height;
}

} // namespace Engine
