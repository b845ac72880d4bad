/*
 * Turns finger drags into Move calls on a character controller, with a marker transform as the
 * go-between. Awake looks up the controller and hides the marker; the touch handlers then do
 * nothing unless Ready finds all three references. A touch down aims at the marker's current
 * direction, each drag shifts the marker by the finger's travel on the input plane, and
 * MoveTowardsMarker hands the controller the vector from character to marker.
 */
#include "lib/experimental/SimpleCharacterControllerInput.h"

#include "engine/core/Debug.h"
#include "engine/core/Plane.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "lib/experimental/SimpleCharacterController.h"
#include "lib/extensions/CameraExtensions.h"

#include <cmath>

namespace Brindle::Experimental {

using Engine::Vector3;

// _controller has no field here: Awake finds it on the same object.
void SimpleCharacterControllerInput::Reflect(Engine::Fields<SimpleCharacterControllerInput>& fields) {
    fields.Name("SimpleCharacterControllerInput");
    fields.Inherit<Controls::ATouchListener>();
    fields.Field("_inputPlaneOrigin", &SimpleCharacterControllerInput::_inputPlaneOrigin);
    fields.Field("_stopOnTouchUp", &SimpleCharacterControllerInput::_stopOnTouchUp);
    fields.Field("_target", &SimpleCharacterControllerInput::_target);
    fields.Field("_useMaxTargetExtension", &SimpleCharacterControllerInput::_useMaxTargetExtension);
    fields.Field("_maxTargetExtension", &SimpleCharacterControllerInput::_maxTargetExtension);
    fields.Field("_sensitivity", &SimpleCharacterControllerInput::_sensitivity);
    fields.Field("_startMovingOnTouchDown", &SimpleCharacterControllerInput::_startMovingOnTouchDown);
}

void SimpleCharacterControllerInput::Awake() {
    ATouchListener::Awake();
    _controller = GetComponent<SimpleCharacterController>();
    if (!_controller || !_target || !_inputPlaneOrigin) {
        Engine::Debug::LogError("SimpleCharacterControllerInput on \"" + gameObject().name() + "\" needs " +
                                (!_controller ? "a SimpleCharacterController on the same object"
                                 : !_target   ? "a _target marker"
                                              : "an _inputPlaneOrigin") +
                                "; touches are ignored");
        return;
    }
    _target->gameObject().SetActive(false);
}

bool SimpleCharacterControllerInput::Ready() const {
    return _controller && _target && _inputPlaneOrigin;
}

void SimpleCharacterControllerInput::OnDisable() {
    ATouchListener::OnDisable();
    // Only the controller is tested, since Stop needs neither marker nor plane and Awake may have
    // found no controller.
    if (_controller) _controller->Stop();
}

void SimpleCharacterControllerInput::MoveTowardsMarker(float speed) {
    _controller->Move(_target->position() - transform().position(), speed);
}

void SimpleCharacterControllerInput::TouchDown() {
    if (!Ready()) return;
    // Brings the marker to length 1 along its present offset, so a touch starts off in the
    // direction the marker already had.
    _target->SetLocalPosition((_target->position() - transform().position()).normalized());
    MoveTowardsMarker(1.0f);
    _target->gameObject().SetActive(true);
}

void SimpleCharacterControllerInput::TouchMoved() {
    if (!Ready()) return;
    const Controls::TouchManager* manager = TouchManager();
    const Engine::Camera* camera = manager ? manager->Camera() : nullptr;
    if (!camera) return;
    const Engine::Plane plane(_inputPlaneOrigin->up(), _inputPlaneOrigin->position());
    Vector3 previous, current;
    // Both points are projected before the marker is changed, so a failed projection leaves its
    // place and visibility as they were.
    if (!Extensions::CameraExtensions::ScreenToPlanePoint(*camera, Vector3(manager->PreviousPixelPos()),
                                                          plane, previous)) {
        Engine::Debug::LogWarning("Can't project PreviousPixelPosition on input plane.");
        return;
    }
    if (!Extensions::CameraExtensions::ScreenToPlanePoint(*camera, Vector3(manager->CurrentPixelPosition()),
                                                          plane, current)) {
        Engine::Debug::LogWarning("Can't project CurrentPixelPosition on input plane.");
        return;
    }
    _target->gameObject().SetActive(true);
    const Vector3 delta = current - previous;
    // Only the finger's travel counts, not where it touches; delta.y is dropped, so a drag leaves
    // the marker's height alone.
    Vector3 local = _target->localPosition() + Vector3(delta.x, 0.0f, delta.z) * _sensitivity;
    // The test measures all of local, but only x and z are shortened: with a limit of 2, (3, 0, 4)
    // becomes (1.2, 0, 1.6).
    if (_useMaxTargetExtension && local.magnitude() > _maxTargetExtension) {
        const Vector3 flat = Vector3(local.x, 0.0f, local.z).normalized() * _maxTargetExtension;
        local = Vector3(flat.x, local.y, flat.z);
    }
    _target->SetLocalPosition(local);
    // A zero vector has no direction to face.
    if (local.sqrMagnitude() > 0.0f) _target->SetForward(local);
    // A marker at distance 0.5 with _maxTargetExtension 2 gives 0.25. The ratio has no cap here,
    // so without _useMaxTargetExtension it can pass 1.
    const float speed = _startMovingOnTouchDown ? 1.0f : local.magnitude() / _maxTargetExtension;
    MoveTowardsMarker(speed);
}

void SimpleCharacterControllerInput::TouchUp() {
    if (!Ready()) return;
    _target->gameObject().SetActive(false);
    if (_stopOnTouchUp) _controller->Stop();
}

} // namespace Brindle::Experimental
