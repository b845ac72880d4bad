/*
 * Turns canvas graphics, labels and lines into quads of four vertices, appended to `_vertices` in
 * call order until Clear. A vertex carries its pixel position, coordinates local to the shape or
 * glyph, a colour, and the kind and measures of the shape it belongs to. Texts and labels meet in
 * AddTextIn, UI lines and screen lines in AddCapsule. Sizes and alphas are tested as !(x > 0),
 * which turns away NaN along with zero and negative values.
 */
#include "engine/render/gl/CanvasBatch.h"

#include "engine/core/Color32.h"
#include "engine/core/Matrix4x4.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILineRenderer.h"

#include <cmath>
#include <string>

namespace Engine {

namespace {

// The numbers go into Vertex::kind as floats, so the shader that reads them has to use the same
// ones.
enum Kind { kFlat = 0, kGlyph = 1, kRoundedRect = 2, kEllipse = 3, kCapsule = 4 };

// Anti-aliased edges need a pixel of room outside the shape.
constexpr float kEdgePixels = 1.0f;

struct Rgba {
    std::uint8_t v[4];
};

Rgba ToBytes(Color c) {
    const Color32 b(c);
    return {{b.r, b.g, b.b, b.a}};
}

// The length of a matrix column is the scale along that axis, and rotation does not change it.
// Callers use it to turn canvas units into pixels.
float ColumnLength(const Matrix4x4& m, int column) {
    const Vector4 c = m.GetColumn(column);
    return std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
}

Vector2 ToScreen(const Matrix4x4& m, float x, float y) {
    const Vector3 p = m.MultiplyPoint3x4(Vector3(x, y, 0.0f));
    return Vector2(p.x, p.y);
}

// Decodes one UTF-8 sequence at `i`, moving past it; malformed bytes read as U+FFFD.
std::uint32_t NextCodepoint(const std::string& s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    // The lead byte is consumed before it is judged, so callers' loops move forward even on
    // malformed text.
    const unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    int extra = 0;
    std::uint32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07u;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed and starts the next sequence: E2 82 41 reads as
        // U+FFFD and then 'A'. A newline is no continuation byte, so a broken sequence cannot run
        // past the end of its line.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        // Each continuation byte adds six bits: C3 A9 gives 3, then 3 * 64 + 41 = 233, which is
        // U+00E9.
        cp = (cp << 6) | (byte(i++) & 0x3Fu);
    }
    return cp;
}

} // namespace

void CanvasBatch::AddGradient(Rect pixels, Color bottom, Color top) {
    // Alpha is forced to 1, so the gradient covers what lies behind it whatever the given colours
    // say.
    const Rgba lo = ToBytes(Color(bottom.r, bottom.g, bottom.b, 1.0f));
    const Rgba hi = ToBytes(Color(top.r, top.g, top.b, 1.0f));
    auto v = [&](float x, float y, const Rgba& c) {
        _vertices.push_back({x, y, 0, 0, c.v[0], c.v[1], c.v[2], c.v[3], kFlat, 0, 0, 0, 0, 1, 0, 0});
    };
    v(pixels.xMin(), pixels.yMin(), lo);
    v(pixels.xMax(), pixels.yMin(), lo);
    v(pixels.xMax(), pixels.yMax(), hi);
    v(pixels.xMin(), pixels.yMax(), hi);
}

void CanvasBatch::AddCanvas(const Canvas& canvas, FontAtlas* font) {
    // A member serves as the scratch list so its storage is reused from canvas to canvas.
    _graphics.clear();
    canvas.CollectGraphics(_graphics);
    for (Graphic* g : _graphics) {
        if (const auto* image = dynamic_cast<const Image*>(g)) {
            AddImage(*image);
        } else if (const auto* text = dynamic_cast<const Text*>(g)) {
            if (font) AddText(*text, *font);
        } else if (auto* line = dynamic_cast<UILineRenderer*>(g)) {
            AddLine(*line);
        }
    }
}

