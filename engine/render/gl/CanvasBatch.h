#pragma once

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/ui/GUIStyle.h"

#include <string>

#include <cstdint>
#include <vector>

namespace Engine {

class Canvas;
class Matrix4x4;
class FontAtlas;
class Graphic;
class Image;
class Text;
class UILineRenderer;

// The 2D geometry of a frame as quads for the renderer's one UI program (see the UI shader in
// GLShaderSources.h for what each vertex field means). Positions are framebuffer pixels, origin
// bottom left, which is what a screen-space canvas's world positions already are. Vectors are
// kept between frames, so a frame allocates nothing once they have grown.
class CanvasBatch {
public:
    struct Vertex {
        float x, y;
        float localX, localY;
        std::uint8_t r, g, b, a;
        float kind, shapeX, shapeY, shapeZ;
        float fillMethod, fillAmount, fillOrigin, fillClockwise;
    };

    void Clear() { _vertices.clear(); }
    // A rectangle shading from `bottom` to `top` (a camera's sky).
    void AddGradient(Rect pixels, Color bottom, Color top);
    // Every graphic the canvas shows, in its drawing order. Texts are skipped without a font;
    // characters met for the first time are baked into its atlas.
    void AddCanvas(const Canvas& canvas, FontAtlas* font);

    void AddImage(const Image& image);
    void AddText(const Text& text, FontAtlas& font);
    void AddLine(UILineRenderer& line);
    // An immediate-mode label in a rectangle of framebuffer pixels (origin bottom left).
    void AddLabel(Rect pixels, const std::string& text, const GUIStyle& style, FontAtlas& font);
    // A round-capped line between two framebuffer points.
    void AddScreenLine(Vector2 a, Vector2 b, float thickness, Color color);

    const std::vector<Vertex>& vertices() const { return _vertices; }
    int quadCount() const { return static_cast<int>(_vertices.size() / 4); }

private:
    void AddTextIn(const Matrix4x4& m, Rect r, const std::string& s, int fontSize, float lineSpacing,
                   TextAnchor alignment, Color color, FontAtlas& font);
    void AddCapsule(Vector2 a, Vector2 b, float radius, const std::uint8_t rgba[4]);

    std::vector<Vertex> _vertices;
    std::vector<Graphic*> _graphics;
};

} // namespace Engine
