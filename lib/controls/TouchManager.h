#pragma once

#include "engine/core/Event.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/input/TouchPhase.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "lib/controls/ITouchEventPublisher.h"
#include "lib/controls/TouchTracker.h"

namespace Engine {
class Camera;
template <typename T>
struct Fields;
} // namespace Engine

namespace Brindle::Controls {

/// The one touch source of a scene: it reads the pointer every frame, follows one touch and
/// publishes it for any number of listeners (ATouchListener). It follows TouchHandler's rules,
/// except that:
/// - there is no DisableAll switch, no detection mode (input is read in Update) and no hooks;
///   each report raises the phase change (when the phase differs), then its own event, then
///   OnTouch; the up report raises OnTouchUp only;
/// - the input rectangle is measured in the camera's viewport, so it follows the camera's
///   viewport rectangle; and presses over UI are refused by default.
///
/// The camera is _mainCamera, or else the scene's main camera when the manager wakes (or, if no
/// main camera has woken by then, before the first frame). Without any camera the manager logs
/// one error and accepts no touches until a camera is set.
class TouchManager : public Engine::Behaviour, public ITouchEventPublisher {
public:
    /// The field table (type "TouchManager"): the settings `_mainCamera`, `_topMargin`,
    /// `_bottomMargin`, `_rightMargin`, `_leftMargin`, `_ignoreTouchDownOnUI`, `_drawGizmos`.
    static void Reflect(Engine::Fields<TouchManager>& fields);

    Engine::Event<>& OnTouchDown() override { return _onTouchDown; }
    Engine::Event<>& OnTouchMoved() override { return _onTouchMoved; }
    Engine::Event<>& OnTouchStationary() override { return _onTouchStationary; }
    Engine::Event<>& OnTouchUp() override { return _onTouchUp; }
    Engine::Event<>& OnTouch() override { return _onTouch; }
    Engine::Event<Engine::TouchPhase>& OnPhaseChanged() override { return _onPhaseChanged; }

    ///@{
    /// Screen pixels, origin bottom left; the same meanings as TouchHandler's.
    Engine::Vector2 FirstPixelPosition() const { return _tracker.FirstPixelPosition(); }
    Engine::Vector2 CurrentPixelPosition() const { return _tracker.CurrentPixelPosition(); }
    Engine::Vector2 PreviousPixelPos() const { return _tracker.PreviousPixelPos(); }
    Engine::Vector2 DeltaPixelPosition() const { return _tracker.DeltaPixelPosition(); }
    bool IsTouching() const { return _tracker.IsTouching(); }
    ///@}

    /// The camera of the boundary test, for listeners' conversions; null when there is none.
    Engine::Camera* Camera() const;
    /// Sets the camera of the boundary test; null leaves the manager without one (it then accepts
    /// no touches).
    void SetCamera(Engine::Camera* camera);

    /// Debug-shape drawing of the input rectangle. The engine has no debug-shape drawer yet, so
    /// this draws nothing.
    void DrawBoundaries() const {}

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    class Tracking;

    void DetectInput();
    bool InsideInputBoundaries(Engine::Vector3 screenPos) const;
    bool IsOverUI(Engine::Vector3 screenPos) const;
    void OnValidate();
    bool HasCamera();

    /// Settings
    Engine::Ref<Engine::Camera> _mainCamera;
    float _topMargin = 0.0f;    // of the viewport height
    float _bottomMargin = 0.0f; // of the viewport height
    float _rightMargin = 0.0f;  // of the viewport width
    float _leftMargin = 0.0f;   // of the viewport width
    bool _ignoreTouchDownOnUI = true;
    bool _drawGizmos = false;

    /// State
    Engine::Event<> _onTouchDown;
    Engine::Event<> _onTouchMoved;
    Engine::Event<> _onTouchStationary;
    Engine::Event<> _onTouchUp;
    Engine::Event<> _onTouch;
    Engine::Event<Engine::TouchPhase> _onPhaseChanged;
    TouchTracker _tracker;
    bool _reportedNoCamera = false;
};

} // namespace Brindle::Controls
