/*
 * Turns key presses into edits of a single string while the field has the focus. Selection events
 * switch the focus on and off, Update gathers the frame's keys into a candidate text, and SetText
 * applies the limit and announces a change. Show brings the Text component and the placeholder in
 * line with the stored string, focus and caret phase, so code that changes any of these must call
 * it afterwards.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace Engine {

void InputField::Reflect(Fields<InputField>& fields) {
    fields.Name("InputField");
    fields.Field("_textComponent", &InputField::_textComponent);
    fields.Field("_placeholder", &InputField::_placeholder);
    fields.Field("_text", &InputField::_text);
    fields.Field("_characterLimit", &InputField::_characterLimit);
    fields.Field("_caretBlinkRate", &InputField::_caretBlinkRate);
    fields.Method("ActivateInputField", &InputField::ActivateInputField);
    fields.Method("DeactivateInputField", &InputField::DeactivateInputField);
    fields.Method("Select", &InputField::Select);
}

// Text loaded over the limit is cut here without raising OnValueChanged, since this is setup and
// not an edit.
void InputField::Awake() {
    if (_characterLimit > 0 && _text.size() > static_cast<std::size_t>(_characterLimit))
        _text.resize(static_cast<std::size_t>(_characterLimit));
    Show();
}

void InputField::OnDisable() {
    if (_focused) DeactivateInputField();
}

void InputField::SetText(std::string text) {
    if (_characterLimit > 0 && text.size() > static_cast<std::size_t>(_characterLimit))
        text.resize(static_cast<std::size_t>(_characterLimit));
    // Update calls this every focused frame; returning on equal text keeps OnValueChanged from
    // firing without an edit.
    if (text == _text) return;
    _text = std::move(text);
    Show();
    OnValueChanged.Invoke(_text);
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled()) return;
    _focused = true;
    // Restarting the clock puts the caret in its visible half as soon as the field is activated.
    _caretSeconds = 0.0f;
    Show();
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // The focus is dropped before the event, so a listener that calls this again returns early and
    // OnEndEdit is not raised twice.
    _focused = false;
    Show();
    OnEndEdit.Invoke(_text);
}

// Without an event system no OnSelect would arrive, so the field activates itself directly.
void InputField::Select() {
    if (EventSystem* events = EventSystem::current()) {
        events->SetSelectedGameObject(&gameObject());
    } else {
        ActivateInputField();
    }
}

void InputField::OnSelect(const BaseEventData&) {
    ActivateInputField();
}

void InputField::OnDeselect(const BaseEventData&) {
    DeactivateInputField();
}

void InputField::Update() {
    if (!_focused) return;
    _caretSeconds += Time::unscaledDeltaTime();
    std::string typed = _text;
    if (Input::anyKeyDown()) {
        const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
        for (int code = static_cast<int>(KeyCode::A); code <= static_cast<int>(KeyCode::Z); ++code) {
            // Letter codes are used as lowercase ASCII characters: with Shift, 97 ('a') less 32
            // gives 65 ('A').
            if (Input::GetKeyDown(static_cast<KeyCode>(code)))
                typed.push_back(static_cast<char>(shift ? code - 32 : code));
        }
        for (int code = static_cast<int>(KeyCode::Alpha0); code <= static_cast<int>(KeyCode::Alpha9);
             ++code) {
            if (Input::GetKeyDown(static_cast<KeyCode>(code))) typed.push_back(static_cast<char>(code));
        }
        if (Input::GetKeyDown(KeyCode::Space)) typed.push_back(' ');
        // Runs after the additions, so a letter and Backspace pressed in the same frame cancel
        // out.
        if (Input::GetKeyDown(KeyCode::Backspace) && !typed.empty()) typed.pop_back();
    }
    SetText(std::move(typed));
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) {
        DeactivateInputField();
        return;
    }
    // SetText returns early on unchanged text, so the blinking caret needs its own refresh.
    Show();
}

void InputField::Show() {
    // The caret is on for the first half of each cycle. At 0.85 blinks per second, 0.5 s gives
    // phase 0.425 and shows it; 0.7 s gives 0.595 and hides it.
    const bool caret =
        _focused && (_caretBlinkRate <= 0.0f || std::fmod(_caretSeconds * _caretBlinkRate, 1.0f) < 0.5f);
    if (Text* text = _textComponent.Get()) {
        std::string shown = _text;
        if (caret) shown.push_back('|');
        if (shown != text->text()) text->SetText(std::move(shown));
    }
    if (Graphic* placeholder = _placeholder.Get()) placeholder->SetEnabled(_text.empty() && !_focused);
}

} // namespace Engine
