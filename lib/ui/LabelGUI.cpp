/*
 * Fixes the label's rectangle and style once in Awake, then draws with them on each OnGUI call,
 * asking the subclass for fresh text every time.
 */
#include "lib/ui/LabelGUI.h"

#include "engine/input/Screen.h"
#include "engine/reflect/FieldCodec.h"

void LabelGUI::Reflect(Engine::Fields<LabelGUI>& fields) {
    fields.Name("LabelGUI");
    fields.Field("_fontSize", &LabelGUI::_fontSize);
    fields.Field("_textColor", &LabelGUI::_textColor);
    fields.Field("_textAnchor", &LabelGUI::_textAnchor);
}

void LabelGUI::Awake() {
    const int width = Engine::Screen::width(), height = Engine::Screen::height();
    // The product comes before the division because 2 / 100 alone is 0 in integers; a height of
    // 1080 gives 2160 / 100 = 21.
    _rect = Engine::Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height * 2 / 100));
    _style.alignment = _textAnchor;
    _style.fontSize = static_cast<int>(_fontSize * static_cast<float>(height));
    _style.textColor = _textColor;
}

void LabelGUI::OnGUI() {
    Engine::ImmediateGUI::Label(_rect, OnPrintMessage(), _style);
}
