#pragma once

#include "engine/core/Event.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Ref.h"
#include "lib/controls/ATouchListener.h"
#include "lib/controls/PlanarConstraint.h"

namespace Engine {
class Rigidbody;
class Rigidbody2D;
template <typename T>
struct Fields;
} // namespace Engine

namespace Brindle::Controls {

/// Drags its object across `_plane` with the finger: each move of the finger, projected on the
/// plane as it stands, moves the object by `_sensitivity` times as much. The object keeps its
/// offset from the plane object's position, so moving the plane object carries it along.
///
/// The gathered movement is applied every frame to the transform, or, when the object has a
/// Rigidbody (made kinematic, without gravity, at wake) or a Rigidbody2D (made kinematic), every
/// physics step to the body: by MovePosition with `_useMovePosition`, else by setting its
/// position. Each application raises OnPositionUpdated, also when nothing moved. A ray that misses
/// the plane (parallel to it, or the plane behind the camera) is reported with a warning and
/// changes nothing.
class PlanarMovementController : public ATouchListener {
public:
    /// The field table (type "PlanarMovementController"): the settings `_plane`, `_useMovePosition`,
    /// `_snapToFinger`, `_sensitivity`, `_snapPlanarConstraintToController`; and those of
    /// ATouchListener.
    static void Reflect(Engine::Fields<PlanarMovementController>& fields);

    Engine::Event<> OnPositionUpdated;

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void TouchDown() override;
    void TouchMoved() override;

private:
    bool Project(Engine::Vector2 pixel, Engine::Vector3& point) const;
    Engine::Vector3 NextPosition();
    void Finalize();

    /// Settings
    Engine::Ref<Brindle::Miscellaneous::PlanarConstraint> _plane;
    bool _useMovePosition = true;
    bool _snapToFinger = false;
    float _sensitivity = 1.0f;
    /// Only the editor's placing of the plane reads it; no effect while playing.
    bool _snapPlanarConstraintToController = true;

    /// State
    Engine::Ref<Engine::Rigidbody> _rb;
    Engine::Ref<Engine::Rigidbody2D> _rb2d;
    Engine::Vector3 _deltaPos;
    Engine::Vector2 _previousPixelPos;
    Engine::Vector3 _offsetFromPlaneOrigin;
};

} // namespace Brindle::Controls
