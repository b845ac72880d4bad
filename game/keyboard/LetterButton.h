#pragma once

#include "game/keyboard/LetterButtonState.h"

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/scene/Ref.h"
#include "lib/controls/TouchHandler.h"

namespace Engine {
class Image;
class RectTransform;
class Text;
template <typename T>
struct Fields;
} // namespace Engine

// One letter of the wheel: a disc with a one-letter text. It follows the touch itself and marks
// itself Selected while the finger is within its radius of its centre (the radius in canvas
// units like the disc, so the hit circle is the disc at every screen size); the look
// (normal, selected, hinted colours) changes only through SetAppearance.
//
// A hidden letter leaves a blank disc of `_backgroundHiddenColor` and draws no text, whatever
// the look asked for meanwhile; that look comes back when the letter shows again.
class LetterButton : public Brindle::Controls::TouchHandler {
public:
    static void Reflect(Engine::Fields<LetterButton>& fields);

    // Takes the letter (kept lower case, shown upper case) and the radius, and resets the mark
    // and the look to Deselected without raising OnDeselected. '\0' leaves the button without a
    // letter: it shows none and a finger never selects it.
    void Initialize(char letter, float radius);
    void SetAppearance(LetterButtonState appearance);
    void SetLetterHidden(bool hidden);
    bool LetterHidden() const { return _letterHidden; }
    // The letter is drawn now: its text is on screen, not empty and not see-through.
    bool ShowsLetter() const;
    // Forgets the finger's mark (Deselected, raising OnDeselected if it was marked), for a touch
    // that ended without a release, which the button never hears.
    void ClearMark();

    char Letter() const { return _letterValue; }
    LetterButtonState State() const { return _state; }
    float Radius() const { return _radius; }
    Engine::RectTransform* RectTransform();

    Engine::Event<> OnSelected;
    Engine::Event<> OnDeselected;
    Engine::Event<> OnHinted;

protected:
    void OnTouchUpCallback() override;
    void OnTouchCallback() override;

private:
    void UpdateState(Engine::Vector2 screenPos);
    void UpdateState(LetterButtonState newState);

    Engine::Color _backgroundNormalColor;
    Engine::Color _backgroundSelectedColor;
    Engine::Color _backgroundHintColor;
    Engine::Color _textNormalColor;
    Engine::Color _textSelectedColor;
    Engine::Color _backgroundHiddenColor = Engine::Color(0.133f, 0.133f, 0.231f, 0.16f);
    Engine::Ref<Engine::Image> _background;
    Engine::Ref<Engine::Text> _letter;

    char _letterValue = '\0';
    LetterButtonState _state = LetterButtonState::Deselected;
    LetterButtonState _appearance = LetterButtonState::Deselected;
    bool _letterHidden = false;
    Engine::Ref<Engine::RectTransform> _rect;
    Engine::Ref<Engine::RectTransform> _backgroundRect;
    float _radius = 0.0f;
};
