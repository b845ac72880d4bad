/*
 * Moves a panel away from the racers drawn under it, by comparing rectangles in screen pixels.
 * Start gathers the racers' meshes once; LateUpdate then works out the area of all the panel's
 * possible places, and tests the present one before trying the others. Covered does each test and
 * calls MeasureRacers on the first one that needs boxes, so all tests of a frame share one
 * measurement.
 */
#include "game/stairs/ClearOfRacers.h"

#include "game/stairs/Climber.h"

#include "engine/core/Matrix4x4.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

void ClearOfRacers::Reflect(Engine::Fields<ClearOfRacers>& fields) {
    fields.Name("ClearOfRacers");
    fields.Field("_camera", &ClearOfRacers::_camera);
    fields.Field("_racers", &ClearOfRacers::_racers);
    fields.Field("_places", &ClearOfRacers::_places);
    fields.Field("_margin", &ClearOfRacers::_margin);
}

void ClearOfRacers::Start() {
    if (!_camera) _camera = Engine::Camera::main();
    // Stays null on an object without a RectTransform, and LateUpdate then does nothing.
    _rect = dynamic_cast<Engine::RectTransform*>(&transform());
    if (_rect) _home = _placed = _rect->anchoredPosition();
    _meshes.clear();
    _groups.clear();
    for (const auto& racer : _racers)
        if (const Climber* climber = racer.Get()) {
            // A group owns the half-open range [begin, end) of _meshes, so racers with 3 and 4
            // meshes get [0, 3) and [3, 7). The order of _meshes must not change after this.
            RacerMeshes group{racer, _meshes.size(), 0};
            for (Engine::MeshRenderer* mesh : climber->GetComponentsInChildren<Engine::MeshRenderer>())
                _meshes.emplace_back(mesh);
            group.end = _meshes.size();
            _groups.push_back(group);
        }
    // A mesh adds at most one box, so measuring never has to grow the vector during the race.
    _boxes.reserve(_meshes.size());
}

