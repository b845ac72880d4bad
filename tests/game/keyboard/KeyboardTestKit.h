/*
 * Turns a few options into a complete playable keyboard scene and offers word-level gestures on
 * it. Scene registers the word lists as virtual files and returns JSON that wires the wheel,
 * checker, staircase and typed-word display together. Rig loads that text, looks up the parts and
 * steps one frame, after which a test can type. A gesture maps a word to buttons through Path,
 * then moves the pointer between their centres, with _finger carrying the position from one call
 * to the next. Look and CountLooks read the outcome back from the disc colours.
 */
#pragma once

// Shared pieces of the keyboard tests: a small scene with the letter wheel and everything that
// listens to it, and a rig that finds its parts and drives a finger over the letters through the
// engine's input.

#include "game/GameTypes.h"
#include "game/keyboard/LetterButton.h"
#include "game/keyboard/PreviewStaircase.h"
#include "game/keyboard/RadialKeyboard.h"
#include "game/keyboard/RadialKeyboardAppearance.h"
#include "game/keyboard/RadialKeyboardEntry.h"
#include "game/stairs/Staircase.h"
#include "game/words/WordChecker.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILineRenderer.h"

#include <string>
#include <string_view>
#include <vector>

namespace KeyboardTestKit {

// The letter looks, as the kit's buttons colour their discs.
inline const Engine::Color NORMAL_DISC(0.1f, 0.1f, 0.1f, 1.0f);
// The three disc colours must stay different from each other, because Look tells the states apart
// by comparing them exactly.
inline const Engine::Color SELECTED_DISC(0.2f, 0.2f, 0.9f, 1.0f);
inline const Engine::Color HINT_DISC(0.9f, 0.6f, 0.0f, 1.0f);
// The typed-word display's colours.
inline const Engine::Color DEFAULT_ENTRY(0.2f, 0.2f, 0.3f, 1.0f);
inline const Engine::Color ENTRY_TEXT(1.0f, 1.0f, 1.0f, 1.0f);

// Everything a test can vary in the kit scene. The values are written into the scene text, so
// changing an options object after the scene is built has no effect.
struct SceneOptions {
    // Target words (the checker draws one) and the words it accepts.
    std::string targets = "stop";
    // Each of these can be traced on a wheel showing s, t, o and p without using a button twice.
    std::string words = "stop pots tops spot post top pot opt sop";
    int finishStairs = 400;
    bool hideKeyboard = true;
    float wordCheckedDisplaySeconds = 0.5f;
};

// std::to_string writes six decimals, so 0.1f becomes 0.100000 and reads back as the same float.
// Look depends on that exact round trip; a colour needing more than six decimals would come back
// slightly changed.
inline std::string ColorJson(const Engine::Color& c) {
    return "[" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + "]";
}

// Builds one button with its disc and text children. The ids derive from the index, as in letter2,
// letter2Disc and letter2Text, while the position is already JSON text such as [0, 175]. The
// disc's name must remain Disc, since Look searches for the child by that name.
inline std::string LetterObjects(int i, const std::string& position) {
    const std::string id = "letter" + std::to_string(i);
    return R"({"id": ")" + id + R"(", "name": "Letter )" + std::to_string(i) +
           R"(", "parent": "keyboard", "components": [
        {"type": "RectTransform", "anchoredPosition": )" +
           position + R"(, "sizeDelta": [150, 150]},
        {"type": "LetterButton", "_backgroundNormalColor": )" +
           ColorJson(NORMAL_DISC) + R"(, "_backgroundSelectedColor": )" + ColorJson(SELECTED_DISC) +
           R"(, "_backgroundHintColor": )" + ColorJson(HINT_DISC) +
           R"(, "_textNormalColor": [0, 0, 0, 1], "_textSelectedColor": [1, 1, 1, 1],
         "_background": {"ref": ")" +
           id + R"(Disc", "component": "Image"}, "_letter": {"ref": ")" + id +
           R"(Text", "component": "Text"}}]},
      {"id": ")" +
           id + R"(Disc", "name": "Disc", "parent": ")" + id + R"(", "components": [
        {"type": "RectTransform", "sizeDelta": [150, 150]}, {"type": "Image", "_raycastTarget": false}]},
      {"id": ")" +
           id + R"(Text", "name": "Letter", "parent": ")" + id + R"(", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "_raycastTarget": false}]})";
}

