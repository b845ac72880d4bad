#pragma once

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/ui/GUIBehaviour.h"
#include "engine/ui/GUIStyle.h"
#include "engine/ui/UIEnums.h"

#include <string>

namespace Engine {
template <typename T>
struct Fields;
}

/// Draws one line of text at the top of the screen through the immediate-mode label step: the text
/// of OnPrintMessage(), in a rectangle the width of the screen and 2 % of its height, with a font
/// `_fontSize` times the screen height. Rectangle and style are made when the component wakes; a
/// later change of screen size is not followed.
class LabelGUI : public Engine::GUIBehaviour {
public:
    /// The field table (type "LabelGUI"): the settings `_fontSize`, `_textColor`, `_textAnchor`.
    static void Reflect(Engine::Fields<LabelGUI>& fields);

    /// The line to show, asked once per frame.
    virtual std::string OnPrintMessage() = 0;

    ///@{
    /// The label's screen rectangle and text style, made when it woke.
    const Engine::Rect& rect() const { return _rect; }
    const Engine::GUIStyle& style() const { return _style; }
    ///@}

protected:
    /// Subclasses that wake call this first.
    void Awake() override;
    void OnGUI() override;

private:
    float _fontSize = 0.035f;
    Engine::Color _textColor = Engine::Color(0, 0, 0, 1);
    Engine::TextAnchor _textAnchor = Engine::TextAnchor::UpperLeft;
    Engine::Rect _rect;
    Engine::GUIStyle _style;
};
