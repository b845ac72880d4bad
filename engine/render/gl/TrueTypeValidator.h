#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// Checks a TrueType font file before the glyph rasteriser (stb_truetype) is let near it. The
// rasteriser trusts every offset and count in the file, so a truncated or damaged font makes it
// read and write out of bounds or recurse without end. The check walks every read the rasteriser
// makes on the paths the atlas uses (table directory, cmap lookup for any code point, loca and
// glyf for every glyph, composite glyphs, hhea/hmtx, head, maxp, kern and GPOS pair kerning) and
// refuses the file when any of them would leave its table. Outlines other than TrueType's (CFF)
// and font collections are refused too. What passes is safe to hand to the rasteriser for any
// code point and any glyph index below `numGlyphs` (FontAtlas clamps the rest).
class TrueTypeValidator {
public:
    // A glyph's outline may grow to at most this many vertices (composites summed); the largest
    // glyph of the shipped font has about 160.
    static constexpr int kMaxGlyphVertices = 8192;
    // Composite glyphs nest at most this deep (fonts in practice: 1 or 2).
    static constexpr int kMaxComponentDepth = 8;

    struct Report {
        int numGlyphs = 0;
        int unitsPerEm = 0;
        // Per glyph: an upper bound of the outline's vertices, as the rasteriser builds them.
        std::vector<int> vertices;
    };

    // True when the bytes are a font the rasteriser can read safely; otherwise false with one
    // line saying what is wrong.
    static bool Check(const unsigned char* data, std::size_t size, Report& report, std::string& error);
};

} // namespace Engine
