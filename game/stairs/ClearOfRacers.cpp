#include "game/stairs/ClearOfRacers.h"

#include "game/stairs/Climber.h"

#include "engine/core/Matrix4x4.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

void ClearOfRacers::Reflect(Engine::Fields<ClearOfRacers>& fields) {
    fields.Name("ClearOfRacers");
    fields.Field("_camera", &ClearOfRacers::_camera);
    fields.Field("_racers", &ClearOfRacers::_racers);
    fields.Field("_places", &ClearOfRacers::_places);
    fields.Field("_margin", &ClearOfRacers::_margin);
}

void ClearOfRacers::Start() {
    if (!_camera) _camera = Engine::Camera::main();
    _rect = dynamic_cast<Engine::RectTransform*>(&transform());
    if (_rect) _home = _placed = _rect->anchoredPosition();
    _meshes.clear();
    for (const auto& racer : _racers)
        if (const Climber* climber = racer.Get())
            for (Engine::MeshRenderer* mesh : climber->GetComponentsInChildren<Engine::MeshRenderer>())
                _meshes.emplace_back(mesh);
}

// A racer's meshes are unit primitives: their boxes' corners, seen by the camera, bound what is
// drawn of them.
bool ClearOfRacers::Covered(const Engine::Rect& at) const {
    const Engine::Camera* camera = _camera.Get();
    if (!camera) return false;
    const Engine::Rect view = camera->pixelRect();
    const float x0 = std::max(at.xMin(), view.xMin()) - _margin,
                x1 = std::min(at.xMax(), view.xMax()) + _margin;
    const float y0 = std::max(at.yMin(), view.yMin()) - _margin,
                y1 = std::min(at.yMax(), view.yMax()) + _margin;
    if (x1 - x0 <= 2.0f * _margin || y1 - y0 <= 2.0f * _margin) return false;
    const Engine::Camera::Projection projection = camera->CurrentProjection();
    for (const auto& ref : _meshes) {
        const Engine::MeshRenderer* mesh = ref.Get();
        if (!mesh || !mesh->gameObject().activeInHierarchy()) continue;
        const Engine::Matrix4x4 m = mesh->transform().localToWorldMatrix();
        float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
        for (int corner = 0; corner < 8; ++corner) {
            const Engine::Vector3 local(corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f,
                                        corner & 4 ? 0.5f : -0.5f);
            const Engine::Vector3 p = projection.WorldToScreenPoint(m.MultiplyPoint(local));
            if (p.z <= 0.0f) continue;
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        if (minX < x1 && maxX > x0 && minY < y1 && maxY > y0) return true;
    }
    return false;
}

// After the racers and the camera have moved, and after the layout has placed the panel.
void ClearOfRacers::LateUpdate() {
    Engine::RectTransform* rect = _rect;
    if (!rect) return;
    if (rect->anchoredPosition() != _placed) _home = _placed = rect->anchoredPosition();
    const Engine::Rect here = rect->worldRect();
    if (!Covered(here)) return;
    const Engine::Rect local = rect->rect();
    const float perUnit = local.width > 0.0f ? here.width / local.width : 1.0f;
    for (std::size_t i = 0; i <= _places.size(); ++i) {
        const Engine::Vector2 place = i == 0 ? _home : _home + _places[i - 1];
        if (place == _placed) continue;
        const Engine::Vector2 shift = (place - _placed) * perUnit;
        if (Covered(Engine::Rect(here.x + shift.x, here.y + shift.y, here.width, here.height))) continue;
        _placed = place;
        rect->SetAnchoredPosition(_placed);
        return;
    }
}