void CanvasBatch::AddImage(const Image& image) {
    const RectTransform* rt = image.rectTransform();
    const Color color = image.color();
    if (!rt || !(color.a > 0.0f)) return;
    const bool filled = image.imageType() == ImageType::Filled;
    if (filled && !(image.fillAmount() > 0.0f)) return;
    const Rect r = rt->rect();
    if (!(r.width > 0.0f) || !(r.height > 0.0f)) return;
    const Matrix4x4 m = rt->localToWorldMatrix();
    const float sx = ColumnLength(m, 0), sy = ColumnLength(m, 1);
    // Both scales are divisors below.
    if (!(sx > 0.0f) || !(sy > 0.0f)) return;

    // A rounded rectangle of radius 0 is a plain one, which is what an image without a sprite
    // gets.
    float kind = kRoundedRect, radius = 0.0f;
    if (const Sprite* sprite = image.sprite()) {
        if (sprite->shape() == SpriteShape::Disc) kind = kEllipse;
        if (sprite->shape() == SpriteShape::RoundedRectangle) radius = sprite->cornerRadius() * sx;
    }
    // Half sizes in pixels describe the true shape; the quad itself is made larger below.
    const float halfX = r.width * 0.5f * sx, halfY = r.height * 0.5f * sy;
    const float fillAmount = filled ? image.fillAmount() : 1.0f;
    const Vector2 centre = r.center();
    // One pixel of margin is 1 / scale canvas units. With a width of 100 and sx = 2, ex is 50.5
    // and the local x at the corner is 101, one pixel beyond halfX = 100.
    const float ex = r.width * 0.5f + kEdgePixels / sx, ey = r.height * 0.5f + kEdgePixels / sy;
    const Rgba c = ToBytes(color);
    auto v = [&](float lx, float ly) {
        const Vector2 p = ToScreen(m, centre.x + lx, centre.y + ly);
        // Local coordinates are pixels from the centre along the rectangle's own axes, so the
        // shape's measures hold for a rotated image too.
        _vertices.push_back({p.x, p.y, lx * sx, ly * sy, c.v[0], c.v[1], c.v[2], c.v[3], kind, halfX, halfY,
                             radius, static_cast<float>(image.fillMethod()), fillAmount,
                             static_cast<float>(image.fillOrigin()), image.fillClockwise() ? 1.0f : 0.0f});
    };
    v(-ex, -ey);
    v(ex, -ey);
    v(ex, ey);
    v(-ex, ey);
}

void CanvasBatch::AddText(const Text& text, FontAtlas& font) {
    const RectTransform* rt = text.rectTransform();
    const Color color = text.color();
    const std::string& s = text.text();
    const int size = text.drawnFontSize();
    if (!rt || s.empty() || !(color.a > 0.0f) || size <= 0 || !font.ready()) return;
    const Matrix4x4 m = rt->localToWorldMatrix();
    const Rect r = rt->rect();
    Color halo = text.outlineColor();
    // The outline fades together with its text.
    halo.a *= color.a;
    const float w = text.outlineWidth();
    if (halo.a > 0.0f && w > 0.0f) {
        // Eight offset copies under the text: a halo of even width for any glyph, at no
        // shader cost.
        constexpr float kDiagonal = 0.7071f;
        const Vector2 offsets[8] = {{1, 0},
                                    {-1, 0},
                                    {0, 1},
                                    {0, -1},
                                    {kDiagonal, kDiagonal},
                                    {-kDiagonal, kDiagonal},
                                    {kDiagonal, -kDiagonal},
                                    {-kDiagonal, -kDiagonal}};
        for (const Vector2 o : offsets) {
            // The shift is made in canvas units before the matrix is applied, so the outline
            // scales and turns with the text.
            const Rect shifted(r.x + o.x * w, r.y + o.y * w, r.width, r.height);
            AddTextIn(m, shifted, s, size, text.lineSpacing(), text.alignment(), halo, font);
        }
    }
    // The text goes in after its halo so that it is drawn over it.
    AddTextIn(m, r, s, size, text.lineSpacing(), text.alignment(), color, font);
}

