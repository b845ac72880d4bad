#include "engine/render/gl/FontAtlas.h"

#include "engine/render/gl/TrueTypeValidator.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

constexpr int kAtlasSize = 1024; // square; room for about 400 glyphs at this size
constexpr int kMaxGlyphs = 1024;
constexpr int kPadding = 6; // atlas pixels of distance field around each glyph
constexpr int kGap = 1;     // empty pixels between glyphs, so filtering never bleeds
// The distance value stored on the outline itself; larger is inside, smaller outside.
constexpr int kEdgeValue = 128;
constexpr std::uint32_t kAsciiFirst = 32, kAsciiLast = 126;
// A glyph's distance field costs (pixels x outline vertices) steps; a damaged font could ask for
// hours. Glyphs beyond these bounds, each or all together, are drawn as '?'. The shipped font's
// costliest printable ASCII glyph takes 54 x 53 pixels and about 190,000 steps.
constexpr int kMaxGlyphEms = 4; // a side
constexpr long long kMaxGlyphWork = 2'000'000;
constexpr long long kMaxAtlasWork = 64'000'000;

} // namespace

// `info` points into `bytes`, so the two live and die together and `bytes` must not change once
// the font is initialised.
struct FontAtlas::Font {
    std::string bytes;
    stbtt_fontinfo info{};
    TrueTypeValidator::Report checked;
    float scale = 1.0f;
    // Code points from 256 up, sorted, with their slots in _glyphs.
    std::vector<std::pair<std::uint32_t, int>> wide;
};

FontAtlas::FontAtlas(float emPixels) : _emPixels(emPixels) {
    // -1 marks a character not looked up yet; a character that cannot be drawn gets the slot of
    // '?' instead.
    std::fill(std::begin(_direct), std::end(_direct), -1);
}

// Defined here, where Font is a complete type, as destroying it requires.
FontAtlas::~FontAtlas() = default;

bool FontAtlas::Build(std::string fontBytes, std::string& error) {
    _ready = false;
    _font = std::make_unique<Font>();
    // The bytes are moved in before their address is taken, since stb_truetype keeps that pointer
    // for later calls.
    _font->bytes = std::move(fontBytes);
    const auto* data = reinterpret_cast<const unsigned char*>(_font->bytes.data());
    // stb_truetype does not range-check the offsets it reads from the file, so this check comes
    // first.
    if (!TrueTypeValidator::Check(data, _font->bytes.size(), _font->checked, error)) {
        _font.reset();
        return false;
    }
    if (!stbtt_InitFont(&_font->info, data, 0)) {
        error = "not a TrueType font";
        _font.reset();
        return false;
    }
    if (!GlyphIndex('?')) {
        error = "the font has no '?' glyph";
        _font.reset();
        return false;
    }
    _font->scale = stbtt_ScaleForMappingEmToPixels(&_font->info, _emPixels);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&_font->info, &ascent, &descent, &lineGap);
    _ascent = static_cast<float>(ascent) * _font->scale;
    _descent = static_cast<float>(descent) * _font->scale;
    _lineGap = static_cast<float>(lineGap) * _font->scale;
    // The field drops from 128 at the outline to 0 at 6 pixels outside, exactly where the padding
    // ends.
    _distanceScale = static_cast<float>(kEdgeValue) / kPadding;

    _width = _height = kAtlasSize;
    _pixels.assign(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height), 0);
    _penX = _penY = kGap;
    _rowHeight = 0;
    _work = 0;
    _full = false;
    _glyphs.clear();
    _glyphs.reserve(kMaxGlyphs); // references handed out stay valid as glyphs are added
    std::fill(std::begin(_direct), std::end(_direct), -1);
    // Bake returns the fallback on failure, so a slot left from an earlier Build must not pass for
    // success.
    _fallback = -1;
    _fallback = Bake('?');
    if (_fallback < 0) {
        error = "the font's '?' glyph is too large to draw";
        _font.reset();
        return false;
    }
    _aheadNext = kAsciiFirst;

    // Kerning needs the font's glyph indices only, not baked glyphs; a character the font lacks
    // is drawn, and so kerned, as '?'.
    constexpr std::uint32_t n = kAsciiLast - kAsciiFirst + 1;
    int ascii[n];
    for (std::uint32_t c = 0; c < n; ++c) {
        const int glyph = GlyphIndex(kAsciiFirst + c);
        // A space keeps index 0 if the font lacks it, because Bake accepts it that way too instead
        // of using '?'.
        ascii[c] = glyph != 0 || kAsciiFirst + c == ' ' ? glyph : GlyphIndex('?');
    }
    // 95 x 95 entries, a row for each left character and a column for each right one, in atlas
    // pixels.
    _asciiKerning.assign(n * n, 0.0f);
    for (std::uint32_t a = 0; a < n; ++a)
        for (std::uint32_t b = 0; b < n; ++b) {
            const int ga = ascii[a];
            const int gb = ascii[b];
            _asciiKerning[a * n + b] =
                static_cast<float>(stbtt_GetGlyphKernAdvance(&_font->info, ga, gb)) * _font->scale;
        }
    // The whole atlas counts as changed, so that nothing of an earlier font remains wherever the
    // rows are copied to.
    _changedFirst = 0;
    _changedEnd = _height;
    _ready = true;
    return true;
}

