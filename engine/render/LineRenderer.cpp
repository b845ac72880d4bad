/*
 * Holds the points and width of a line and checks changes before they are stored. Each setter
 * tests its input first and calls Refuse with a warning when it is bad, so a refused call leaves
 * the old values in place. Enabled renderers add themselves to one shared list, which allEnabled
 * hands out.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Debug.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/EnabledList.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
EnabledList<LineRenderer>& EnabledLineRenderers() {
    static EnabledList<LineRenderer> list;
    return list;
}

bool FinitePosition(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

void LineRenderer::Reflect(Fields<LineRenderer>& fields) {
    fields.Name("LineRenderer");
    fields.Field("_positions", &LineRenderer::_positions);
    fields.Field("_width", &LineRenderer::_width);
    // Adds the fields of the base class, such as the material, to this class's own.
    fields.Inherit<Renderer>();
}

// One out-of-line message for every refusal keeps the browser download small.
void LineRenderer::Refuse(const char* what) const {
    Debug::LogWarning("LineRenderer on \"" + gameObject().name() + "\": " + what);
}

void LineRenderer::OnEnable() {
    EnabledLineRenderers().Add(this);
}

void LineRenderer::OnDisable() {
    EnabledLineRenderers().Remove(this);
}

const std::vector<LineRenderer*>& LineRenderer::allEnabled() {
    return EnabledLineRenderers().items();
}

bool LineRenderer::CheckIndex(int index) const {
    // The sign is tested before the callers cast the index to size_t, where -1 would turn into a
    // huge number.
    if (index >= 0 && index < positionCount()) return true;
    Refuse("a position index outside the list is refused");
    return false;
}

void LineRenderer::SetPositionCount(int count) {
    if (count < 0) {
        Refuse("a position count below 0 is taken as 0");
        count = 0;
    }
    // Shrinking drops points from the end and keeps the rest; growing leaves the existing points
    // as they are.
    _positions.resize(static_cast<std::size_t>(count));
}

Vector3 LineRenderer::GetPosition(int index) const {
    // The origin is returned for a refused index, so a caller cannot tell it from a real point
    // there except by the warning.
    if (!CheckIndex(index)) return Vector3::zero();
    return _positions[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (!CheckIndex(index)) return;
    if (!FinitePosition(position)) {
        Refuse("a position that is not a number is refused");
        return;
    }
    _positions[static_cast<std::size_t>(index)] = position;
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
    // The whole span is checked before anything is written, so one bad point cannot leave the list
    // half replaced. An empty span passes and clears the line.
    if (!std::all_of(positions.begin(), positions.end(), FinitePosition)) {
        Refuse("positions that are not numbers are refused; the line stays as it was");
        return;
    }
    _positions.assign(positions.begin(), positions.end());
}

void LineRenderer::SetWidth(float width) {
    // isfinite is needed besides the comparison: NaN < 0 is false and would slip through.
    if (!std::isfinite(width) || width < 0.0f) {
        Refuse("a width below 0 or not a number is refused");
        return;
    }
    _width = width;
}

} // namespace Engine