void CanvasBatch::AddLabel(Rect pixels, const std::string& s, const GUIStyle& style, FontAtlas& font) {
    if (s.empty() || !(style.textColor.a > 0.0f) || style.fontSize <= 0 || !font.ready()) return;
    // The rectangle is already in pixels, so the identity matrix leaves one layout unit equal to
    // one pixel.
    AddTextIn(Matrix4x4::identity(), pixels, s, style.fontSize, 1.0f, style.alignment, style.textColor, font);
}

void CanvasBatch::AddScreenLine(Vector2 a, Vector2 b, float thickness, Color color) {
    if (!(color.a > 0.0f) || !(thickness > 0.0f)) return;
    const Rgba c = ToBytes(color);
    AddCapsule(a, b, thickness * 0.5f, c.v);
}

void CanvasBatch::AddTextIn(const Matrix4x4& m, Rect r, const std::string& s, int fontSize, float lineSpacing,
                            TextAnchor alignment, Color color, FontAtlas& font) {
    const float sx = ColumnLength(m, 0);
    if (!(sx > 0.0f)) return;

    // Layout in the rectangle's canvas units; k converts atlas pixels to them.
    const float k = static_cast<float>(fontSize) / font.emPixels();
    const float ascent = font.ascent() * k, descent = font.descent() * k;
    // Descent is negative below the baseline, so subtracting it adds to the height.
    const float lineHeight = (font.ascent() - font.descent() + font.lineGap()) * k * lineSpacing;
    int lines = 1;
    for (const char ch : s)
        if (ch == '\n') ++lines;
    // Only the steps between baselines use the line height. Two lines with a step of 20, ascent 15
    // and descent -5 make 20 + 20 = 40.
    const float blockHeight = static_cast<float>(lines - 1) * lineHeight + (ascent - descent);

    const int anchor = static_cast<int>(alignment);
    // This relies on TextAnchor running row by row, three to a row: value 5 gives column 2 and row
    // 1, which is middle right.
    const int column = anchor % 3, row = anchor / 3; // left/centre/right, upper/middle/lower
    float top = r.yMax();
    // A block of 40 centred on y = 50 starts at 70. With an ascent of 15 and a step of 20 its
    // baselines are 55 and 35, and a descent of -5 ends it at 30.
    if (row == 1) top = r.center().y + blockHeight * 0.5f;
    if (row == 2) top = r.yMin() + blockHeight;
    float baseline = top - ascent;

    // Screen pixels covered by one atlas pixel, handed on in shapeX: font size 16 from a 32-pixel
    // em at scale 2 gives 1.
    const float pixelsPerAtlasPixel = k * sx;
    const Rgba c = ToBytes(color);
    std::size_t lineStart = 0;
    // The <= lets a trailing newline open one last empty line, in step with the count in `lines`.
    // The last line sets lineStart to size + 1, which ends the loop.
    while (lineStart <= s.size()) {
        std::size_t lineEnd = s.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = s.size();

        // The first pass only measures, since centred and right-aligned lines need their width
        // before the first glyph is placed. It has to treat '\r', tabs and kerning just as the
        // second pass does, or the alignment drifts.
        float width = 0.0f;
        std::uint32_t previous = 0;
        for (std::size_t i = lineStart; i < lineEnd;) {
            std::uint32_t cp = NextCodepoint(s, i);
            if (cp == '\r') continue;
            if (cp == '\t') cp = ' ';
            width += (font.Find(cp).advance + font.Kerning(previous, cp)) * k;
            previous = cp;
        }
        float pen = r.xMin();
        if (column == 1) pen = r.center().x - width * 0.5f;
        if (column == 2) pen = r.xMax() - width;

        // A previous character of 0 lies outside the kerning table, so the first glyph of a line
        // is not kerned.
        previous = 0;
        for (std::size_t i = lineStart; i < lineEnd;) {
            std::uint32_t cp = NextCodepoint(s, i);
            if (cp == '\r') continue;
            if (cp == '\t') cp = ' ';
            const FontAtlas::Glyph& g = font.Find(cp);
            pen += font.Kerning(previous, cp) * k;
            previous = cp;
            // Glyphs without a picture, such as a space, only move the pen.
            if (g.visible) {
                const float x0 = pen + g.x0 * k, x1 = pen + g.x1 * k;
                const float y0 = baseline + g.y0 * k, y1 = baseline + g.y1 * k;
                auto v = [&](float x, float y, float u, float t) {
                    const Vector2 p = ToScreen(m, x, y);
                    _vertices.push_back({p.x, p.y, u, t, c.v[0], c.v[1], c.v[2], c.v[3], kGlyph,
                                         pixelsPerAtlasPixel, 0, 0, 0, 1, 0, 0});
                };
                // Atlas rows run downwards while y runs upwards, so the bottom corners take v1 and
                // the top corners v0.
                v(x0, y0, g.u0, g.v1);
                v(x1, y0, g.u1, g.v1);
                v(x1, y1, g.u1, g.v0);
                v(x0, y1, g.u0, g.v0);
            }
            pen += g.advance * k;
        }
        baseline -= lineHeight;
        lineStart = lineEnd + 1;
    }
}

