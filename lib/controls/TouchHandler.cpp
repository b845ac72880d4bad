/*
 * Filters pointer input by screen margins and UI, and passes one touch on as virtual hooks, each
 * followed by its event. Update or LateUpdate, whichever the mode selects, calls DetectInput,
 * which lends the tracker a short-lived Tracking object. The tracker asks it whether a press or
 * move is acceptable, then calls it back with phases and reports. Touch state stays in _tracker
 * between frames, and Awake has to run first because it sets the input modes and corrects the
 * margins.
 */
#include "lib/controls/TouchHandler.h"

#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/EventSystem.h"

namespace Brindle::Controls {

using Engine::Input;
using Engine::TouchPhase;
using Engine::Vector2;
using Engine::Vector3;

void TouchHandler::BoundariesSettings::Reflect(Engine::Fields<BoundariesSettings>& fields) {
    fields.Name("TouchHandler.BoundariesSettings");
    fields.Field("TopMargin", &BoundariesSettings::TopMargin);
    fields.Field("BottomMargin", &BoundariesSettings::BottomMargin);
    fields.Field("RightMargin", &BoundariesSettings::RightMargin);
    fields.Field("LeftMargin", &BoundariesSettings::LeftMargin);
    fields.Field("DrawBoundariesGizmosOnMainCamera", &BoundariesSettings::DrawBoundariesGizmosOnMainCamera);
}

// With TopMargin 0.7 and BottomMargin 0.5, 0.5 exceeds 1 - 0.7, so TopMargin drops to 0.5 and only
// the line at half height still accepts presses.
void TouchHandler::BoundariesSettings::OnValidate() {
    if (BottomMargin > 1.0f - TopMargin) TopMargin = 1.0f - BottomMargin;
    if (LeftMargin > 1.0f - RightMargin) RightMargin = 1.0f - LeftMargin;
}

void TouchHandler::Reflect(Engine::Fields<TouchHandler>& fields) {
    fields.Name("TouchHandler");
    fields.Field("_inputDetectionMode", &TouchHandler::_inputDetectionMode);
    fields.Field("_ignoreTouchDownOnUI", &TouchHandler::_ignoreTouchDownOnUI);
    fields.Field("_inputBoundaries", &TouchHandler::_inputBoundaries);
}

namespace {

// An EventSystem becomes current when it is enabled, and a scene wakes in file order, so one
// written after this handler exists but is not current yet.
bool SceneHasEventSystem() {
    if (Engine::EventSystem::current()) return true;
    for (const Engine::EventSystem* system : Engine::Object::FindObjectsOfType<Engine::EventSystem>()) {
        if (system->enabled()) return true;
    }
    return false;
}

} // namespace

void TouchHandler::Awake() {
    Input::SetSimulateMouseWithTouches(true);
    Input::SetMultiTouchEnabled(false);
    _inputBoundaries.OnValidate();
    if (!SceneHasEventSystem())
        Engine::Debug::LogWarning(
            "No EventSystem found in scene, touches over UI elements can't be detected.");
}

void TouchHandler::Update() {
    // This test and its counterpart in LateUpdate exclude each other, so the tracker is read by
    // one of them per frame.
    if (_inputDetectionMode == InputDetectionMode::Update) DetectInput();
}

void TouchHandler::LateUpdate() {
    if (_inputDetectionMode == InputDetectionMode::AfterUpdates) DetectInput();
}

// The handler's rules for the tracker, and its reports turned into the hooks and events.
class TouchHandler::Tracking final : public TouchTracker::Owner {
public:
    explicit Tracking(TouchHandler& handler) : _handler(handler) {}

    bool AcceptsPress(Vector2 pos) override {
        // Margins are tested first, so the UI is queried only for a press inside them and only
        // with _ignoreTouchDownOnUI on.
        return _handler.InsideInputBoundaries(Vector3(pos.x, pos.y, 0.0f)) &&
               !(_handler._ignoreTouchDownOnUI && _handler.HoveringUI());
    }
    bool StaysInside(Vector2 pos) override {
        return _handler.InsideInputBoundaries(Vector3(pos.x, pos.y, 0.0f));
    }
    void PhaseChanged(TouchPhase phase) override {
        // The hook goes first, so a derived class has updated its own state before outside
        // listeners run.
        _handler.OnPhaseChangedCallback(phase);
        _handler.OnPhaseChanged.Invoke(phase);
    }
    void Report(TouchPhase phase) override {
        switch (phase) {
        case TouchPhase::Began:
            _handler.OnTouchDownCallback();
            _handler.OnTouchDown.Invoke();
            break;
        case TouchPhase::Moved:
            _handler.OnTouchMovedCallback();
            _handler.OnTouchMoved.Invoke();
            break;
        case TouchPhase::Stationary:
            _handler.OnTouchStationaryCallback();
            _handler.OnTouchStationary.Invoke();
            break;
        default: // the up report has no OnTouch
            _handler.OnTouchUpCallback();
            _handler.OnTouchUp.Invoke();
            return;
        }
        _handler.OnTouchCallback();
        _handler.OnTouch.Invoke();
    }

private:
    TouchHandler& _handler;
};

void TouchHandler::DetectInput() {
    // The switch is looked at on every read, so setting it during a touch takes effect at this
    // handler's next read, not at once.
    if (DisableAll) {
        _tracker.Drop();
        return;
    }
    Tracking tracking(*this);
    _tracker.Read(tracking);
}

bool TouchHandler::InsideInputBoundaries(Vector3 screenPos) const {
    // Pixels become fractions of the screen: at a width of 1000, x = 950 gives 0.95, which a
    // RightMargin of 0.1 rejects since 0.95 > 0.9.
    const float vx = screenPos.x * (1.0f / static_cast<float>(Engine::Screen::width()));
    const float vy = screenPos.y * (1.0f / static_cast<float>(Engine::Screen::height()));
    const BoundariesSettings& b = _inputBoundaries;
    return !(vy > 1.0f - b.TopMargin || vy < b.BottomMargin || vx > 1.0f - b.RightMargin ||
             vx < b.LeftMargin);
}

// Without a current EventSystem the answer is false, so the press is not refused. The finger id of
// touch 0 is tried only when the query without an id finds nothing and a touch exists.
bool TouchHandler::HoveringUI() const {
    const Engine::EventSystem* system = Engine::EventSystem::current();
    if (!system) return false;
    if (system->IsPointerOverGameObject()) return true;
    if (Input::touchCount() > 0) return system->IsPointerOverGameObject(Input::GetTouch(0).fingerId);
    return false;
}

} // namespace Brindle::Controls
