#include "engine/ui/UILineRenderer.h"

#include "engine/reflect/FieldCodec.h"

namespace Engine {

void UILineRenderer::Reflect(Fields<UILineRenderer>& fields) {
    fields.Inherit<Graphic>();
    fields.Name("UILineRenderer");
    fields.Field("_points", &UILineRenderer::_points);
    fields.Field("_lineThickness", &UILineRenderer::_lineThickness);
}

void UILineRenderer::SetPoints(const std::vector<Vector2>& points) {
    _points.assign(points.begin(), points.end());
    _dirty = true;
    ++_rebuildRequests;
}

void UILineRenderer::Awake() {
    Graphic::Awake();
    // A traced word's points, so that the line does not grow letter by letter in a frame.
    _points.reserve(POINTS_RESERVED);
}

void UILineRenderer::OnEnable() {
    _dirty = true;
    ++_rebuildRequests;
}

} // namespace Engine