void CanvasBatch::AddLine(UILineRenderer& line) {
    // The flag is cleared ahead of the early returns, so a line that draws nothing does not stay
    // dirty.
    line.ClearVerticesDirty();
    const RectTransform* rt = line.rectTransform();
    const std::vector<Vector2>& points = line.points();
    const Color color = line.color();
    if (!rt || points.empty() || !(color.a > 0.0f)) return;
    const Matrix4x4 m = rt->localToWorldMatrix();
    // Thickness follows the x scale alone, even where the y scale differs.
    const float radius = line.lineThickness() * 0.5f * ColumnLength(m, 0);
    if (!(radius > 0.0f)) return;
    const Rgba c = ToBytes(color);
    Vector2 a = ToScreen(m, points[0].x, points[0].y);
    // A single point becomes a capsule of length 0, a round dot.
    if (points.size() == 1) AddCapsule(a, a, radius, c.v);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Vector2 b = ToScreen(m, points[i].x, points[i].y);
        // Neighbouring capsules share an end point, and their round caps fill the joint between
        // them.
        AddCapsule(a, b, radius, c.v);
        a = b;
    }
}

void CanvasBatch::AddCapsule(Vector2 a, Vector2 b, float radius, const std::uint8_t rgba[4]) {
    const Vector2 d(b.x - a.x, b.y - a.y);
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // A segment of almost no length has no usable direction and would divide by nearly 0; the x
    // axis stands in for it.
    const Vector2 along = length > 1e-4f ? Vector2(d.x / length, d.y / length) : Vector2(1.0f, 0.0f);
    const Vector2 across(-along.y, along.x);
    const Vector2 centre((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
    const float halfLength = length * 0.5f;
    // From (0, 0) to (10, 0) with radius 2, halfLength is 5, ex is 5 + 2 + 1 = 8 and ey is 3.
    const float ex = halfLength + radius + kEdgePixels, ey = radius + kEdgePixels;
    auto v = [&](float lx, float ly) {
        // Local coordinates are measured along and across the segment from its middle, which
        // leaves the half length and the radius as the only measures the shape needs.
        _vertices.push_back({centre.x + along.x * lx + across.x * ly, centre.y + along.y * lx + across.y * ly,
                             lx, ly, rgba[0], rgba[1], rgba[2], rgba[3], kCapsule, halfLength, radius, 0, 0,
                             1, 0, 0});
    };
    v(-ex, -ey);
    v(ex, -ey);
    v(ex, ey);
    v(-ex, ey);
}

} // namespace Engine
