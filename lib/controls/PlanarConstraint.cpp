/*
 * Derives a plane and its debug outline from the object's transform on each request; nothing is
 * cached, and OnValidate is the step that writes the chosen axis into that transform.
 */
#include "lib/controls/PlanarConstraint.h"

#include "engine/reflect/FieldCodec.h"
#include "engine/render/Gizmos.h"
#include "engine/scene/Transform.h"
#include "lib/utilities/AxisExtensions.h"

namespace Brindle::Miscellaneous {

using Engine::Vector3;

void PlanarConstraint::Reflect(Engine::Fields<PlanarConstraint>& fields) {
    fields.Name("PlanarConstraint");
    fields.Field("_normalOut", &PlanarConstraint::_normalOut);
    fields.Field("_planeSize", &PlanarConstraint::_planeSize);
    fields.Field("_color", &PlanarConstraint::_color);
}

Engine::Plane PlanarConstraint::Plane() const {
    return Engine::Plane(transform().forward(), transform().position());
}

void PlanarConstraint::OnValidate() {
    // Plane() does not read _normalOut, so a changed axis takes effect only through this call, and
    // a later turn of the object holds until it runs again.
    transform().SetForward(Brindle::Enums::ToVector3(_normalOut));
}

void PlanarConstraint::DrawGizmos() const {
    const Engine::Color previous = Engine::Gizmos::color();
    Engine::Gizmos::SetColor(_color);
    const Vector3 center = transform().position();
    // Half the edge, because corners lie on both sides of the centre: a _planeSize of 2 puts them
    // 1 away along right and up.
    const Vector3 right = transform().right() * (0.5f * _planeSize);
    const Vector3 up = transform().up() * (0.5f * _planeSize);
    // One square seen from the front and one from the back: as outlines they are the same lines
    // drawn once each way.
    for (float side : {1.0f, -1.0f}) {
        const Vector3 r = right * side;
        const Vector3 corners[4] = {center - r - up, center + r - up, center + r + up, center - r + up};
        // The modulo closes the outline: at i = 3 the line runs from corner 3 back to corner 0.
        for (int i = 0; i < 4; ++i)
            Engine::Gizmos::DrawLine(corners[i], corners[(i + 1) % 4]);
    }
    Engine::Gizmos::SetColor(previous);
}

} // namespace Brindle::Miscellaneous
