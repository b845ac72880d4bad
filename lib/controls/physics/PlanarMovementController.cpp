/*
 * Turns finger pixels into points on a plane and gathers their differences as pending movement,
 * applied later to the transform or a physics body. TouchMoved adds to _deltaPos; Update, or
 * FixedUpdate when there is a body, then calls NextPosition followed by Finalize. That pair must
 * stay together, because NextPosition folds _deltaPos into the offset and Finalize clears it;
 * otherwise the same movement would count twice.
 */
#include "lib/controls/physics/PlanarMovementController.h"

#include "engine/core/Debug.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "lib/extensions/CameraExtensions.h"

namespace Brindle::Controls {

using Engine::Vector2;
using Engine::Vector3;

void PlanarMovementController::Reflect(Engine::Fields<PlanarMovementController>& fields) {
    fields.Inherit<ATouchListener>();
    fields.Name("PlanarMovementController");
    fields.Field("_plane", &PlanarMovementController::_plane);
    fields.Field("_useMovePosition", &PlanarMovementController::_useMovePosition);
    fields.Field("_snapToFinger", &PlanarMovementController::_snapToFinger);
    fields.Field("_sensitivity", &PlanarMovementController::_sensitivity);
    fields.Field("_snapPlanarConstraintToController",
                 &PlanarMovementController::_snapPlanarConstraintToController);
}

void PlanarMovementController::Awake() {
    ATouchListener::Awake();
    _rb = GetComponent<Engine::Rigidbody>();
    if (Engine::Rigidbody* rb = _rb.Get()) {
        rb->SetIsKinematic(true);
        rb->SetUseGravity(false);
    }
    _rb2d = GetComponent<Engine::Rigidbody2D>();
    if (Engine::Rigidbody2D* rb2d = _rb2d.Get()) rb2d->SetIsKinematic(true);
    if (!_plane) {
        Engine::Debug::LogError(gameObject().name() +
                                ": a PlanarMovementController needs _plane (a PlanarConstraint); it stays "
                                "where it is.");
        return;
    }
    // Measured from the starting position, so the first application leaves the object where it
    // stands unless the plane object or the finger has moved.
    _offsetFromPlaneOrigin = transform().position() - _plane->transform().position();
}

bool PlanarMovementController::Project(Vector2 pixel, Vector3& point) const {
    point = Vector3::zero();
    const Brindle::Controls::TouchManager* manager = TouchManager();
    const Engine::Camera* camera = manager ? manager->Camera() : nullptr;
    const Brindle::Miscellaneous::PlanarConstraint* plane = _plane.Get();
    if (!camera || !plane) return false;
    return Brindle::Extensions::CameraExtensions::ScreenToPlanePoint(*camera, Vector3(pixel.x, pixel.y, 0.0f),
                                                                     plane->Plane(), point);
}

void PlanarMovementController::TouchDown() {
    const Vector2 current = TouchManager()->CurrentPixelPosition();
    if (_snapToFinger) {
        Vector3 hit;
        if (!Project(current, hit)) {
            Engine::Debug::LogWarning(
                "Can't project CurrentPixelPos on _movementPlane, are you casting parallel lines?");
            return;
        }
        // Replacing the offset makes the next position the hit point itself, plus any movement
        // still pending.
        _offsetFromPlaneOrigin = hit - _plane->transform().position();
    }
    _previousPixelPos = current;
}

void PlanarMovementController::TouchMoved() {
    Vector3 previous, current;
    // The old pixel is projected afresh instead of keeping its old hit point, so a camera or plane
    // that moved between two events is not mistaken for finger movement.
    if (!Project(_previousPixelPos, previous)) {
        Engine::Debug::LogWarning(
            "Can't project PreviousPixelPos on _movementPlane, are you casting parallel lines?");
        return;
    }
    const Vector2 pixel = TouchManager()->CurrentPixelPosition();
    if (!Project(pixel, current)) {
        Engine::Debug::LogWarning(
            "Can't project CurrentPixelPos on _movementPlane, are you casting parallel lines?");
        return;
    }
    // Stored only once both projections succeed, so a move whose new pixel misses the plane is
    // made up by the next one that hits.
    _previousPixelPos = pixel;
    // Adds rather than assigns, since several moves can arrive before one physics step. With
    // _sensitivity 2, a projected move from x = 1 to x = 1.5 adds 1.
    _deltaPos += (current - previous) * _sensitivity;
}

Vector3 PlanarMovementController::NextPosition() {
    _offsetFromPlaneOrigin += _deltaPos;
    return _plane->transform().position() + _offsetFromPlaneOrigin;
}

void PlanarMovementController::Finalize() {
    _deltaPos = Vector3::zero();
    OnPositionUpdated.Invoke();
}

void PlanarMovementController::Update() {
    // Bodies are left to FixedUpdate; applying here too would spend _deltaPos before the physics
    // step could use it.
    if (!_plane || _rb || _rb2d) return;
    transform().SetPosition(NextPosition());
    Finalize();
}

void PlanarMovementController::FixedUpdate() {
    if (!_plane) return;
    if (Engine::Rigidbody* rb = _rb.Get()) {
        const Vector3 next = NextPosition();
        if (_useMovePosition)
            rb->MovePosition(next);
        else
            rb->SetPosition(next);
        Finalize();
    } else if (Engine::Rigidbody2D* rb2d = _rb2d.Get()) {
        // Only x and y reach the 2D body, while the offset keeps its z.
        const Vector3 next = NextPosition();
        if (_useMovePosition)
            rb2d->MovePosition(Vector2(next.x, next.y));
        else
            rb2d->SetPosition(Vector2(next.x, next.y));
        Finalize();
    }
}

} // namespace Brindle::Controls
