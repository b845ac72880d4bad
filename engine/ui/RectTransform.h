#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Transform.h"

namespace Engine {

template <typename T>
struct Fields;

// A UI rectangle: placed relative to its parent rectangle by anchors (fractions of the parent's
// size), a pivot (fraction of its own size), a size delta and an anchored position, all in canvas
// units. On a screen-space canvas its world position is in screen pixels, origin bottom left.
//   size             = parent size * (anchorMax - anchorMin) + sizeDelta
//   local position   = parent rect min + parent size * lerp(anchorMin, anchorMax, pivot) + anchoredPosition
// Without a rectangle for a parent, the size is sizeDelta and the local position anchoredPosition.
class RectTransform : public Transform {
public:
    static void Reflect(Fields<RectTransform>& fields);

    enum class Axis { Horizontal = 0, Vertical = 1 };

    Vector2 anchorMin() const { return _anchorMin; }
    Vector2 anchorMax() const { return _anchorMax; }
    Vector2 pivot() const { return _pivot; }
    Vector2 sizeDelta() const { return _sizeDelta; }
    Vector2 anchoredPosition() const { return _anchoredPosition; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    // Makes the rectangle `size` long along `axis` whatever its anchors stretch over.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in its own local space: the pivot at the origin.
    Rect rect() const;
    Vector2 size() const;
    // Corners in world space: bottom left, top left, top right, bottom right.
    void GetWorldCorners(Vector3 corners[4]) const;
    // The axis-aligned bounds of the world corners (screen pixels on a screen-space canvas).
    Rect worldRect() const;
    bool ContainsScreenPoint(Vector2 point) const;

    void RefreshLayout() override;

protected:
    // A move through the position setters keeps the anchors and changes the anchored position.
    void OnLocalPositionChanged() override;

private:
    Vector2 AnchorReference() const;
    Vector2 ParentSize(Vector2& parentRectMin) const;

    Vector2 _anchorMin = Vector2(0.5f, 0.5f);
    Vector2 _anchorMax = Vector2(0.5f, 0.5f);
    Vector2 _pivot = Vector2(0.5f, 0.5f);
    Vector2 _sizeDelta = Vector2(100.0f, 100.0f);
    Vector2 _anchoredPosition = Vector2(0.0f, 0.0f);
};

} // namespace Engine
