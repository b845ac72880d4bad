/*
 * Builds the objects of a four-letter wheel scene as JSON text and drives a simulated finger
 * across it. WheelObjects returns only the comma-separated entries, so the caller supplies the
 * enclosing scene object. Once such a scene is loaded, Spell turns a word into buttons and Trace
 * presses, slides and lifts over them, stepping the harness so the game sees each move. Positions
 * are read from the live transforms, so the scene has to be loaded before a path is traced.
 */
#pragma once

// A wheel on a 1080 x 1920 canvas (scale 1): letters at the top, right, bottom and left of the
// wheel centre (540, 960), 175 pixels out, with a 75-pixel radius.
#include "game/GameTypes.h"
#include "game/keyboard/LetterButton.h"
#include "game/keyboard/RadialKeyboard.h"

#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"

#include <string>
#include <vector>

namespace keyboard_test {

// The extra text lands inside the keyboard's component array, straight after RadialKeyboard, so a
// non-empty value must begin with a comma.
inline std::string WheelObjects(const std::string& keyboardExtra = "") {
    std::string s = R"(
  {"id": "canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "CanvasScaler"}]},
  {"id": "events", "components": [{"type": "EventSystem"}]},
  {"id": "keyboard", "parent": "canvas", "components": [
     {"type": "RectTransform", "sizeDelta": [500, 500]},
     {"type": "RadialKeyboard", "_background": {"ref": "wheel", "component": "RectTransform"},
      "_main4LetterButtons": [{"ref": "b0", "component": "LetterButton"}, {"ref": "b1", "component": "LetterButton"},
                              {"ref": "b2", "component": "LetterButton"}, {"ref": "b3", "component": "LetterButton"}]})";
    s += keyboardExtra;
    s += R"(]},
  {"id": "wheel", "parent": "keyboard", "components": [{"type": "RectTransform"}, {"type": "Image"}]})";
    // Index order is top, right, bottom, left, matching b0 to b3 in _main4LetterButtons.
    const char* at[4] = {"[0, 175]", "[175, 0]", "[0, -175]", "[-175, 0]"};
    for (int i = 0; i < 4; ++i) {
        const std::string id = "b" + std::to_string(i);
        s += R"(,
  {"id": ")" +
             id + R"(", "parent": "keyboard", "components": [
     {"type": "RectTransform", "anchoredPosition": )" +
             at[i] + R"(, "sizeDelta": [150, 150]},
     {"type": "LetterButton", "_backgroundNormalColor": [1, 1, 1], "_backgroundSelectedColor": [0, 0, 1],
      "_backgroundHintColor": [1, 1, 0], "_textNormalColor": [0, 0, 0], "_textSelectedColor": [1, 1, 1],
      "_background": {"ref": ")" +
             id + R"(disc", "component": "Image"}, "_letter": {"ref": ")" + id +
             R"(text", "component": "Text"}}]},
  {"id": ")" +
             id + R"(disc", "parent": ")" + id +
             R"(", "components": [{"type": "RectTransform"}, {"type": "Image", "_raycastTarget": false}]},
  {"id": ")" +
             id + R"(text", "parent": ")" + id +
             R"(", "components": [{"type": "RectTransform"}, {"type": "Text", "_raycastTarget": false}]})";
    }
    return s;
}

inline Engine::Vector2 Centre(LetterButton* button) {
    const Engine::Vector3 p = button->RectTransform()->position();
    return Engine::Vector2(p.x, p.y);
}

// Slides the finger to `to` in a few frames and rests there for two more.
inline void SlideTo(Engine::Harness& h, Engine::Vector2 from, Engine::Vector2 to) {
    // Starting at 1 skips the point where the finger already is: the fractions run 0.2, 0.4, 0.6,
    // 0.8, 1.0, so the last move lands exactly on the target.
    for (int k = 1; k <= 5; ++k) {
        h.PointerMove(Engine::Vector2::Lerp(from, to, static_cast<float>(k) / 5.0f));
        h.Step();
    }
    h.Step(2);
}

// Presses on the first button, slides over the others in order and lifts on the last.
inline void Trace(Engine::Harness& h, const std::vector<LetterButton*>& path) {
    // The path must hold at least one button. With exactly one, the loop below is skipped and the
    // finger lifts where it pressed.
    h.PointerDown(Centre(path[0]));
    h.Step(3);
    for (std::size_t i = 1; i < path.size(); ++i)
        SlideTo(h, Centre(path[i - 1]), Centre(path[i]));
    h.PointerUp(Centre(path.back()));
    h.Step();
}

// The buttons that spell `word` (each used once), in order.
inline std::vector<LetterButton*> Spell(const RadialKeyboard& keyboard, const std::string& word) {
    std::vector<LetterButton*> path;
    // One flag per button lets a repeated letter move on to the next button showing it. A letter
    // with no unused button is skipped silently, so the path can be shorter than the word.
    std::vector<bool> used(keyboard.ActiveLetterButtons().size(), false);
    for (char c : word) {
        for (std::size_t i = 0; i < used.size(); ++i) {
            if (!used[i] && keyboard.ActiveLetterButtons()[i]->Letter() == c) {
                used[i] = true;
                path.push_back(keyboard.ActiveLetterButtons()[i]);
                break;
            }
        }
    }
    return path;
}

} // namespace keyboard_test