int FontAtlas::GlyphIndex(std::uint32_t codepoint) const {
    // The map may name glyphs the font does not have; the metrics would be read past their table.
    const int glyph = stbtt_FindGlyphIndex(&_font->info, static_cast<int>(codepoint));
    // 0 stands for a missing glyph, both in the font and for the callers here.
    return glyph > 0 && glyph < _font->checked.numGlyphs ? glyph : 0;
}

long long FontAtlas::GlyphWork(int glyphIndex) const {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&_font->info, glyphIndex, _font->scale, _font->scale, &x0, &y0, &x1, &y1);
    const long long w = static_cast<long long>(x1) - x0 + 2 * kPadding,
                    h = static_cast<long long>(y1) - y0 + 2 * kPadding;
    const double most = kMaxGlyphEms * static_cast<double>(_emPixels) + 2 * kPadding;
    // A glyph too large on either side reports more than the whole budget, so Affordable refuses
    // it. Testing the sides first also keeps the product below small.
    if (static_cast<double>(w) > most || static_cast<double>(h) > most) return kMaxAtlasWork + 1;
    // A 20 x 30 box grows to 32 x 42 with its padding; with 50 vertices it costs 67,200 steps.
    return w * h * _font->checked.vertices[static_cast<std::size_t>(glyphIndex)];
}

bool FontAtlas::Affordable(int glyphIndex) const {
    const long long work = GlyphWork(glyphIndex);
    return work <= kMaxGlyphWork && _work + work <= kMaxAtlasWork;
}

