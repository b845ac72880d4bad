/*
 * Polls the keyboard each frame and turns key presses into calls on the wheel's word methods.
 * Letters go first, then Backspace, then Enter, so a letter pressed in the same frame as Enter
 * belongs to the confirmed word.
 */
#include "game/keyboard/WheelKeys.h"

#include "engine/input/Input.h"
#include "engine/reflect/FieldCodec.h"
#include "game/keyboard/RadialKeyboard.h"
#include "lib/controls/TouchHandler.h"

void WheelKeys::Reflect(Engine::Fields<WheelKeys>& fields) {
    fields.Name("WheelKeys");
    fields.Field("_keyboard", &WheelKeys::_keyboard);
}

void WheelKeys::Update() {
    RadialKeyboard* keyboard = _keyboard.Get();
    if (!keyboard || !keyboard->isActiveAndEnabled() || Brindle::Controls::TouchHandler::DisableAll) return;
    if (Engine::Input::GetMouseButton(0) || Engine::Input::touchCount() > 0) return;
    for (int code = static_cast<int>(Engine::KeyCode::A); code <= static_cast<int>(Engine::KeyCode::Z);
         ++code) {
        // The offset from A gives the letter: C is 2 past A, hence 'c'. Letters pressed in one
        // frame are added alphabetically, and one without a free button is ignored.
        if (Engine::Input::GetKeyDown(static_cast<Engine::KeyCode>(code)))
            keyboard->AddLetter(static_cast<char>('a' + (code - static_cast<int>(Engine::KeyCode::A))));
    }
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Backspace)) keyboard->RemoveLastLetter();
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Return) ||
        Engine::Input::GetKeyDown(Engine::KeyCode::KeypadEnter))
        keyboard->ConfirmWord();
}
