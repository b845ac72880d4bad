/*
 * Turns the raw pointer into touch reports, read once per frame from Update or LateUpdate as the
 * mode selects. DetectInput lets PointerPhases choose the phase, which calls back into the
 * matching Touch method. _isTouching links these methods: only an accepted press sets it, and
 * moves, holds and releases without it are dropped. Each method stores its positions before it
 * runs hooks and events, so listeners read the state of the report they are in.
 */
#include "lib/controls/TouchHandler.h"

#include "lib/controls/PointerPhases.h"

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

void TouchHandler::BoundariesSettings::OnValidate() {
    // With a bottom margin of 0.6 and a top margin of 0.7, 0.6 exceeds 0.3, so the top becomes 0.4
    // and the accepted band shrinks to the line at 0.6.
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
    if (_inputDetectionMode == InputDetectionMode::Update) DetectInput();
}

void TouchHandler::LateUpdate() {
    if (_inputDetectionMode == InputDetectionMode::AfterUpdates) DetectInput();
}

void TouchHandler::DetectInput() {
    if (DisableAll) {
        // Clearing the flag silences the rest of this press even if DisableAll is switched off
        // while the finger is still down: moves and the release return early until a new press is
        // accepted.
        _isTouching = false;
        return;
    }
    // _previousPos is the raw pointer and decides between moved and stationary. It is kept apart
    // from _previousPixelPos, which holds the last reported position and is used for the delta.
    PointerPhases::Read(
        _previousPos, [this](Vector2 at) { TouchBegan(at); }, [this](Vector2 at) { TouchMoved(at); },
        [this](Vector2 at) { TouchStationary(at); }, [this](Vector2 at) { TouchEnded(at); });
}

void TouchHandler::TouchBegan(Vector2 pos) {
    // Cleared before the tests, so a refused press also drops an older touch and its own moves and
    // release find no touch to report.
    _isTouching = false;
    if (!InsideInputBoundaries(Vector3(pos.x, pos.y, 0.0f))) return;
    if (_ignoreTouchDownOnUI && HoveringUI()) return;

    // All three start at the press, so the first move is measured from there: a press at (100,
    // 200) and a move to (110, 200) give a delta of (10, 0).
    _previousPixelPos = _currentPixelPosition = _firstPixelPosition = pos;
    _isTouching = true;
    _deltaPixelPosition = Vector2::zero();

    UpdatePhase(TouchPhase::Began);
    OnTouchDownCallback();
    OnTouchDown.Invoke();
    OnTouchCallback();
    OnTouch.Invoke();
}

void TouchHandler::TouchMoved(Vector2 pos) {
    if (!_isTouching) return;
    if (!InsideInputBoundaries(Vector3(pos.x, pos.y, 0.0f))) {
        // Ends at the stored position because pos is already outside. The flag is then off, so
        // sliding back inside does not resume the touch.
        TouchEnded(_currentPixelPosition);
        return;
    }
    _currentPixelPosition = pos;
    _deltaPixelPosition = pos - _previousPixelPos;

    UpdatePhase(TouchPhase::Moved);
    OnTouchMovedCallback();
    OnTouchMoved.Invoke();
    OnTouchCallback();
    OnTouch.Invoke();

    // Must come after the events: done earlier, listeners would find PreviousPixelPos() equal to
    // the current position.
    _previousPixelPos = _currentPixelPosition;
}

void TouchHandler::TouchStationary(Vector2 pos) {
    if (!_isTouching) return;
    // No boundary test is needed for a pointer that has not moved since the previous reading.
    _currentPixelPosition = pos;
    _deltaPixelPosition = Vector2::zero();

    UpdatePhase(TouchPhase::Stationary);
    OnTouchStationaryCallback();
    OnTouchStationary.Invoke();
    OnTouchCallback();
    OnTouch.Invoke();

    _previousPixelPos = _currentPixelPosition;
}

void TouchHandler::TouchEnded(Vector2 pos) {
    if (!_isTouching) return;
    // Cleared before the reports, so listeners already see IsTouching() as false during the up
    // report, and the release that follows a drag out of bounds is not reported a second time.
    _isTouching = false;
    _currentPixelPosition = pos;

    UpdatePhase(TouchPhase::Ended);
    OnTouchUpCallback();
    OnTouchUp.Invoke();
}

bool TouchHandler::InsideInputBoundaries(Vector3 screenPos) const {
    // On a screen 1000 pixels wide, x = 950 becomes 0.95, which a right margin of 0.1 rejects
    // because it exceeds 0.9.
    const float vx = screenPos.x * (1.0f / static_cast<float>(Engine::Screen::width()));
    const float vy = screenPos.y * (1.0f / static_cast<float>(Engine::Screen::height()));
    const BoundariesSettings& b = _inputBoundaries;
    return !(vy > 1.0f - b.TopMargin || vy < b.BottomMargin || vx > 1.0f - b.RightMargin ||
             vx < b.LeftMargin);
}

bool TouchHandler::HoveringUI() const {
    const Engine::EventSystem* system = Engine::EventSystem::current();
    // Without a current EventSystem a press counts as not over UI and is accepted.
    if (!system) return false;
    if (system->IsPointerOverGameObject()) return true;
    if (Input::touchCount() > 0) return system->IsPointerOverGameObject(Input::GetTouch(0).fingerId);
    return false;
}

void TouchHandler::UpdatePhase(TouchPhase phase) {
    // A finger held still for ten frames raises the Stationary phase change once, while the
    // stationary event runs in each of them. The new phase is stored before the callbacks, so code
    // they run compares against it.
    if (phase == _previousPhase) return;
    _previousPhase = phase;
    OnPhaseChangedCallback(phase);
    OnPhaseChanged.Invoke(phase);
}

} // namespace Brindle::Controls
