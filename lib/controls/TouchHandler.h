#pragma once

#include "engine/core/Event.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/input/TouchPhase.h"
#include "engine/reflect/EnumTable.h"
#include "engine/scene/Behaviour.h"
#include "lib/controls/TouchTracker.h"

#include <cstdint>

namespace Engine {
template <typename T>
struct Fields;
} // namespace Engine

namespace Brindle::Controls {

/// Follows one touch (or the primary mouse button) from press to release and reports it as a run
/// of phases: down, moved, stationary, up. Every handler reads the shared input by itself, so
/// several handlers in a scene each see the same press and each report it on their own.
///
/// Each report runs, in this order (P = the phase change, if any):
///
///    down:        P, OnTouchDownCallback, OnTouchDown, OnTouchCallback, OnTouch
///    moved:       P, OnTouchMovedCallback, OnTouchMoved, OnTouchCallback, OnTouch
///    stationary:  P, OnTouchStationaryCallback, OnTouchStationary, OnTouchCallback, OnTouch
///    up:          P, OnTouchUpCallback, OnTouchUp (no OnTouch)
/// where a phase change is OnPhaseChangedCallback(phase) then OnPhaseChanged(phase), run only when
/// the phase differs from the last one reported. So while a finger is down, OnTouch runs once per
/// frame; a down and an up in the same frame are both reported in that frame.
///
/// A press is refused when it starts outside the input boundaries, or over a UI element while
/// _ignoreTouchDownOnUI is on; a refused press reports nothing up to its release. A touch that is
/// dragged out of the boundaries ends there, with an up report at the last position seen inside.
/// A new press drops a touch still in progress without an up report, and so does DisableAll.
///
/// Positions are screen pixels, origin at the bottom left, x to the right, y up.
///
/// Derived components override the protected hooks. An override of Awake, Update or LateUpdate
/// calls TouchHandler's version first: Awake sets up the platform, Update and LateUpdate read input.
class TouchHandler : public Engine::Behaviour {
public:
    /// When input is read each frame.
    enum class InputDetectionMode : std::int32_t {
        Update = 0,       // in the handler's Update
        AfterUpdates = 1, // in its LateUpdate, after every component's Update
    };

    /// The rectangle of the screen that accepts presses, as fractions of the screen cut off at
    /// each side. All zero: the whole screen. Points exactly on an edge are inside.
    class BoundariesSettings {
    public:
        /// The field table (type "TouchHandler.BoundariesSettings"): the settings `TopMargin`,
        /// `BottomMargin`, `RightMargin`, `LeftMargin`, `DrawBoundariesGizmosOnMainCamera`.
        static void Reflect(Engine::Fields<BoundariesSettings>& fields);

        /// Keeps the rectangle from turning inside out: the top margin gives way to the bottom
        /// one, then the right margin to the left one. Run on the values a scene file gives when
        /// the handler wakes, as an editor would run it when the values are edited.
        void OnValidate();

        float TopMargin = 0.0f;    // of the screen height
        float BottomMargin = 0.0f; // of the screen height
        float RightMargin = 0.0f;  // of the screen width
        float LeftMargin = 0.0f;   // of the screen width
        bool DrawBoundariesGizmosOnMainCamera = false;
    };

    /// The field table (type "TouchHandler"): the settings `_inputDetectionMode`,
    /// `_ignoreTouchDownOnUI`, `_inputBoundaries`.
    static void Reflect(Engine::Fields<TouchHandler>& fields);

    /// While true, no handler reports anything, and a touch in progress ends without an up report.
    /// Any code may set or clear it at any time; it holds for the life of the program.
    static inline bool DisableAll = false;

    ///@{
    /// The touch, as last reported.
    Engine::Vector2 FirstPixelPosition() const { return _tracker.FirstPixelPosition(); }
    Engine::Vector2 CurrentPixelPosition() const { return _tracker.CurrentPixelPosition(); }
    ///@}
    /// The position of the previous report while a report runs; equal to CurrentPixelPosition()
    /// once it has finished.
    Engine::Vector2 PreviousPixelPos() const { return _tracker.PreviousPixelPos(); }
    /// CurrentPixelPosition() - PreviousPixelPos() at the last moved report; zero after a down or a
    /// stationary report, kept by the up report.
    Engine::Vector2 DeltaPixelPosition() const { return _tracker.DeltaPixelPosition(); }
    /// A touch accepted by this handler is in progress.
    bool IsTouching() const { return _tracker.IsTouching(); }

    /// Debug-shape drawing of the input rectangle on the main camera. The engine has no
    /// debug-shape drawer yet, so this draws nothing.
    void DrawBoundaries() const {}

    Engine::Event<> OnTouchDown;
    Engine::Event<> OnTouchMoved;
    Engine::Event<> OnTouchStationary;
    Engine::Event<> OnTouchUp;
    Engine::Event<> OnTouch;
    Engine::Event<Engine::TouchPhase> OnPhaseChanged;

protected:
    /// Turns on touches driving the pointer and turns multi-touch off, so that the pointer is the
    /// one finger (or the mouse) everywhere; warns once when the scene has no EventSystem.
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    /// Each runs just before the event of the same kind; they do nothing here.
    virtual void OnTouchDownCallback() {}
    virtual void OnTouchMovedCallback() {}
    virtual void OnTouchStationaryCallback() {}
    virtual void OnTouchUpCallback() {}
    virtual void OnTouchCallback() {}
    virtual void OnPhaseChangedCallback(Engine::TouchPhase /*phase*/) {}

private:
    class Tracking;

    void DetectInput();
    bool InsideInputBoundaries(Engine::Vector3 screenPos) const;
    bool HoveringUI() const;

    /// Settings
    InputDetectionMode _inputDetectionMode = InputDetectionMode::Update;
    bool _ignoreTouchDownOnUI = false;
    BoundariesSettings _inputBoundaries;

    /// State
    TouchTracker _tracker;
};

inline const Engine::EnumTable<TouchHandler::InputDetectionMode>&
/// The names scene files give the values: "Update", "AfterUpdates".
ReflectEnum(TouchHandler::InputDetectionMode) {
    static const Engine::EnumTable<TouchHandler::InputDetectionMode> table{
        {"Update", TouchHandler::InputDetectionMode::Update},
        {"AfterUpdates", TouchHandler::InputDetectionMode::AfterUpdates}};
    return table;
}

} // namespace Brindle::Controls