// The wheel sits 500 canvas units above the bottom centre, its letters 175 units up, right, down
// and left of its centre: at 1080 x 1920 pixels the centres are (540, 675), (715, 500), (540, 325)
// and (365, 500).
inline std::string Scene(const SceneOptions& o) {
    // The hash of the list is part of the file name, so scenes with different lists in one test
    // process get separate files instead of replacing each other's words. Equal lists give the
    // same path and the same content.
    const std::string checkPath =
        "words/kit_check_" + std::to_string(std::hash<std::string>{}(o.words)) + ".txt";
    const std::string targetPath =
        "words/kit_targets_" + std::to_string(std::hash<std::string>{}(o.targets)) + ".txt";
    // Both files are registered while the text is being built, so they exist by the time the scene
    // loads and its Dictionary components refer to them.
    Engine::AssetDatabase::AddVirtualFile(checkPath, o.words);
    Engine::AssetDatabase::AddVirtualFile(targetPath, o.targets);
    // The checker and the appearance sit on the same object as RadialKeyboard, which Find relies
    // on. Ids used in a ref have to match the ids declared here, including those LetterObjects
    // generates. The trace line starts with its renderer disabled.
    return R"({"objects": [
      {"id": "canvas", "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
        {"type": "CanvasScaler", "_referenceResolution": [1080, 1920], "_screenMatchMode": "Expand"}]},
      {"id": "eventSystem", "name": "EventSystem", "components": [{"type": "EventSystem"}]},
      {"id": "checkWords", "name": "Checking Words", "components": [{"type": "Dictionary", "_words": {"asset": ")" +
           checkPath + R"("}, "_maxWordsLength": 8}]},
      {"id": "targetWords", "name": "Target Words", "components": [{"type": "Dictionary", "_words": {"asset": ")" +
           targetPath + R"("}, "_maxWordsLength": 8}]},
      {"id": "playerStairs", "name": "Player Staircase", "position": [-1, 0, 0], "components": [
        {"type": "Staircase", "_stairPrefab": {"asset": "prefabs/floating_stair.json", "component": "FloatingStair"},
         "_stairsOffset": [0, 0.25, 0.5], "_stairSpawnDeltaSeconds": 0.2},
        {"type": "PreviewStaircase", "_previewStairPrefab": {"asset": "prefabs/preview_stair.json", "component": "PreviewStair"},
         "_keyboard": {"ref": "keyboard", "component": "RadialKeyboard"}, "_wordChecker": {"ref": "keyboard", "component": "WordChecker"}}]},
      {"id": "finishLine", "name": "Finish Line", "components": [{"type": "FinishLine",
        "_referenceStair": {"ref": "playerStairs", "component": "Staircase"}, "_maxStairsCount": )" +
           std::to_string(o.finishStairs) + R"(}]},
      {"id": "keyboardRoot", "name": "Keyboard Root", "parent": "canvas", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 500], "sizeDelta": [600, 600]}]},
      {"id": "keyboard", "name": "Keyboard", "parent": "keyboardRoot", "components": [
        {"type": "RectTransform", "sizeDelta": [500, 500]},
        {"type": "RadialKeyboard", "_background": {"ref": "wheel", "component": "RectTransform"},
         "_main4LetterButtons": [{"ref": "letter0", "component": "LetterButton"}, {"ref": "letter1", "component": "LetterButton"},
                                 {"ref": "letter2", "component": "LetterButton"}, {"ref": "letter3", "component": "LetterButton"}]},
        {"type": "WordChecker", "_dictionary": {"ref": "checkWords", "component": "Dictionary"},
         "_wordsPool": {"ref": "targetWords", "component": "Dictionary"}, "_staircase": {"ref": "playerStairs", "component": "Staircase"}},
        {"type": "RadialKeyboardAppearance", "_lineRenderer": {"ref": "traceLine", "component": "UILineRenderer"},
         "_staircase": {"ref": "playerStairs", "component": "Staircase"}, "_hideKeyboardOnStaircaseCompleted": )" +
           (o.hideKeyboard ? "true" : "false") + R"(,
         "_rectTransformer": {"ref": "fingerPoint", "component": "RectTransform"}}]},
      {"id": "wheel", "name": "Wheel", "parent": "keyboard", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      {"id": "traceLine", "name": "Trace Line", "parent": "keyboard", "components": [
        {"type": "RectTransform", "sizeDelta": [500, 500]}, {"type": "UILineRenderer", "enabled": false, "_raycastTarget": false}]},
      {"id": "fingerPoint", "name": "Finger Point", "parent": "keyboard", "components": [{"type": "RectTransform", "sizeDelta": [0, 0]}]},
      )" + LetterObjects(0, "[0, 175]") +
           ",\n" + LetterObjects(1, "[175, 0]") + ",\n" + LetterObjects(2, "[0, -175]") + ",\n" +
           LetterObjects(3, "[-175, 0]") + R"(,
      {"id": "wordEntry", "name": "Word Entry", "parent": "canvas", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 900], "sizeDelta": [560, 140]},
        {"type": "RadialKeyboardEntry", "_defaultColor": )" +
           ColorJson(DEFAULT_ENTRY) + R"(, "_wordCheckedDisplaySeconds": )" +
           std::to_string(o.wordCheckedDisplaySeconds) + R"(,
         "_keyboard": {"ref": "keyboard", "component": "RadialKeyboard"}, "_cheker": {"ref": "keyboard", "component": "WordChecker"},
         "_entryText": {"ref": "wordEntryText", "component": "Text"}, "_textBackground": {"ref": "wordEntryPanel", "component": "Image"},
         "_animationTarget": {"ref": "wordEntryPanel", "component": "RectTransform"}}]},
      {"id": "wordEntryPanel", "name": "Panel", "parent": "wordEntry", "position": [0, 0, 0], "components": [
        {"type": "RectTransform", "anchoredPosition": [10, 20], "sizeDelta": [560, 140]}, {"type": "Image", "_raycastTarget": false}]},
      {"id": "wordEntryText", "name": "Word", "parent": "wordEntryPanel", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "_color": )" +
           ColorJson(ENTRY_TEXT) + R"(, "_raycastTarget": false}]}
    ]})";
}

