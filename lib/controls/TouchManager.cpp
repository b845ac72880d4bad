/*
 * Follows one pointer and publishes its touch through events, with the accepted area measured in a
 * camera's viewport. Awake and Start settle the camera; Update then reads the pointer through
 * PointerPhases, which calls the matching Touch method. A press must pass the camera, boundary and
 * UI tests before _isTouching is set, and the later phases are dropped without it. Positions are
 * stored before the events run, because listeners read them back from the manager.
 */
#include "lib/controls/TouchManager.h"

#include "lib/controls/PointerPhases.h"

#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

namespace Brindle::Controls {

using Engine::Input;
using Engine::TouchPhase;
using Engine::Vector2;
using Engine::Vector3;

void TouchManager::Reflect(Engine::Fields<TouchManager>& fields) {
    fields.Name("TouchManager");
    fields.Field("_mainCamera", &TouchManager::_mainCamera);
    fields.Field("_topMargin", &TouchManager::_topMargin);
    fields.Field("_bottomMargin", &TouchManager::_bottomMargin);
    fields.Field("_rightMargin", &TouchManager::_rightMargin);
    fields.Field("_leftMargin", &TouchManager::_leftMargin);
    fields.Field("_ignoreTouchDownOnUI", &TouchManager::_ignoreTouchDownOnUI);
    fields.Field("_drawGizmos", &TouchManager::_drawGizmos);
}

Engine::Camera* TouchManager::Camera() const {
    return _mainCamera.Get();
}

void TouchManager::SetCamera(Engine::Camera* camera) {
    _mainCamera = camera;
    // Allows the error to be logged again, so a camera that is later lost or set to null is
    // reported once more.
    _reportedNoCamera = false;
}

void TouchManager::OnValidate() {
    if (_bottomMargin > 1.0f - _topMargin) _topMargin = 1.0f - _bottomMargin;
    // With a left margin of 0.5 and a right margin of 0.8, 0.5 exceeds 0.2, so the right becomes
    // 0.5 and the left is kept.
    if (_leftMargin > 1.0f - _rightMargin) _rightMargin = 1.0f - _leftMargin;
}

void TouchManager::Awake() {
    Input::SetSimulateMouseWithTouches(true);
    Input::SetMultiTouchEnabled(false);
    OnValidate();
    // The scene's main camera only fills an empty setting; a camera given in the scene file stays.
    if (!_mainCamera) _mainCamera = Engine::Camera::main();
}

void TouchManager::Start() {
    // A main camera written after the manager in the scene file wakes after it.
    if (!_mainCamera) _mainCamera = Engine::Camera::main();
    (void)HasCamera();
    // One enabled system is enough, even if none is current yet; a scene with only disabled ones
    // still gets the warning.
    bool eventSystem = Engine::EventSystem::current() != nullptr;
    for (const Engine::EventSystem* system : Engine::Object::FindObjectsOfType<Engine::EventSystem>())
        eventSystem = eventSystem || system->enabled();
    if (!eventSystem)
        Engine::Debug::LogWarning(
            "No EventSystem found in scene, touches over UI elements can't be detected.");
}

bool TouchManager::HasCamera() {
    if (_mainCamera) return true;
    // Start and each press come through here, so without the flag every press on a manager with no
    // camera would log the error again.
    if (!_reportedNoCamera) {
        _reportedNoCamera = true;
        Engine::Debug::LogError(
            "TouchManager on " + gameObject().name() +
            " has no camera (set _mainCamera or tag a camera \"MainCamera\"); it accepts no touches.");
    }
    return false;
}

void TouchManager::Update() {
    DetectInput();
}

void TouchManager::DetectInput() {
    PointerPhases::Read(
        _previousPos, [this](Vector2 at) { TouchBegan(at); }, [this](Vector2 at) { TouchMoved(at); },
        [this](Vector2 at) { TouchStationary(at); }, [this](Vector2 at) { TouchEnded(at); });
}

void TouchManager::TouchBegan(Vector2 pos) {
    // Reset ahead of the tests, so after a refused press no earlier touch carries on with the new
    // finger's moves.
    _isTouching = false;
    if (!HasCamera()) return;
    const Vector3 screen(pos.x, pos.y, 0.0f);
    if (!InsideInputBoundaries(screen)) return;
    if (_ignoreTouchDownOnUI && IsOverUI(screen)) return;

    _previousPixelPos = _currentPixelPosition = _firstPixelPosition = pos;
    _isTouching = true;
    _deltaPixelPosition = Vector2::zero();

    UpdatePhase(TouchPhase::Began);
    _onTouchDown.Invoke();
    _onTouch.Invoke();
}

void TouchManager::TouchMoved(Vector2 pos) {
    if (!_isTouching) return;
    if (!InsideInputBoundaries(Vector3(pos.x, pos.y, 0.0f))) {
        // Reached on leaving the rectangle and also when the camera is gone, since the boundary
        // test then fails. Listeners get their up report at the last accepted position either way.
        TouchEnded(_currentPixelPosition);
        return;
    }
    _currentPixelPosition = pos;
    // Measured from the previous report, not from the press: a press at x = 100 with moves to 110
    // and 125 gives 10, then 15. Listeners can add the deltas up to the whole movement.
    _deltaPixelPosition = pos - _previousPixelPos;

    UpdatePhase(TouchPhase::Moved);
    _onTouchMoved.Invoke();
    _onTouch.Invoke();

    // Moved on only after the events, so that during a report the previous position and the delta
    // still agree.
    _previousPixelPos = _currentPixelPosition;
}

void TouchManager::TouchStationary(Vector2 pos) {
    if (!_isTouching) return;
    _currentPixelPosition = pos;
    // Zeroed so that an OnTouch listener summing deltas does not count the last move again while
    // the finger rests.
    _deltaPixelPosition = Vector2::zero();

    UpdatePhase(TouchPhase::Stationary);
    _onTouchStationary.Invoke();
    _onTouch.Invoke();

    _previousPixelPos = _currentPixelPosition;
}

void TouchManager::TouchEnded(Vector2 pos) {
    if (!_isTouching) return;
    // Switched off first, so listeners of the up report see no touch in progress. The delta is
    // left as the last report set it.
    _isTouching = false;
    _currentPixelPosition = pos;

    UpdatePhase(TouchPhase::Ended);
    _onTouchUp.Invoke();
}

bool TouchManager::InsideInputBoundaries(Vector3 screenPos) const {
    // A camera destroyed during a touch ends it at the next move.
    const Engine::Camera* camera = _mainCamera.Get();
    if (!camera) return false;
    // For a camera covering the left half of a screen 1000 pixels wide, x = 250 becomes 0.5, while
    // x = 600 becomes 1.2 and is outside even with zero margins.
    const Vector3 v = camera->ScreenToViewportPoint(screenPos);
    return !(v.y > 1.0f - _topMargin || v.y < _bottomMargin || v.x > 1.0f - _rightMargin ||
             v.x < _leftMargin);
}

bool TouchManager::IsOverUI(Vector3 /*screenPos*/) const {
    const Engine::EventSystem* system = Engine::EventSystem::current();
    if (!system) return false;
    if (system->IsPointerOverGameObject()) return true;
    // With a finger down the question is asked again under that finger's id; the first touch is
    // enough because Awake turns multi-touch off.
    if (Input::touchCount() > 0) return system->IsPointerOverGameObject(Input::GetTouch(0).fingerId);
    return false;
}

void TouchManager::UpdatePhase(TouchPhase phase) {
    // After a release the stored phase stays Ended, so the next accepted press raises Began again.
    // A press that replaces a touch still in its Began phase raises no phase change, only its down
    // event.
    if (phase == _previousPhase) return;
    _previousPhase = phase;
    _onPhaseChanged.Invoke(phase);
}

} // namespace Brindle::Controls
