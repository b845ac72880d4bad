#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "lib/interpolation/Tween.h"

class RadialKeyboard;
class WordChecker;

namespace Engine {
class Image;
class RectTransform;
class Text;
template <typename T>
struct Fields;
} // namespace Engine

// The typed-word display above the wheel: the word being formed in capitals on a background of
// `_defaultColor`, then the verdict on it: the valid colour and a pulse (scale to 1.3 and back)
// for an accepted word, the invalid colour and a shake (50 units right and back, then left and
// back) for a refused one. The verdict stays until more than `_wordCheckedDisplaySeconds` have
// passed, or until the next word's first letter; a cancelled word hides the display at once.
// Only the background changes colour, never the text.
//
// The animations work on `_animationTarget`'s local position and scale as they were when the
// component woke, and end exactly there. Their lengths are fixed at wake from
// `_wordCheckedDisplaySeconds` (D): the shake takes 4 D / 13, the pulse D / 4. A frame that adds
// no time leaves them where they are.
class RadialKeyboardEntry : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<RadialKeyboardEntry>& fields);

    // A verdict is on display and counting down to hiding.
    bool Closing() const { return _closing; }

protected:
    void Awake() override;
    void Update() override;

private:
    void ShowWordEntry(bool show);
    void AnimationsSetup();
    void OnWordUpdate();
    void OnWordFound(bool found);
    void OnWordCancelled();
    void ApplyShake(Engine::Vector3 localPosition);
    void ApplyPulse(Engine::Vector3 localScale);

    // Settings
    Engine::Color _defaultColor;
    Engine::Color _validWordColor = Engine::Color(0.0f, 1.0f, 0.0f, 1.0f);
    Engine::Color _invalidWordColor = Engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
    float _wordCheckedDisplaySeconds = 0.5f;
    Engine::Ref<RadialKeyboard> _keyboard;
    Engine::Ref<WordChecker> _cheker;
    Engine::Ref<Engine::Text> _entryText;
    Engine::Ref<Engine::Image> _textBackground;
    Engine::Ref<Engine::RectTransform> _animationTarget;

    // State
    bool _closing = false;
    float _secondsPassed = 0.0f;
    Brindle::Interpolation::Tween<Engine::Vector3> _mistakeAnimation =
        Brindle::Interpolation::Tween<>::Vector3();
    Brindle::Interpolation::Tween<Engine::Vector3> _successAnimation =
        Brindle::Interpolation::Tween<>::Vector3();
};
