#pragma once

#include "engine/core/Vector2.h"
#include "engine/ui/Graphic.h"

#include <vector>

namespace Engine {

template <typename T>
struct Fields;

// A polyline through points in its rectangle's local space (canvas units), drawn `_lineThickness`
// wide with round joints in the graphic's colour. Its geometry is rebuilt when the points change
// and whenever it is switched on again (SetEnabled(true)).
class UILineRenderer : public Graphic {
public:
    static void Reflect(Fields<UILineRenderer>& fields);

    const std::vector<Vector2>& points() const { return _points; }
    // Copies the points into the renderer's own array, reusing its storage.
    void SetPoints(const std::vector<Vector2>& points);
    float lineThickness() const { return _lineThickness; }
    void SetLineThickness(float thickness) { _lineThickness = thickness; }

    // Geometry bookkeeping for the renderer.
    bool verticesDirty() const { return _dirty; }
    void SetVerticesDirty() { _dirty = true; }
    void ClearVerticesDirty() { _dirty = false; }
    // How often the geometry was asked to rebuild (points set or switched on), for tests.
    int rebuildRequests() const { return _rebuildRequests; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    static constexpr std::size_t POINTS_RESERVED = 16;
    std::vector<Vector2> _points;
    float _lineThickness = 10.0f;
    bool _dirty = true;
    int _rebuildRequests = 0;
};

} // namespace Engine
