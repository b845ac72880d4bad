#pragma once

#include "engine/core/Color.h"
#include "engine/core/Plane.h"
#include "engine/scene/Behaviour.h"
#include "lib/utilities/Axis.h"

namespace Engine {
template <typename T>
struct Fields;
} // namespace Engine

namespace Brindle::Miscellaneous {

/// A movable plane: the one through the object's world position that faces along the object's
/// forward direction. Move or turn the object and the plane goes with it.
class PlanarConstraint : public Engine::Behaviour {
public:
    /// The field table (type "PlanarConstraint"): the settings `_normalOut`, `_planeSize`, `_color`.
    static void Reflect(Engine::Fields<PlanarConstraint>& fields);

    /// The plane now: through the object's world position, its normal the object's forward
    /// (`_normalOut` sets that direction when the component is validated).
    Engine::Plane Plane() const;

    /// The editing step: turns the object so that its forward direction is `_normalOut`.
    void OnValidate();
    /// Two squares of edge `_planeSize` in `_color`, facing forward and back, through the debug
    /// shapes (drawn while they are switched on); the shapes' colour is put back after.
    void DrawGizmos() const;

private:
    Brindle::Enums::Axis _normalOut = Brindle::Enums::Axis::Up;
    float _planeSize = 2.0f;
    Engine::Color _color = Engine::Color::green();
};

} // namespace Brindle::Miscellaneous
