/*
 * Runs the window as a small timer holding one pending action. Open and Close arm it through
 * StartUpdate and then raise their starting events; Update adds up frame time and, once the delay
 * is reached, calls the stored member function. That action switches the canvas and raises the
 * finishing events.
 */
#include "lib/ui/WindowUI.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace Brindle::UI {

void WindowUI::Reflect(Engine::Fields<WindowUI>& fields) {
    fields.Name("WindowUI");
    fields.Field("_closeWindowOnStart", &WindowUI::_closeWindowOnStart);
    fields.Field("_defaultOpenDelay", &WindowUI::_defaultOpenDelay);
    fields.Field("_defaultCloseDelay", &WindowUI::_defaultCloseDelay);
    fields.Field("_onOpening", &WindowUI::_onOpening);
    fields.Field("_onOpened", &WindowUI::_onOpened);
    fields.Field("_onClosing", &WindowUI::_onClosing);
    fields.Field("_onClosed", &WindowUI::_onClosed);
    // The casts pick one overload of Open or Close, whose bare address would be ambiguous; the
    // float versions need names of their own.
    fields.Method("Open", static_cast<void (WindowUI::*)()>(&WindowUI::Open));
    fields.Method("OpenAfter", static_cast<void (WindowUI::*)(float)>(&WindowUI::Open));
    fields.Method("Close", static_cast<void (WindowUI::*)()>(&WindowUI::Close));
    fields.Method("CloseAfter", static_cast<void (WindowUI::*)(float)>(&WindowUI::Close));
}

void WindowUI::Open() {
    Open(_defaultOpenDelay);
}

void WindowUI::Open(float delay) {
    // Armed before the starting events, so a handler that asks for another change replaces this one.
    StartUpdate(delay, &WindowUI::OnOpenAction);
    _onOpening.Invoke();
    OnOpening.Invoke();
}

void WindowUI::Close() {
    Close(_defaultCloseDelay);
}

void WindowUI::Close(float delay) {
    StartUpdate(delay, &WindowUI::OnCloseAction);
    _onClosing.Invoke();
    OnClosing.Invoke();
}

void WindowUI::SetDefaultOpenDelay(float value) {
    _defaultOpenDelay = std::max(0.0f, value); // also turns NaN into 0
}

void WindowUI::SetDefaultCloseDelay(float value) {
    // 0.0f must stay the first argument: std::max returns it unless it is less than the second,
    // and a comparison with NaN is false.
    _defaultCloseDelay = std::max(0.0f, value);
}

void WindowUI::Awake() {
    _canvas = GetComponent<Engine::Canvas>();
    if (!_canvas) Engine::Debug::LogError("WindowUI \"" + name() + "\" needs a Canvas on its own object");
    SetDefaultOpenDelay(_defaultOpenDelay);
    SetDefaultCloseDelay(_defaultCloseDelay);
}

void WindowUI::Start() {
    // Sets the canvas directly, so the initial state raises no events and a change armed before
    // Start stays pending.
    SwitchCanvas(!_closeWindowOnStart);
}

void WindowUI::Update() {
    if (!_updating) return;
    _secondsPassed += Engine::Time::deltaTime();
    // With a delay of 0.05 and frames of 0.02 seconds, the sums 0.02 and 0.04 wait and 0.06
    // completes on the third frame.
    if (_duration <= _secondsPassed) {
        // Cleared first: the action's handlers may arm the next change.
        _updating = false;
        (this->*_currentAction)();
    }
}

void WindowUI::StartUpdate(float duration, Action action) {
    _currentAction = action;
    _duration = duration;
    // Time gathered by a replaced change is dropped: Close(1) asked 0.9 seconds into Open(1) still
    // waits its full second.
    _secondsPassed = 0.0f;
    _updating = true;
}

void WindowUI::OnOpenAction() {
    // The canvas switches before the events, so handlers already find it in its new state.
    SwitchCanvas(true);
    _onOpened.Invoke();
    OnOpened.Invoke();
}

void WindowUI::OnCloseAction() {
    SwitchCanvas(false);
    _onClosed.Invoke();
    OnClosed.Invoke();
}

void WindowUI::SwitchCanvas(bool on) {
    if (Engine::Canvas* canvas = _canvas.Get()) canvas->SetEnabled(on);
}

} // namespace Brindle::UI
