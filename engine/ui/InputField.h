#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/SelectHandlers.h"

#include <string>

namespace Engine {

template <typename T>
struct Fields;
class Graphic;
class Text;

// A one-line text entry. Selected through the EventSystem (a press on its graphics) it takes the
// input focus and reads the keyboard: letters (capitals with Shift), digits, space; Backspace
// removes the last character and Return ends the edit. Its Text shows the text with a blinking
// caret "|" at its end while focused, and the placeholder graphic shows while the text is empty
// and the field unfocused. Losing the selection ends the edit.
class InputField : public Behaviour, public ISelectHandler, public IDeselectHandler {
public:
    static void Reflect(Fields<InputField>& fields);

    const std::string& text() const { return _text; }
    // Cut to the character limit; raises OnValueChanged when the text changes.
    void SetText(std::string text);
    bool isFocused() const { return _focused; }
    int characterLimit() const { return _characterLimit; }

    // Takes the focus for text input (the caret shows; keys go to the field).
    void ActivateInputField();
    // Gives the focus up and raises OnEndEdit.
    void DeactivateInputField();
    // Makes this the event system's selected object (which activates the field).
    void Select();

    void OnSelect(const BaseEventData& eventData) override;
    void OnDeselect(const BaseEventData& eventData) override;

    Event<const std::string&> OnValueChanged;
    Event<const std::string&> OnEndEdit;

protected:
    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    void Show();

    Ref<Text> _textComponent;
    Ref<Graphic> _placeholder;
    std::string _text;
    int _characterLimit = 0;       // 0: no limit
    float _caretBlinkRate = 0.85f; // blinks per second; 0 keeps the caret on
    bool _focused = false;
    float _caretSeconds = 0.0f;
};

} // namespace Engine
