#include "engine/render/LineRenderer.h"

#include "engine/core/Debug.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Engine {

namespace {
std::vector<LineRenderer*>& Enabled() {
    static std::vector<LineRenderer*> renderers;
    return renderers;
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

void LineRenderer::Reflect(Fields<LineRenderer>& fields) {
    fields.Name("LineRenderer");
    fields.Field("_positions", &LineRenderer::_positions);
    fields.Field("_width", &LineRenderer::_width);
    fields.Field("_useWorldSpace", &LineRenderer::_useWorldSpace);
    fields.Field("_material", &LineRenderer::_material);
}

void LineRenderer::Awake() {
    // Values from a file get the same checks as those set from code.
    if (!std::isfinite(_width) || _width < 0.0f) {
        Debug::LogWarning("LineRenderer on \"" + gameObject().name() + "\": width " + std::to_string(_width) +
                          " refused; 0.1 used");
        _width = 0.1f;
    }
    const auto bad = std::find_if(_positions.begin(), _positions.end(), [](Vector3 p) { return !Finite(p); });
    if (bad != _positions.end()) {
        Debug::LogWarning("LineRenderer on \"" + gameObject().name() + "\": position " +
                          std::to_string(bad - _positions.begin()) + " is not a number; the line is emptied");
        _positions.clear();
    }
}

void LineRenderer::OnEnable() {
    Enabled().push_back(this);
}

void LineRenderer::OnDisable() {
    auto& list = Enabled();
    list.erase(std::find(list.begin(), list.end(), this));
}

const std::vector<LineRenderer*>& LineRenderer::allEnabled() {
    return Enabled();
}

bool LineRenderer::CheckIndex(int index, const char* what) const {
    if (index >= 0 && index < positionCount()) return true;
    Debug::LogError("LineRenderer on \"" + gameObject().name() + "\": " + what + " index " +
                    std::to_string(index) + " is outside the " + std::to_string(positionCount()) +
                    " positions");
    return false;
}

void LineRenderer::SetPositionCount(int count) {
    if (count < 0) {
        Debug::LogWarning("LineRenderer on \"" + gameObject().name() + "\": position count " +
                          std::to_string(count) + " taken as 0");
        count = 0;
    }
    _positions.resize(static_cast<std::size_t>(count));
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (!CheckIndex(index, "GetPosition")) return Vector3::zero();
    return _positions[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (!CheckIndex(index, "SetPosition")) return;
    if (!Finite(position)) {
        Debug::LogWarning("LineRenderer on \"" + gameObject().name() + "\": position " + std::to_string(index) +
                          " that is not a number refused");
        return;
    }
    _positions[static_cast<std::size_t>(index)] = position;
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (!Finite(positions[i])) {
            Debug::LogWarning("LineRenderer on \"" + gameObject().name() + "\": position " + std::to_string(i) +
                              " is not a number; the positions are left as they were");
            return;
        }
    }
    _positions.assign(positions.begin(), positions.end());
}

void LineRenderer::SetWidth(float width) {
    if (!std::isfinite(width) || width < 0.0f) {
        Debug::LogWarning("LineRenderer on \"" + gameObject().name() + "\": width " + std::to_string(width) +
                          " refused; a width is zero or more");
        return;
    }
    _width = width;
}

Vector3 LineRenderer::WorldPosition(int index) const {
    const Vector3 p = _positions[static_cast<std::size_t>(index)];
    return _useWorldSpace ? p : transform().TransformPoint(p);
}

Material* LineRenderer::material() {
    Material* current = _material.Get();
    if (!current || _ownsMaterial) return current;
    _material = Material::Instantiate(*current);
    _ownsMaterial = true;
    return _material.Get();
}

Color LineRenderer::DrawColor() const {
    const Material* m = _material.Get();
    return m ? m->color() : Color::white();
}

} // namespace Engine