// The look a button shows, told from its disc colour.
inline LetterButtonState Look(const LetterButton* button) {
    // The button needs a child named Disc that carries an Image; the result of the search is used
    // without a null check. Deselected is the fallback, so a colour that matches neither of the
    // other two, such as one part-way through a change, also counts as Deselected.
    const Engine::Color c =
        button->transform().Find("Disc")->gameObject().GetComponent<Engine::Image>()->color();
    if (c == SELECTED_DISC) return LetterButtonState::Selected;
    if (c == HINT_DISC) return LetterButtonState::Hinted;
    return LetterButtonState::Deselected;
}

// A loaded kit scene (or the race scene) and a finger on it.
class Rig {
public:
    // The order matters: the game types are registered before the load so that the component names
    // in the text can be resolved, and Find runs once the objects exist. The harness options are
    // passed on to h, which is built before the body runs.
    explicit Rig(const SceneOptions& options = {}, Engine::Harness::Options harness = {}) : h(harness) {
        RegisterGameTypes();
        h.LoadSceneText(Scene(options), "<keyboard kit>");
        Find();
        h.Step(); // the checker lays out the first letters before the first frame
    }
    // A scene given as text, e.g. the race scene or a variant of it.
    Rig(const std::string& sceneText, Engine::Harness::Options harness) : h(harness) {
        // The text must contain a RadialKeyboard with a WordChecker on the same object, because
        // Find goes through both of them.
        RegisterGameTypes();
        h.LoadSceneText(sceneText, "<scene variant>");
        Find();
        h.Step();
    }

    // The harness holds the running scene and the pointers below only refer into it. They are
    // filled in by the constructors alone, so loading another scene through h does not refresh
    // them.
    Engine::Harness h;
    RadialKeyboard* keyboard = nullptr;
    WordChecker* checker = nullptr;
    RadialKeyboardAppearance* appearance = nullptr;
    RadialKeyboardEntry* entry = nullptr;
    PreviewStaircase* preview = nullptr;
    Staircase* stairs = nullptr;
    Engine::UILineRenderer* line = nullptr;

    // Reads the keyboard's current list on every call, so a path reflects the letters laid out at
    // that moment.
    const std::vector<LetterButton*>& Buttons() const { return keyboard->ActiveLetterButtons(); }

