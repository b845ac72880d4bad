#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Vector3.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

// The block a text's lines take on screen, in screen pixels, placed in its rectangle by its
// alignment as the renderer places them: every line a full line high, the widest line wide.
// Measured from the font the game ships, so a text that grows with the player's text size or
// a longer wording is measured as it is drawn.
inline Engine::Rect TextInk(const Engine::Text& text, const Engine::RectTransform& rt,
                            Engine::FontAtlas& font) {
    const float k = static_cast<float>(text.drawnFontSize()) / font.emPixels();
    const float lineHeight = (font.ascent() - font.descent() + font.lineGap()) * k * text.lineSpacing();
    const std::string& s = text.text();
    float widest = 0;
    int lines = 0;
    for (std::size_t start = 0; start <= s.size(); ++lines) {
        const std::size_t end = std::min(s.find('\n', start), s.size());
        float width = 0;
        std::uint32_t previous = 0;
        for (std::size_t i = start; i < end; ++i) {
            const std::uint32_t cp = static_cast<unsigned char>(s[i]);
            width += (font.Find(cp).advance + font.Kerning(previous, cp)) * k;
            previous = cp;
        }
        widest = std::max(widest, width);
        start = end + 1;
    }
    const float height = static_cast<float>(lines - 1) * lineHeight + (font.ascent() - font.descent()) * k;
    const Engine::Rect local = rt.rect();
    const int anchor = static_cast<int>(text.alignment());
    const int column = anchor % 3, row = anchor / 3;
    float x = local.xMin(), top = local.yMax();
    if (column == 1) x = local.center().x - widest * 0.5f;
    if (column == 2) x = local.xMax() - widest;
    if (row == 1) top = local.center().y + height * 0.5f;
    if (row == 2) top = local.yMin() + height;
    const Engine::Vector3 a = rt.localToWorldMatrix().MultiplyPoint(Engine::Vector3(x, top - height, 0));
    const Engine::Vector3 b = rt.localToWorldMatrix().MultiplyPoint(Engine::Vector3(x + widest, top, 0));
    return Engine::Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                                    std::max(a.y, b.y));
}

// One line's height of the text on screen, in screen pixels.
inline float TextLineHeight(const Engine::Text& text, const Engine::RectTransform& rt,
                            Engine::FontAtlas& font) {
    const float k = static_cast<float>(text.drawnFontSize()) / font.emPixels();
    const float canvasUnits = (font.ascent() - font.descent() + font.lineGap()) * k * text.lineSpacing();
    const Engine::Vector3 a = rt.localToWorldMatrix().MultiplyPoint(Engine::Vector3(0, 0, 0));
    const Engine::Vector3 b = rt.localToWorldMatrix().MultiplyPoint(Engine::Vector3(0, canvasUnits, 0));
    return std::abs(b.y - a.y);
}
