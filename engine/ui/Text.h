#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/UIEnums.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

template <typename T>
struct Fields;

// A UI text: UTF-8 string, size in canvas units, alignment in its rectangle; "\n" breaks lines.
class Text : public Graphic {
public:
    static void Reflect(Fields<Text>& fields);

    const std::string& text() const { return _text; }
    // Copied into the text's own buffer, which only grows: a text set as long before (or
    // Reserve'd for) allocates nothing.
    void SetText(std::string_view text) { _text.assign(text); }
    void Reserve(std::size_t characters) { _text.reserve(characters); }
    int fontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size; }
    TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
    FontStyle fontStyle() const { return _fontStyle; }
    float lineSpacing() const { return _lineSpacing; }

private:
    std::string _text;
    int _fontSize = 48;
    TextAnchor _alignment = TextAnchor::MiddleCenter;
    FontStyle _fontStyle = FontStyle::Normal;
    float _lineSpacing = 1.0f;
};

} // namespace Engine
