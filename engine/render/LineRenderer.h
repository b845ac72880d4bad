#pragma once

#include "engine/core/Vector3.h"
#include "engine/render/Renderer.h"

#include <span>
#include <vector>

namespace Engine {

template <typename T>
struct Fields;

// Draws a polyline through its positions (world space) as a flat strip `_width` world units wide
// that turns to face each camera, unlit, in the material's "_Color" (white without a material).
// Fewer than two positions, or a width of 0, draw nothing.
//
// The position list keeps its storage when it shrinks, so a line redrawn again and again stops
// allocating once it has been as long as it gets. Indices outside the list, positions that are
// not finite numbers and negative widths are refused with a warning naming the object; the line
// stays as it was. (A width read from a file is not checked: below 0 it draws nothing.)
class LineRenderer : public Renderer {
public:
    static void Reflect(Fields<LineRenderer>& fields);

    int positionCount() const { return static_cast<int>(_positions.size()); }
    // New positions start at the origin; a negative count is taken as 0, with a warning.
    void SetPositionCount(int count);
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, Vector3 position);
    // Replaces the whole list.
    void SetPositions(std::span<const Vector3> positions);
    const std::vector<Vector3>& positions() const { return _positions; }

    // World units; a negative or non-finite width is refused with a warning.
    float width() const { return _width; }
    void SetWidth(float width);

    // Enabled line renderers of active objects, in the order they were enabled.
    static const std::vector<LineRenderer*>& allEnabled();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool CheckIndex(int index) const;
    void Refuse(const char* what) const;

    std::vector<Vector3> _positions;
    float _width = 0.1f;
};

} // namespace Engine
