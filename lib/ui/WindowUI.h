#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/CallbackList.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Canvas;
template <typename T>
struct Fields;
} // namespace Engine

namespace Brindle::UI {

/// Turns the Canvas on its own object into a window that opens and closes after a delay. The
/// window has no animation of its own: the canvas switches at the end of the delay, and whatever
/// should move meanwhile is driven by handlers of the window's events.
///
///    Open(delay):  _onOpening, OnOpening at once; after `delay` seconds the canvas goes on, then
///                  _onOpened, OnOpened.  Close(delay) is the same with the closing names.
///
/// Each scene callback list runs just before the code event of the same name. A delay is counted
/// from the frames' scaled seconds, this frame's included, so a delay of 0 completes at the next
/// frame, never inside Open or Close. One change is pending at a time: asking again before it
/// completes replaces it, and the replaced change never completes (its starting events have run).
/// The change asked for last wins, also when it is asked for from a handler of the starting events.
///
/// Scene callback lists may call "Open" and "Close" (default delays), "OpenAfter" and "CloseAfter"
/// (with a float argument, in seconds).
class WindowUI : public Engine::Behaviour {
public:
    /// The field table (type "WindowUI"): the settings `_closeWindowOnStart`, `_defaultOpenDelay`,
    /// `_defaultCloseDelay`, `_onOpening`, `_onOpened`, `_onClosing`, `_onClosed`; callback lists may
    /// call "Open", "OpenAfter", "Close", "CloseAfter".
    static void Reflect(Engine::Fields<WindowUI>& fields);

    ///@{
    /// Open with DefaultOpenDelay(), or after `delay` seconds.
    void Open();
    void Open(float delay);
    ///@}
    ///@{
    /// Close with DefaultCloseDelay(), or after `delay` seconds.
    void Close();
    void Close(float delay);
    ///@}

    ///@{
    /// Writing stores max(0, value); scene values are held to the same rule when the window wakes.
    float DefaultOpenDelay() const { return _defaultOpenDelay; }
    void SetDefaultOpenDelay(float value);
    float DefaultCloseDelay() const { return _defaultCloseDelay; }
    void SetDefaultCloseDelay(float value);
    ///@}

    Engine::Event<> OnOpening;
    Engine::Event<> OnOpened;
    Engine::Event<> OnClosing;
    Engine::Event<> OnClosed;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    using Action = void (WindowUI::*)();

    void StartUpdate(float duration, Action action);
    void OnOpenAction();
    void OnCloseAction();
    void SwitchCanvas(bool on);

    /// Settings
    bool _closeWindowOnStart = true;
    float _defaultOpenDelay = 0.0f;
    float _defaultCloseDelay = 0.0f;
    Engine::CallbackList _onOpening;
    Engine::CallbackList _onOpened;
    Engine::CallbackList _onClosing;
    Engine::CallbackList _onClosed;

    /// State: a missing canvas was reported when the window woke; the events still run.
    Engine::Ref<Engine::Canvas> _canvas;
    bool _updating = false;
    float _secondsPassed = 0.0f;
    float _duration = 0.0f;
    Action _currentAction = nullptr;
};

} // namespace Brindle::UI
