#pragma once

#include "engine/core/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

class RadialKeyboard;
class Staircase;
class WordChecker;

namespace Engine {
class RectTransform;
class UILineRenderer;
template <typename T>
struct Fields;
} // namespace Engine

// The keyboard's state drawn on the wheel, beside the RadialKeyboard and WordChecker it finds on
// its own object:
//   - while a word is formed, the selected letters in the selected look and, while a finger forms
//     it, a trace line through them (anchored positions of the buttons) ending at the finger;
//   - after a refused word, the target word's first letter hinted (the earliest such button in
//     wheel order) whenever no word is being formed, until a word is accepted;
//   - the keyboard's parent object switched off when `_staircase` completes (if
//     `_hideKeyboardOnStaircaseCompleted`) and on again when it is cleared.
//
// It must wake after the checker (come after it on the object in the scene file): the checker's
// verdict on a confirmed word has to be known before this component clears the line and decides
// on the hint, and handlers run in the order they subscribed.
//
// The finger's point goes through `_rectTransformer`, a rectangle in the buttons' parent space:
// it is moved to the screen point and its anchored position read back. The line's points are
// kept in one array reused from word to word, so forming words allocates nothing.
class RadialKeyboardAppearance : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<RadialKeyboardAppearance>& fields);

    // The trace line's points as last given to the line: one per selected letter, then the
    // finger. Empty until the first letter of the scene is selected.
    const std::vector<Engine::Vector2>& CurrentLinePoints() const { return _currentLinePoints; }
    // The last submitted word was refused.
    bool NeedHint() const { return _needHint; }

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void Clear();
    void OnWordUpdate();
    void OnWordSubmitted(bool found);
    void UpdateHint();
    void HideKeyboard();
    void ShowKeyboard();
    void RenderLine();
    Engine::Vector2 TransformScreenPosition(Engine::Vector2 screenPos);

    // Settings
    Engine::Ref<Engine::UILineRenderer> _lineRenderer;
    Engine::Ref<Staircase> _staircase;
    bool _hideKeyboardOnStaircaseCompleted = true;
    Engine::Ref<Engine::RectTransform> _rectTransformer;

    // State
    RadialKeyboard* _keyboard = nullptr;
    WordChecker* _checker = nullptr;
    std::vector<Engine::Vector2> _currentLinePoints;
    bool _needHint = false;
};
