#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// Glyphs of one TrueType font in a single-channel signed-distance atlas, so text of any size is
// drawn from one texture with sharp edges. Building bakes only '?'; any character the font has
// is baked the first time it is asked for, and BakeAhead bakes the rest of printable ASCII a few
// glyphs at a time, so that neither the first frame nor a later one pays for all of them (on a
// phone, or in an engine that runs cold code slowly, baking them all took a quarter second).
// The atlas rows a bake changed are reported by TakeChangedRows, for the renderer to upload. Characters the
// font lacks, or that no longer fit, are drawn as '?'. Metrics are in atlas pixels at `emPixels()` per em, y
// up from the baseline. No GL here.
class FontAtlas {
public:
    struct Glyph {
        float advance = 0.0f;
        // Quad relative to the pen on the baseline, y up; empty for blanks.
        float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
        // Atlas coordinates (0..1), v down the texture rows as uploaded.
        float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
        int fontGlyph = 0; // the font's glyph index, for kerning
        bool visible = false;
    };

    // Glyphs are baked at `emPixels` atlas pixels per em (smaller sizes only for tests).
    explicit FontAtlas(float emPixels = 40.0f);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Bakes the atlas from the font file's bytes. Returns false with a reason when they are not a
    // usable font: the file is checked whole (TrueTypeValidator) before any glyph is read, so a
    // damaged file is refused rather than read out of bounds.
    bool Build(std::string fontBytes, std::string& error);
    bool ready() const { return _ready; }

    // The glyph of a Unicode code point, baking it if needed; '?' when the font lacks it.
    const Glyph& Find(std::uint32_t codepoint);
    // Bakes up to `count` printable ASCII glyphs not yet asked for; false once all are baked.
    bool BakeAhead(int count);
    // The rows of pixels() changed since the last call, as [first, end); false when none.
    bool TakeChangedRows(int& first, int& end);
    // Extra advance between two glyphs, in atlas pixels (0 for pairs outside printable ASCII).
    float Kerning(std::uint32_t left, std::uint32_t right) const;

    float emPixels() const { return _emPixels; }
    float ascent() const { return _ascent; }
    float descent() const { return _descent; } // negative: below the baseline
    float lineGap() const { return _lineGap; }
    // How much an atlas value (0..255) changes per atlas pixel away from a glyph's edge; the
    // edge itself is 128.
    float distanceScale() const { return _distanceScale; }

    int width() const { return _width; }
    int height() const { return _height; }
    const std::vector<std::uint8_t>& pixels() const { return _pixels; }
    int glyphCount() const { return static_cast<int>(_glyphs.size()); }

private:
    struct Font;

    int Slot(std::uint32_t codepoint) const;
    // The font's glyph for a code point, 0 when it has none.
    int GlyphIndex(std::uint32_t codepoint) const;
    // The steps the glyph's distance field takes; whether it fits the atlas's size and time bounds.
    long long GlyphWork(int glyphIndex) const;
    bool Affordable(int glyphIndex) const;
    // Bakes a glyph into the atlas and files it; returns its slot.
    int Bake(std::uint32_t codepoint);

    std::unique_ptr<Font> _font;
    bool _ready = false;
    float _emPixels;
    float _ascent = 0.0f, _descent = 0.0f, _lineGap = 0.0f;
    float _distanceScale = 0.0f;
    int _width = 0, _height = 0;
    std::vector<std::uint8_t> _pixels;
    int _penX = 0, _penY = 0, _rowHeight = 0; // where the next glyph goes
    int _changedFirst = 0, _changedEnd = 0;
    bool _full = false;
    long long _work = 0; // distance-field steps spent so far
    // Glyphs in baking order; code points below 256 find theirs directly, others through a
    // sorted list in _font.
    std::vector<Glyph> _glyphs;
    int _direct[256];
    int _fallback = -1;
    std::vector<float> _asciiKerning; // 95 x 95, printable ASCII pairs
    std::uint32_t _aheadNext = 0;     // the next printable ASCII code point BakeAhead looks at
};

} // namespace Engine
