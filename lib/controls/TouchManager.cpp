/*
 * Publishes one touch to its listeners through events, with presses filtered by margins in a
 * camera's viewport and by UI. Update drives the tracker through a temporary Tracking object,
 * which answers its questions from the manager's settings and raises the matching events. The
 * camera is looked up in Awake and, if still unset, again in Start, since both the press filter
 * and the boundary test depend on it. HasCamera logs a missing camera once, until SetCamera clears
 * the flag.
 */
#include "lib/controls/TouchManager.h"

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
    // Clearing the flag lets a null passed here, or a later loss of the camera, be logged once
    // more.
    _reportedNoCamera = false;
}

void TouchManager::OnValidate() {
    if (_bottomMargin > 1.0f - _topMargin) _topMargin = 1.0f - _bottomMargin;
    // The left margin wins: with _leftMargin 0.4 and _rightMargin 0.8, 0.4 exceeds 1 - 0.8, so
    // _rightMargin becomes 0.6 and the rectangle shrinks to the line x = 0.4.
    if (_leftMargin > 1.0f - _rightMargin) _rightMargin = 1.0f - _leftMargin;
}

void TouchManager::Awake() {
    Input::SetSimulateMouseWithTouches(true);
    Input::SetMultiTouchEnabled(false);
    OnValidate();
    // A camera given by the scene file is kept; the main camera only fills an empty reference.
    if (!_mainCamera) _mainCamera = Engine::Camera::main();
}

// HasCamera is called for its error alone, so a missing camera is logged at start rather than at
// the first press.
void TouchManager::Start() {
    // A main camera written after the manager in the scene file wakes after it.
    if (!_mainCamera) _mainCamera = Engine::Camera::main();
    (void)HasCamera();
    bool eventSystem = Engine::EventSystem::current() != nullptr;
    for (const Engine::EventSystem* system : Engine::Object::FindObjectsOfType<Engine::EventSystem>())
        eventSystem = eventSystem || system->enabled();
    if (!eventSystem)
        Engine::Debug::LogWarning(
            "No EventSystem found in scene, touches over UI elements can't be detected.");
}

bool TouchManager::HasCamera() {
    if (_mainCamera) return true;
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

// The manager's rules for the tracker, and its reports published as its events.
class TouchManager::Tracking final : public TouchTracker::Owner {
public:
    explicit Tracking(TouchManager& manager) : _manager(manager) {}

    bool AcceptsPress(Vector2 pos) override {
        // The boundary test would also refuse a press without a camera, but silently; asking
        // HasCamera first gets the error logged.
        if (!_manager.HasCamera()) return false;
        const Vector3 screen(pos.x, pos.y, 0.0f);
        return _manager.InsideInputBoundaries(screen) &&
               !(_manager._ignoreTouchDownOnUI && _manager.IsOverUI(screen));
    }
    bool StaysInside(Vector2 pos) override {
        return _manager.InsideInputBoundaries(Vector3(pos.x, pos.y, 0.0f));
    }
    void PhaseChanged(TouchPhase phase) override { _manager._onPhaseChanged.Invoke(phase); }
    void Report(TouchPhase phase) override {
        switch (phase) {
        case TouchPhase::Began:
            _manager._onTouchDown.Invoke();
            break;
        case TouchPhase::Moved:
            _manager._onTouchMoved.Invoke();
            break;
        case TouchPhase::Stationary:
            _manager._onTouchStationary.Invoke();
            break;
        default: // the up report has no OnTouch
            _manager._onTouchUp.Invoke();
            return;
        }
        _manager._onTouch.Invoke();
    }

private:
    TouchManager& _manager;
};

void TouchManager::DetectInput() {
    // Tracking carries only a reference and is rebuilt for each read; what must last between
    // frames sits in _tracker.
    Tracking tracking(*this);
    _tracker.Read(tracking);
}

bool TouchManager::InsideInputBoundaries(Vector3 screenPos) const {
    // A camera destroyed during a touch ends it at the next move.
    const Engine::Camera* camera = _mainCamera.Get();
    if (!camera) return false;
    const Vector3 v = camera->ScreenToViewportPoint(screenPos);
    // Edges count as inside: with _topMargin 0.25 a point at v.y = 0.75 still passes, since only
    // values above 0.75 are outside.
    return !(v.y > 1.0f - _topMargin || v.y < _bottomMargin || v.x > 1.0f - _rightMargin ||
             v.x < _leftMargin);
}

// The event system's own pointer is queried, so the answer does not depend on the position passed
// in. With no current system it is false and the press goes through.
bool TouchManager::IsOverUI(Vector3 /*screenPos*/) const {
    const Engine::EventSystem* system = Engine::EventSystem::current();
    if (!system) return false;
    if (system->IsPointerOverGameObject()) return true;
    if (Input::touchCount() > 0) return system->IsPointerOverGameObject(Input::GetTouch(0).fingerId);
    return false;
}

} // namespace Brindle::Controls
