/*
 * Builds the list of key codes in Awake, then on each Update with a key going down walks that
 * list, raising the class-wide event and logging once per letter.
 */
#include "game/keyboard/KeyboardTest.h"

#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/reflect/FieldCodec.h"

#include <string>

void KeyboardTest::Reflect(Engine::Fields<KeyboardTest>& fields) {
    fields.Name("KeyboardTest");
}

void KeyboardTest::Awake() {
    // Every key number the input knows, in order; the gaps between named keys never go down.
    _allKeys.clear();
    _allKeys.reserve(Engine::kKeyCodeCount);
    for (int code = 0; code < Engine::kKeyCodeCount; ++code)
        _allKeys.push_back(static_cast<Engine::KeyCode>(code));
}

void KeyboardTest::Update() {
    if (!Engine::Input::anyKeyDown()) return;
    for (Engine::KeyCode key : _allKeys) {
        const int code = static_cast<int>(key);
        // Codes 97 to 122 are lower-case a to z; taking 32 off gives the upper-case letter, so 97
        // (a) becomes 65 (A).
        if (code < 97 || code > 122 || !Engine::Input::GetKeyDown(key)) continue;
        const char letter = static_cast<char>(code - 32);
        PressedLetter.Invoke(letter);
        Engine::Debug::Log(std::string(1, letter));
    }
}
