/*
 * Turns touch positions into a mark on one wheel letter and, separately, paints the disc and its
 * text. Touch callbacks go through the two UpdateState overloads, which change the mark and raise
 * events but never touch colours; colours change only in SetAppearance, which a listener must
 * call. Initialize has to run first, since until then the letter is '\0' and touches are ignored.
 */
#include "game/keyboard/LetterButton.h"

#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cctype>

using Engine::Vector2;

void LetterButton::Reflect(Engine::Fields<LetterButton>& fields) {
    fields.Inherit<Brindle::Controls::TouchHandler>();
    fields.Name("LetterButton");
    fields.Field("_backgroundNormalColor", &LetterButton::_backgroundNormalColor);
    fields.Field("_backgroundSelectedColor", &LetterButton::_backgroundSelectedColor);
    fields.Field("_backgroundHintColor", &LetterButton::_backgroundHintColor);
    fields.Field("_textNormalColor", &LetterButton::_textNormalColor);
    fields.Field("_textSelectedColor", &LetterButton::_textSelectedColor);
    fields.Field("_backgroundHiddenColor", &LetterButton::_backgroundHiddenColor);
    fields.Field("_background", &LetterButton::_background);
    fields.Field("_letter", &LetterButton::_letter);
}

// Looked up on first use and cached; null when the object's transform is not a RectTransform.
Engine::RectTransform* LetterButton::RectTransform() {
    if (!_rect) _rect = dynamic_cast<Engine::RectTransform*>(&transform());
    return _rect.Get();
}

void LetterButton::Initialize(char letter, float radius) {
    RectTransform();
    if (!_backgroundRect && _background) _backgroundRect = _background->rectTransform();
    // Through unsigned char, because tolower and toupper are undefined for negative char values.
    const auto c = static_cast<unsigned char>(letter);
    _letterValue = static_cast<char>(std::tolower(c));
    if (Engine::Text* text = _letter.Get())
        text->SetText(letter == '\0' ? std::string() : std::string(1, static_cast<char>(std::toupper(c))));
    _radius = radius;
    // The disc's side is the diameter: a radius of 50 gives 100 by 100.
    if (Engine::RectTransform* bg = _backgroundRect.Get())
        bg->SetSizeDelta(Vector2(2.0f * radius, 2.0f * radius));
    // Written directly rather than through UpdateState, so no event is raised.
    _state = LetterButtonState::Deselected;
    SetAppearance(LetterButtonState::Deselected);
}

void LetterButton::SetAppearance(LetterButtonState appearance) {
    // Stored before the hidden case returns, so a look requested while hidden is there for
    // SetLetterHidden to repaint.
    _appearance = appearance;
    if (Engine::Text* letter = _letter.Get()) letter->SetEnabled(!_letterHidden);
    if (_letterHidden) {
        if (Engine::Image* bg = _background.Get()) bg->SetColor(_backgroundHiddenColor);
        return;
    }
    Engine::Color disc, text;
    switch (appearance) {
    case LetterButtonState::Deselected:
        disc = _backgroundNormalColor;
        text = _textNormalColor;
        break;
    case LetterButtonState::Selected:
        disc = _backgroundSelectedColor;
        text = _textSelectedColor;
        break;
    case LetterButtonState::Hinted:
        disc = _backgroundHintColor;
        text = _textSelectedColor;
        break;
    default:
        return;
    }
    if (Engine::Image* bg = _background.Get()) bg->SetColor(disc);
    if (Engine::Text* letter = _letter.Get()) letter->SetColor(text);
}

void LetterButton::SetLetterHidden(bool hidden) {
    if (hidden == _letterHidden) return;
    _letterHidden = hidden;
    SetAppearance(_appearance);
}

bool LetterButton::ShowsLetter() const {
    const Engine::Text* letter = _letter.Get();
    return letter && letter->IsShown() && !letter->text().empty() && letter->color().a > 0.0f;
}

void LetterButton::ClearMark() {
    UpdateState(LetterButtonState::Deselected);
}

void LetterButton::OnTouchCallback() {
    if (_letterValue == '\0') return; // a spare button of a short word
    UpdateState(CurrentPixelPosition());
}

// A release anywhere clears the mark, wherever the finger was.
void LetterButton::OnTouchUpCallback() {
    UpdateState(LetterButtonState::Deselected);
}

void LetterButton::UpdateState(Vector2 screenPos) {
    Engine::RectTransform* rect = RectTransform();
    if (!rect) return;
    const Engine::Vector3 centre = rect->position();
    const float dx = screenPos.x - centre.x, dy = screenPos.y - centre.y;
    // The radius is in canvas units, like the disc it matches; the finger is in screen pixels.
    // Scaling by the canvas keeps the hit circle on the disc at every screen size.
    const float radius = _radius * rect->lossyScale().x;
    // Compares squares, which avoids a root; the edge counts as inside. With radius 50 and scale 2
    // the limit is 100 pixels, so a finger 60 across and 80 up (3600 + 6400 = 10000) still
    // selects.
    UpdateState(dx * dx + dy * dy <= radius * radius ? LetterButtonState::Selected
                                                     : LetterButtonState::Deselected);
}

void LetterButton::UpdateState(LetterButtonState newState) {
    // A finger resting on the disc asks for Selected repeatedly; this lets the event through once
    // per change.
    if (newState == _state) return;
    // Set before the event, so a listener that reads State() sees the new mark.
    _state = newState;
    switch (newState) {
    case LetterButtonState::Deselected:
        OnDeselected.Invoke();
        break;
    case LetterButtonState::Selected:
        OnSelected.Invoke();
        break;
    case LetterButtonState::Hinted:
        OnHinted.Invoke();
        break;
    }
}
