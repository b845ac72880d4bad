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
    // The size drawn: fontSize grown by the player's text size (SetSizeScale), so a larger text
    // setting reaches every text, pooled copies included, without rewriting their sizes.
    int drawnFontSize() const;
    // Texts grow by `scale`, but not past `largestGrown` (or their own size, if larger): big
    // headings are already easy to read and would only crowd their panels. 1 and any size: off.
    static void SetSizeScale(float scale, int largestGrown);
    static float sizeScale();
    TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
    FontStyle fontStyle() const { return _fontStyle; }
    float lineSpacing() const { return _lineSpacing; }
    // A halo drawn around each glyph (width in canvas units), for text that floats over the 3D
    // view and so must read on both the sky and the stairs; its alpha follows the text's.
    Color outlineColor() const { return _outlineColor; }
    float outlineWidth() const { return _outlineWidth; }
    void SetOutline(Color color, float width) {
        _outlineColor = color;
        _outlineWidth = width;
    }

private:
    std::string _text;
    int _fontSize = 48;
    TextAnchor _alignment = TextAnchor::MiddleCenter;
    FontStyle _fontStyle = FontStyle::Normal;
    float _lineSpacing = 1.0f;
    Color _outlineColor = Color(0.0f, 0.0f, 0.0f, 0.0f);
    float _outlineWidth = 0.0f;
};

} // namespace Engine