    // The buttons that spell `word`, each letter on the earliest button showing it not used yet.
    std::vector<LetterButton*> Path(std::string_view word) const {
        // On a wheel showing s, t, o and p, the word pop gives only the buttons for p and o: the
        // second p finds its button used and is dropped without an error. Matching is
        // case-sensitive.
        std::vector<LetterButton*> path;
        std::vector<bool> used(Buttons().size(), false);
        for (char c : word) {
            for (std::size_t i = 0; i < Buttons().size(); ++i) {
                if (!used[i] && Buttons()[i]->Letter() == c) {
                    used[i] = true;
                    path.push_back(Buttons()[i]);
                    break;
                }
            }
        }
        return path;
    }
    // Throws std::out_of_range when no active button shows the letter, which is easier to trace
    // than a null pointer.
    LetterButton* Button(char letter) const { return Path(std::string(1, letter)).at(0); }

    static Engine::Vector2 Centre(const LetterButton* button) {
        const Engine::Vector3 p = button->transform().position();
        return Engine::Vector2(p.x, p.y);
    }

    // Press, hold for a frame so every handler has seen it.
    void Press(Engine::Vector2 at) {
        // The position is remembered before stepping, so that a following SlideTo starts here and
        // a Release without any slide lifts here.
        _finger = at;
        h.PointerDown(at);
        h.Step(2);
    }
    void Press(const LetterButton* button) { Press(Centre(button)); }
    // Slides the finger there in a few frames, then rests for one (a selection may lag a frame).
    void SlideTo(Engine::Vector2 to) {
        // Going from the top letter (540, 675) to the right one (715, 500), the finger passes
        // (583.75, 631.25), (627.5, 587.5) and (671.25, 543.75) before arriving. The moves are
        // small so that the finger travels across the wheel rather than jumping from one letter to
        // the next.
        const Engine::Vector2 from = _finger;
        for (int k = 1; k <= 4; ++k) {
            h.PointerMove(Engine::Vector2::Lerp(from, to, static_cast<float>(k) / 4.0f));
            h.Step();
        }
        _finger = to;
        h.Step();
    }
    void SlideTo(const LetterButton* button) { SlideTo(Centre(button)); }
    // Lifts the finger; the release is seen in a frame of that length.
    void Release(float frameSeconds = 1.0f / 60.0f) {
        // Lifts at the last remembered position. The frame length is a parameter so that a test
        // can choose how much time passes in the very frame that handles the release. _finger
        // keeps its value; the next Press replaces it.
        h.PointerUp(_finger);
        h.StepWith(frameSeconds);
    }
    // Slides over the letters of `word` (pressing the first) without lifting.
    void Trace(std::string_view word) {
        // The whole path is worked out before the press, so it rests on the letters as they stood
        // before the gesture. If no letter of the word is on the wheel, at(0) throws before any
        // input is sent.
        const std::vector<LetterButton*> path = Path(word);
        Press(path.at(0));
        for (std::size_t i = 1; i < path.size(); ++i)
            SlideTo(path[i]);
    }
    // A full gesture from press to lift. Use Trace instead to check the state while the finger is
    // still down.
    void Type(std::string_view word, float releaseFrameSeconds = 1.0f / 60.0f) {
        Trace(word);
        Release(releaseFrameSeconds);
    }

    int CountLooks(LetterButtonState look) const {
        // Only active buttons are counted, so the totals over the three looks add up to the size
        // of Buttons().
        int n = 0;
        for (const LetterButton* b : Buttons())
            n += Look(b) == look ? 1 : 0;
        return n;
    }

private:
    void Find() {
        // The keyboard comes first because the checker and the appearance are fetched from its
        // object, and the staircase is in turn asked of the checker. A missing keyboard or checker
        // would be dereferenced here, whereas a missing entry, preview or line is only stored.
        keyboard = Engine::Object::FindObjectOfType<RadialKeyboard>();
        checker = keyboard->GetComponent<WordChecker>();
        appearance = keyboard->GetComponent<RadialKeyboardAppearance>();
        entry = Engine::Object::FindObjectOfType<RadialKeyboardEntry>();
        preview = Engine::Object::FindObjectOfType<PreviewStaircase>();
        stairs = checker->TargetStaircase();
        // The line is disabled in the kit scene until something turns it on, hence the extra
        // argument that the other searches do not need.
        line = Engine::Object::FindObjectOfType<Engine::UILineRenderer>(true);
    }

    // Last pointer position in screen pixels, set by Press and SlideTo. It has no meaningful value
    // for a gesture until the first Press.
    Engine::Vector2 _finger;
};

} // namespace KeyboardTestKit