// A racer's meshes are unit primitives: their boxes' corners, seen by the camera, bound what is
// drawn of them. The corners are the box's centre plus or minus its three half axes, so one
// matrix product per mesh and sums per corner take the place of two products per corner: the
// boxes are made once a frame, as the panel's places are tried against the same racers.
void ClearOfRacers::MeasureRacers(const Engine::Rect& region) {
    _boxes.clear();
    const Engine::Camera* camera = _camera.Get();
    if (!camera) return;
    const Engine::Camera::Projection projection = camera->CurrentProjection();
    const Engine::Rect& pixels = projection.pixels;
    const Engine::Matrix4x4 worldToClip = projection.projection * projection.worldToCamera;
    // This row alone gives a point's z in camera space, which spares a full matrix product for
    // each depth.
    const Engine::Vector4 depthRow = projection.worldToCamera.GetRow(2);
    const auto depth = [&depthRow](const Engine::Vector4& v) {
        return depthRow.x * v.x + depthRow.y * v.y + depthRow.z * v.z + depthRow.w * v.w;
    };
    // A racer far from every place the panel may take is not measured: its reach on screen, from
    // when it was last measured, bounds its parts. All are measured now and then, as the camera
    // moves and the reach with it.
    const bool everyone = _framesSinceAll++ >= kFramesBetweenFullMeasures;
    if (everyone) _framesSinceAll = 0;
    for (RacerMeshes& group : _groups) {
        const Climber* climber = group.racer.Get();
        if (!climber) continue;
        const Engine::Vector3 root = projection.WorldToScreenPoint(climber->transform().position());
        // The shortcut needs a root in front of the camera and a known reach; otherwise the racer
        // is measured.
        if (!everyone && root.z > 0.0f && group.reach >= 0.0f) {
            // Twice the old reach plus 16 pixels leaves room for growth since then: a reach of 40
            // skips the racer only when its root is more than 96 pixels outside the region.
            const float pad = 2.0f * group.reach + 16.0f;
            if (root.x < region.xMin() - pad || root.x > region.xMax() + pad ||
                root.y < region.yMin() - pad || root.y > region.yMax() + pad)
                continue;
        }
        float reach = 0.0f;
        for (std::size_t i = group.begin; i < group.end; ++i) {
            const Engine::MeshRenderer* mesh = _meshes[i].Get();
            if (!mesh || !mesh->gameObject().activeInHierarchy()) continue;
            const Engine::Matrix4x4 world = mesh->transform().localToWorldMatrix();
            const Engine::Matrix4x4 clip = worldToClip * world;
            const Engine::Vector4 centre = clip.GetColumn(3);
            const float viewCentre = depth(world.GetColumn(3));
            Engine::Vector4 half[3];
            float viewHalf[3];
            for (int axis = 0; axis < 3; ++axis) {
                const Engine::Vector4 c = clip.GetColumn(axis);
                half[axis] = Engine::Vector4(c.x * 0.5f, c.y * 0.5f, c.z * 0.5f, c.w * 0.5f);
                // An axis column has w = 0, so the camera's translation drops out and only the
                // half axis's share of the depth is left. The centre column has w = 1 and keeps
                // it.
                viewHalf[axis] = depth(world.GetColumn(axis)) * 0.5f;
            }
            float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
            for (int corner = 0; corner < 8; ++corner) {
                Engine::Vector4 p = centre;
                float z = viewCentre;
                for (int axis = 0; axis < 3; ++axis) {
                    // Each bit of the corner number picks the sign on one axis: corner 5 (binary
                    // 101) is plus on axes 0 and 2, minus on axis 1.
                    const float sign = corner & (1 << axis) ? 1.0f : -1.0f;
                    p.x += sign * half[axis].x, p.y += sign * half[axis].y, p.w += sign * half[axis].w;
                    z += sign * viewHalf[axis];
                }
                // The camera looks along negative z, so this drops corners at or behind it, which
                // the division by w would throw to the wrong side of the screen.
                if (-z <= 0.0f) continue;
                const float w = p.w == 0.0f ? 1e-6f : p.w;
                // Clip space runs from -1 to 1: with the view at x = 100 and 800 wide, 0 lands on
                // pixel 500.
                const float x = pixels.x + (p.x / w + 1.0f) * 0.5f * pixels.width;
                const float y = pixels.y + (p.y / w + 1.0f) * 0.5f * pixels.height;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
            // Still inverted from the starting values when every corner was dropped: the mesh has
            // no box.
            if (minX > maxX) continue;
            _boxes.push_back(Engine::Rect(minX, minY, maxX - minX, maxY - minY));
            reach = std::max({reach, std::abs(minX - root.x), std::abs(maxX - root.x),
                              std::abs(minY - root.y), std::abs(maxY - root.y)});
        }
        // A root behind the camera has no usable screen position, so the reach is marked unknown
        // and the next measurement cannot skip this racer.
        group.reach = root.z > 0.0f ? reach : -1.0f;
    }
}

bool ClearOfRacers::Covered(const Engine::Rect& at) {
    const Engine::Camera* camera = _camera.Get();
    if (!camera) return false;
    const Engine::Rect view = camera->pixelRect();
    const float x0 = std::max(at.xMin(), view.xMin()) - _margin,
                x1 = std::min(at.xMax(), view.xMax()) + _margin;
    const float y0 = std::max(at.yMin(), view.yMin()) - _margin,
                y1 = std::min(at.yMax(), view.yMax()) + _margin;
    // The margin was added on both sides after clipping to the view, so a width of twice the
    // margin or less means that no part of the panel is in view. Returning here also saves the
    // measurement.
    if (x1 - x0 <= 2.0f * _margin || y1 - y0 <= 2.0f * _margin) return false;
    if (!_measured) MeasureRacers(_region), _measured = true;
    for (const Engine::Rect& box : _boxes)
        if (box.xMin() < x1 && box.xMax() > x0 && box.yMin() < y1 && box.yMax() > y0) return true;
    return false;
}

// After the racers and the camera have moved, and after the layout has placed the panel.
void ClearOfRacers::LateUpdate() {
    Engine::RectTransform* rect = _rect;
    if (!rect) return;
    // A position other than the one last set here came from the layout, so it becomes the new
    // home. Without this test the panel's own moves would shift its home.
    if (rect->anchoredPosition() != _placed) _home = _placed = rect->anchoredPosition();
    const Engine::Rect here = rect->worldRect();
    const Engine::Rect local = rect->rect();
    // Turns canvas units into pixels: a panel 200 units wide drawn 300 pixels wide gives 1.5, so a
    // place 40 units away is 60 pixels away.
    const float perUnit = local.width > 0.0f ? here.width / local.width : 1.0f;
    _region = here;
    // Index 0 is home and index i is _places[i - 1], here and in the search below. Shifts are
    // taken from _placed because `here` was measured there.
    for (std::size_t i = 0; i <= _places.size(); ++i) {
        const Engine::Vector2 shift = ((i == 0 ? _home : _home + _places[i - 1]) - _placed) * perUnit;
        _region = Engine::Rect::MinMaxRect(
            std::min(_region.xMin(), here.xMin() + shift.x), std::min(_region.yMin(), here.yMin() + shift.y),
            std::max(_region.xMax(), here.xMax() + shift.x), std::max(_region.yMax(), here.yMax() + shift.y));
    }
    // Last frame's boxes are stale now; the first Covered that needs them measures again, over the
    // region just built.
    _measured = false;
    if (!Covered(here)) return;
    for (std::size_t i = 0; i <= _places.size(); ++i) {
        const Engine::Vector2 place = i == 0 ? _home : _home + _places[i - 1];
        // This place has just been found covered. When no other is free either, the loop ends and
        // the panel stays put.
        if (place == _placed) continue;
        const Engine::Vector2 shift = (place - _placed) * perUnit;
        if (Covered(Engine::Rect(here.x + shift.x, here.y + shift.y, here.width, here.height))) continue;
        _placed = place;
        rect->SetAnchoredPosition(_placed);
        return;
    }
}
