#pragma once

#include "engine/assets/PrimitiveType.h"
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/gl/CanvasBatch.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/GLProgram.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Engine {

class Camera;
class LineRenderer;
class Matrix4x4;
class ParticleSystem;

// Draws the loaded scenes with OpenGL 3.3 core or GLES 3.0 / WebGL2, whichever context is
// current. Per frame: each camera of Camera::allCameras() in depth order (its viewport, its
// clear, the opaque meshes instanced per mesh type, then translucent ones back to front, then
// line renderers' strips, then particles), then every root canvas in order as one batch of quads. Colours are
// drawn as given; blending keeps the framebuffer's alpha at 1, so captures are opaque. A frame allocates
// nothing once its buffers have grown. Texts use fonts/DejaVuSans-Bold.ttf from the asset folder (the one
// face shipped, so every text is bold), loaded the first time a canvas is shown; without it texts
// are left out, with one error in the log.
class GLRenderer {
public:
    static constexpr const char* kFontPath = "fonts/DejaVuSans-Bold.ttf";

    GLRenderer();
    ~GLRenderer();
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    // Compiles the shaders and makes the buffers in the current context. Returns false, after
    // logging why, when the context cannot run them.
    bool Initialize();
    // Frees every GL object; the same context must be current.
    void Shutdown();
    bool ready() const { return _ready; }
    // True on a GLES / WebGL2 context (the shaders then start with "#version 300 es").
    bool isGles() const { return _gles; }

    // Draws one frame into `framebuffer` (0: the window's), `width` x `height` pixels, which
    // should be the Screen's size.
    void Render(int width, int height, unsigned framebuffer = 0);
    // Draw calls of the last frame.
    int drawCalls() const { return _drawCalls; }

    // The one directional light: the direction it shines along (world space), its colour, and
    // the ambient light every surface gets.
    void SetLight(Vector3 direction, Color color, Color ambient);

    bool fontReady() const { return _font.ready(); }

private:
    struct MeshItem {
        float model[16];
        float normal[9];
        Color color;
        Vector3 position;
        int type;
    };
    struct Instance {
        float model[16];
        float normal[9];
        float color[4];
    };
    struct Group {
        int type;
        int first;
        int count;
        bool translucent;
    };
    struct ParticleInstance {
        float positionSize[4];
        float color[4];
    };

    void CollectDrawables();
    void PushMesh(const Matrix4x4& model, Color color, int type);
    void DrawCamera(const Camera& camera, int skyQuad, int width, int height);
    void BuildInstances(const Camera& camera);
    void DrawParticles(const Camera& camera, const float* viewProjection);
    void DrawLines(const Camera& camera, const float* viewProjection);
    void DrawUiQuads(int firstQuad, int quadCount, int width, int height);
    void UploadUi();
    void EnsureFont();

    bool _ready = false;
    bool _gles = false;
    int _drawCalls = 0;
    Vector3 _toLight;
    Color _lightColor;
    Color _ambient;

    GLProgram _lit, _particle, _ui;
    int _litViewProjection = -1, _litToLight = -1, _litLightColor = -1, _litAmbient = -1;
    int _particleViewProjection = -1, _particleRight = -1, _particleUp = -1;
    int _uiFramebufferSize = -1, _uiAtlas = -1, _uiDistanceScale = -1;

    unsigned _meshVao[PRIMITIVE_TYPE_COUNT] = {}, _meshVbo[PRIMITIVE_TYPE_COUNT] = {},
             _meshEbo[PRIMITIVE_TYPE_COUNT] = {};
    int _meshIndexCount[PRIMITIVE_TYPE_COUNT] = {};
    bool _meshFlat[PRIMITIVE_TYPE_COUNT] = {};
    unsigned _instanceVbo = 0;
    std::size_t _instanceCapacity = 0;
    unsigned _particleVao = 0, _particleCornerVbo = 0, _particleVbo = 0;
    std::size_t _particleCapacity = 0;
    unsigned _lineVao = 0, _lineVbo = 0;
    std::size_t _lineCapacity = 0;
    unsigned _uiVao = 0, _uiVbo = 0, _uiEbo = 0;
    std::size_t _uiCapacity = 0;
    int _uiIndexQuads = 0;
    unsigned _atlasTexture = 0, _blankTexture = 0;

    FontAtlas _font;
    bool _fontTried = false;
    CanvasBatch _batch;

    // Per-frame lists, kept to reuse their storage.
    std::vector<MeshItem> _meshes;
    std::vector<const ParticleSystem*> _particleSystems;
    std::vector<int> _skyQuads;
    std::vector<std::pair<float, int>> _depthOrder;
    std::vector<Instance> _instances;
    std::vector<Group> _groups;
    std::vector<ParticleInstance> _particles;
    std::vector<const LineRenderer*> _lines;
    // Line strips as triangles, in the particle program's vertex layout (size 0: no corner offset).
    std::vector<ParticleInstance> _lineVertices;
    std::vector<std::uint32_t> _quadIndices;
};

} // namespace Engine