// Returns the slot for a character and records it whatever the outcome, so one that fails is
// mapped to '?' and not tried again. Callers check Slot first; baking a wide character twice would
// insert a second entry.
int FontAtlas::Bake(std::uint32_t codepoint) {
    const stbtt_fontinfo& info = _font->info;
    const int glyphIndex = GlyphIndex(codepoint);
    int slot = _fallback;
    if ((glyphIndex != 0 || codepoint == ' ') && !_full && static_cast<int>(_glyphs.size()) < kMaxGlyphs &&
        Affordable(glyphIndex)) {
        Glyph g;
        // The cost is charged before placement, so a glyph that then finds no room still uses up
        // budget.
        _work += GlyphWork(glyphIndex);
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyphIndex, &advance, &bearing);
        g.advance = static_cast<float>(advance) * _font->scale;
        g.fontGlyph = glyphIndex;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* bitmap = stbtt_GetGlyphSDF(&info, _font->scale, glyphIndex, kPadding, kEdgeValue,
                                                  _distanceScale, &w, &h, &xoff, &yoff);
        bool placed = true;
        if (bitmap) {
            // Glyphs fill the atlas in rows. A full row moves the pen down by its tallest glyph
            // plus the gap: from y = 1 with a height of 53 to y = 55.
            if (_penX + w + kGap > _width) {
                _penX = kGap;
                _penY += _rowHeight + kGap;
                _rowHeight = 0;
            }
            if (_penY + h + kGap > _height) {
                // Once one glyph fails to fit, no further ones are tried, not even smaller ones.
                _full = true;
                placed = false;
            } else {
                for (int row = 0; row < h; ++row)
                    std::copy_n(bitmap + row * w, w,
                                _pixels.begin() +
                                    static_cast<std::ptrdiff_t>((_penY + row) * _width + _penX));
                g.visible = true;
                g.x0 = static_cast<float>(xoff);
                g.x1 = static_cast<float>(xoff + w);
                // stb measures yoff downwards from the baseline to the top of the bitmap, while
                // glyph boxes have y upwards: yoff = -30 with h = 40 gives y1 = 30 and y0 = -10.
                g.y1 = static_cast<float>(-yoff);
                g.y0 = static_cast<float>(-yoff - h);
                g.u0 = static_cast<float>(_penX) / static_cast<float>(_width);
                g.u1 = static_cast<float>(_penX + w) / static_cast<float>(_width);
                g.v0 = static_cast<float>(_penY) / static_cast<float>(_height);
                g.v1 = static_cast<float>(_penY + h) / static_cast<float>(_height);
                // An empty range takes this glyph's first row; otherwise the range grows to cover
                // both.
                _changedFirst = _changedEnd > _changedFirst ? std::min(_changedFirst, _penY) : _penY;
                _changedEnd = std::max(_changedEnd, _penY + h);
                _penX += w + kGap;
                _rowHeight = std::max(_rowHeight, h);
            }
            stbtt_FreeSDF(bitmap, nullptr);
        }
        // A glyph without a bitmap, such as a space, also gets a slot, for its advance.
        if (placed) {
            slot = static_cast<int>(_glyphs.size());
            _glyphs.push_back(g);
        }
    }
    if (codepoint < 256) {
        _direct[codepoint] = slot;
    } else {
        auto& wide = _font->wide;
        const auto at = std::lower_bound(wide.begin(), wide.end(), std::make_pair(codepoint, -1));
        wide.insert(at, {codepoint, slot});
    }
    return slot;
}

int FontAtlas::Slot(std::uint32_t codepoint) const {
    if (codepoint < 256) return _direct[codepoint];
    const auto& wide = _font->wide;
    // Stored slots are 0 or more, so pairing with -1 lands on the character's own entry if there
    // is one.
    const auto it = std::lower_bound(wide.begin(), wide.end(), std::make_pair(codepoint, -1));
    return it != wide.end() && it->first == codepoint ? it->second : -1;
}

const FontAtlas::Glyph& FontAtlas::Find(std::uint32_t codepoint) {
    int slot = Slot(codepoint);
    // Once Build has succeeded the fallback is a real slot, so Bake returns a usable index here.
    if (slot < 0) slot = Bake(codepoint);
    return _glyphs[static_cast<std::size_t>(slot)];
}

bool FontAtlas::BakeAhead(int count) {
    if (!_ready) return false;
    while (count > 0 && _aheadNext <= kAsciiLast) {
        const std::uint32_t c = _aheadNext++;
        // Characters already looked up do not count towards `count`.
        if (Slot(c) >= 0) continue;
        Bake(c);
        --count;
    }
    return _aheadNext <= kAsciiLast;
}

// Reports the half-open range [first, end) and empties it, so the caller has to use the rows now
// or lose track of them.
bool FontAtlas::TakeChangedRows(int& first, int& end) {
    if (_changedEnd <= _changedFirst) return false;
    first = _changedFirst;
    end = _changedEnd;
    _changedFirst = _changedEnd = 0;
    return true;
}

float FontAtlas::Kerning(std::uint32_t left, std::uint32_t right) const {
    // The range test also keeps the unsigned subtractions below from wrapping around.
    if (left < kAsciiFirst || left > kAsciiLast || right < kAsciiFirst || right > kAsciiLast ||
        _asciiKerning.empty())
        return 0.0f;
    constexpr std::uint32_t n = kAsciiLast - kAsciiFirst + 1;
    // For 'A' (65) and 'V' (86) this is entry 33 * 95 + 54 = 3189.
    return _asciiKerning[(left - kAsciiFirst) * n + (right - kAsciiFirst)];
}

} // namespace Engine
