/*
 * Draws a frame of the scene and its 2D overlay with OpenGL, for desktop GL and GLES alike.
 * Initialize builds the shader programs, vertex arrays and buffers, and Render does nothing until
 * it has succeeded. Render first gathers the skies, canvases, debug lines and labels into one quad
 * batch and uploads it, then collects the meshes, lines and particle systems once for all cameras.
 * DrawCamera then draws the sky, meshes, lines and particles into that camera's rectangle, and the
 * overlay quads go on top at the end. The scratch lists are members refilled as the frame
 * proceeds, so the order of the steps matters. Calls that touch GL need the context current,
 * Shutdown included.
 */
#include "engine/render/gl/GLRenderer.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Mesh.h"
#include "engine/core/Debug.h"
#include "engine/core/Matrix4x4.h"
#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/gl/GL.h"
#include "engine/render/gl/GLShaderSources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImmediateGUI.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace Engine {

namespace {

// Below this alpha a mesh colour counts as translucent: drawn blended, after the opaque ones.
constexpr float kOpaqueAlpha = 1.0f - 0.5f / 255.0f;

// Attribute locations, as the shaders declare them.
enum LitAttribute { kPosition = 0, kNormal = 1, kModel0 = 2, kNormal0 = 6, kInstanceColor = 9 };
// Used by both the particle and the line vertex arrays, which feed the same program.
enum ParticleAttribute { kCorner = 0, kPositionSize = 1, kParticleColor = 2 };
enum UiAttribute { kUiPosition = 0, kUiLocal = 1, kUiColor = 2, kUiShape = 3, kUiFill = 4 };

// With a buffer bound, GL reads the pointer argument of attribute and index calls as a byte offset
// into that buffer, hence the cast.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Grows the buffer when needed and replaces its contents; a fresh store each time, so the
// driver never waits for a frame still reading the old one.
void Upload(GLenum target, GLuint buffer, const void* data, std::size_t bytes, std::size_t& capacity) {
    // The buffer keeps its name when its store is replaced, so attribute pointers already recorded
    // in a vertex array go on reading from it.
    glBindBuffer(target, buffer);
    // `capacity` belongs to the caller and must stay paired with one buffer. It at least doubles
    // on growth: from 1000 bytes, a need of 1200 gives 2000, while a need of 5000 gives 5000.
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Nearest whole pixel, with halves going away from zero: 2.5 gives 3 and -2.5 gives -3.
int Round(float v) {
    return static_cast<int>(std::lround(v));
}

} // namespace

// Sets a default light so that a scene is lit before anyone calls SetLight. SetLight only stores
// values, so it needs no context.
GLRenderer::GLRenderer() {
    SetLight(Vector3(0.35f, -1.0f, 0.55f), Color(0.65f, 0.65f, 0.65f), Color(0.45f, 0.45f, 0.45f));
}

// Deletes no GL objects, as the context may already be gone; Shutdown has to run before that.
GLRenderer::~GLRenderer() = default;

// `direction` is the way the light travels. It is stored normalised and reversed, as the shader is
// given the vector towards the light: light falling straight down, (0, -1, 0), is kept as (0, 1,
// 0). The new values reach the shader when the next camera draws its meshes.
void GLRenderer::SetLight(Vector3 direction, Color color, Color ambient) {
    const Vector3 d = direction.normalized();
    _toLight = Vector3(-d.x, -d.y, -d.z);
    _lightColor = color;
    _ambient = ambient;
}

bool GLRenderer::Initialize() {
    // Frees what an earlier call created, since the glGen calls below would overwrite the old
    // names and leak the objects.
    Shutdown();
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        Debug::LogError("Renderer: no current OpenGL context");
        return false;
    }
    // GLES version strings begin with this prefix and desktop ones with the version number, so it
    // tells which shader header the sources need.
    _gles = std::strncmp(version, "OpenGL ES", 9) == 0;
    const char* header = _gles ? GLShaderSources::kEsHeader : GLShaderSources::kDesktopHeader;
    std::string error;
    // Building stops at the first program that fails, so `error` belongs to that one. Shutdown
    // then frees those already built.
    if (!_lit.Build("lit", header, GLShaderSources::kLitVertex, GLShaderSources::kLitFragment, error) ||
        !_particle.Build("particle", header, GLShaderSources::kParticleVertex,
                         GLShaderSources::kParticleFragment, error) ||
        !_ui.Build("ui", header, GLShaderSources::kUiVertex, GLShaderSources::kUiFragment, error)) {
        Debug::LogError("Renderer: shaders do not build on " + std::string(version) + ": " + error);
        Shutdown();
        return false;
    }
    // Locations hold for this link of the program only, so they are looked up again after each
    // build. A location of -1 does no harm: GL ignores writes to it.
    _litViewProjection = _lit.Uniform("u_viewProjection");
    _litToLight = _lit.Uniform("u_toLight");
    _litLightColor = _lit.Uniform("u_lightColor");
    _litAmbient = _lit.Uniform("u_ambient");
    _particleViewProjection = _particle.Uniform("u_viewProjection");
    _particleRight = _particle.Uniform("u_cameraRight");
    _particleUp = _particle.Uniform("u_cameraUp");
    _uiFramebufferSize = _ui.Uniform("u_framebufferSize");
    _uiAtlas = _ui.Uniform("u_atlas");
    _uiDistanceScale = _ui.Uniform("u_atlasDistanceScale");

    // Meshes: their own vertices and indices, plus the shared per-instance buffer whose
    // attributes are pointed at each group's first instance when it is drawn.
    glGenBuffers(1, &_instanceVbo);
    glGenVertexArrays(PRIMITIVE_TYPE_COUNT, _meshVao);
    glGenBuffers(PRIMITIVE_TYPE_COUNT, _meshVbo);
    glGenBuffers(PRIMITIVE_TYPE_COUNT, _meshEbo);
    for (int t = 0; t < PRIMITIVE_TYPE_COUNT; ++t) {
        const Mesh& mesh = Mesh::Get(static_cast<PrimitiveType>(t));
        // The vertex array records what follows: enabled attributes, their divisors, the index
        // buffer, and for each attribute pointer the array buffer bound at that moment. It must
        // therefore be bound first.
        glBindVertexArray(_meshVao[t]);
        glBindBuffer(GL_ARRAY_BUFFER, _meshVbo[t]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(Mesh::Vertex)),
                     mesh.vertices().data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(kPosition);
        // This and the normal's offset rely on Mesh::Vertex starting with the position, with the
        // normal straight after it.
        glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Mesh::Vertex), Offset(0));
        glEnableVertexAttribArray(kNormal);
        glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Mesh::Vertex), Offset(sizeof(Vector3)));
        // The index buffer binding is part of the vertex array, so drawing a mesh later needs no
        // index buffer bind of its own.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _meshEbo[t]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                     mesh.indices().data(), GL_STATIC_DRAW);
        // A matrix attribute takes one location per column: 2 to 5 for the model matrix, 6 to 8
        // for the normal matrix, then 9 for the colour. Divisor 1 moves them on once per instance
        // instead of once per vertex. Their pointers are left unset until DrawCamera knows the
        // group.
        for (int a = kModel0; a <= kInstanceColor; ++a) {
            glEnableVertexAttribArray(static_cast<GLuint>(a));
            glVertexAttribDivisor(static_cast<GLuint>(a), 1);
        }
        _meshIndexCount[t] = static_cast<int>(mesh.indices().size());
        _meshFlat[t] = mesh.isFlat();
    }

    // Particles: one quad of corners, instanced.
    static const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f,  0.5f,
                                    -0.5f, -0.5f, 0.5f, 0.5f,  -0.5f, 0.5f};
    glGenVertexArrays(1, &_particleVao);
    glGenBuffers(1, &_particleCornerVbo);
    glGenBuffers(1, &_particleVbo);
    glBindVertexArray(_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, _particleCornerVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(kCorner);
    glVertexAttribPointer(kCorner, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), Offset(0));
    glBindBuffer(GL_ARRAY_BUFFER, _particleVbo);
    glEnableVertexAttribArray(kPositionSize);
    // Position and size share one four-float attribute, and the colour follows 16 bytes in.
    // ParticleInstance must keep that layout, which the line vertices use too.
    glVertexAttribPointer(kPositionSize, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), Offset(0));
    glVertexAttribDivisor(kPositionSize, 1);
    glEnableVertexAttribArray(kParticleColor);
    glVertexAttribPointer(kParticleColor, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          Offset(4 * sizeof(float)));
    glVertexAttribDivisor(kParticleColor, 1);

    // Line strips go through the particle program, one vertex per entry: attribute 0 (the corner)
    // stays off, and lines draw with the corner axes at zero, so each vertex stays where it is.
    glGenVertexArrays(1, &_lineVao);
    glGenBuffers(1, &_lineVbo);
    glBindVertexArray(_lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, _lineVbo);
    // The same struct as for particles, but with no divisor: here an entry is a vertex, not an
    // instance.
    glEnableVertexAttribArray(kPositionSize);
    glVertexAttribPointer(kPositionSize, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), Offset(0));
    glEnableVertexAttribArray(kParticleColor);
    glVertexAttribPointer(kParticleColor, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          Offset(4 * sizeof(float)));

    // UI: one vertex stream of quads and an index list shared by every quad.
    using V = CanvasBatch::Vertex;
    glGenVertexArrays(1, &_uiVao);
    glGenBuffers(1, &_uiVbo);
    glGenBuffers(1, &_uiEbo);
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiVbo);
    glEnableVertexAttribArray(kUiPosition);
    glVertexAttribPointer(kUiPosition, 2, GL_FLOAT, GL_FALSE, sizeof(V), Offset(offsetof(V, x)));
    glEnableVertexAttribArray(kUiLocal);
    glVertexAttribPointer(kUiLocal, 2, GL_FLOAT, GL_FALSE, sizeof(V), Offset(offsetof(V, localX)));
    glEnableVertexAttribArray(kUiColor);
    // The colour is stored as bytes and normalised by GL, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(kUiColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), Offset(offsetof(V, r)));
    glEnableVertexAttribArray(kUiShape);
    // Reads four floats in a row starting at `kind`, as the next attribute does from `fillMethod`;
    // the fields after each must stay adjacent and in order in CanvasBatch::Vertex.
    glVertexAttribPointer(kUiShape, 4, GL_FLOAT, GL_FALSE, sizeof(V), Offset(offsetof(V, kind)));
    glEnableVertexAttribArray(kUiFill);
    glVertexAttribPointer(kUiFill, 4, GL_FLOAT, GL_FALSE, sizeof(V), Offset(offsetof(V, fillMethod)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _uiEbo);
    // Unbound so that a later index buffer bind cannot change the UI vertex array by accident.
    glBindVertexArray(0);

    // Until a font loads, the atlas unit holds one blank texel.
    const std::uint8_t blank = 0;
    // GL assumes by default that pixel rows start at multiples of 4 bytes. Single-channel rows are
    // tightly packed, so another width would be read skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, &_blankTexture);
    glBindTexture(GL_TEXTURE_2D, _blankTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &blank);
    // The default minifying filter expects mipmaps; with just one level the texture would be
    // incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // GL keeps an error recorded until it is read, so one check at the end covers the setup calls
    // above.
    const GLenum status = glGetError();
    if (status != GL_NO_ERROR) {
        Debug::LogError("Renderer: OpenGL error " + std::to_string(status) + " while setting up on " +
                        version);
        Shutdown();
        return false;
    }
    // Set last, so Render stays idle after a setup that failed at any step.
    _ready = true;
    return true;
}

// Also cleans up after an Initialize that failed halfway: names still zero are skipped, and freed
// ones are set back to zero, so they are not deleted twice.
void GLRenderer::Shutdown() {
    _lit.Destroy();
    _particle.Destroy();
    _ui.Destroy();
    // The three mesh arrays are generated together, so the first vertex array stands for all of
    // them. That is why the buffer names need no clearing of their own.
    if (_meshVao[0]) {
        glDeleteVertexArrays(PRIMITIVE_TYPE_COUNT, _meshVao);
        glDeleteBuffers(PRIMITIVE_TYPE_COUNT, _meshVbo);
        glDeleteBuffers(PRIMITIVE_TYPE_COUNT, _meshEbo);
    }
    std::fill(std::begin(_meshVao), std::end(_meshVao), 0u);
    auto freeBuffer = [](unsigned& b) {
        if (b) glDeleteBuffers(1, &b);
        b = 0;
    };
    auto freeArray = [](unsigned& a) {
        if (a) glDeleteVertexArrays(1, &a);
        a = 0;
    };
    auto freeTexture = [](unsigned& t) {
        if (t) glDeleteTextures(1, &t);
        t = 0;
    };
    freeBuffer(_instanceVbo);
    freeBuffer(_particleCornerVbo);
    freeBuffer(_particleVbo);
    freeBuffer(_lineVbo);
    freeArray(_lineVao);
    freeBuffer(_uiVbo);
    freeBuffer(_uiEbo);
    freeArray(_particleVao);
    freeArray(_uiVao);
    freeTexture(_atlasTexture);
    freeTexture(_blankTexture);
    _instanceCapacity = _particleCapacity = _lineCapacity = _uiCapacity = 0;
    // Must go back to zero along with the index buffer: otherwise UploadUi would take a new, empty
    // buffer for one already filled and draw from it.
    _uiIndexQuads = 0;
    _ready = false;
}

// Loads the font on the first frame that has a canvas or a label, so a scene without text does not
// pay for it. Failure is logged and leaves `_font` not ready, which Render checks before using it.
void GLRenderer::EnsureFont() {
    if (_fontTried) return;
    // Set before the attempt, so a missing or damaged file is read and reported once rather than
    // on every frame.
    _fontTried = true;
    std::string bytes, error;
    try {
        bytes = AssetDatabase::ReadFile(kFontPath);
    } catch (const AssetError& e) {
        Debug::LogError(std::string("Renderer: no font, texts are not drawn: ") + e.what());
        return;
    }
    if (!_font.Build(std::move(bytes), error)) {
        Debug::LogError(std::string("Renderer: no font, texts are not drawn: ") + kFontPath + ": " + error);
        return;
    }
    glGenTextures(1, &_atlasTexture);
    glBindTexture(GL_TEXTURE_2D, _atlasTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _font.width(), _font.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 _font.pixels().data());
    // Linear filtering blends the distances of neighbouring texels, which is what keeps glyph
    // edges smooth when the text is drawn at another size than it was baked.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    int first = 0, end = 0;
    _font.TakeChangedRows(first, end); // all uploaded just now
}

// Draws one whole frame into `framebuffer`, where 0 is the context's default one. The draw count
// is reset before the early return, so a skipped frame reports zero.
void GLRenderer::Render(int width, int height, unsigned framebuffer) {
    _drawCalls = 0;
    if (!_ready || width <= 0 || height <= 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    // glClear obeys the scissor box and the write masks, so whatever was left set must be undone
    // first or parts of the old image would survive.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFrontFace(
        GL_CW); // the view matrix mirrors z: triangles outward-counter-clockwise in the world land clockwise
    glCullFace(GL_BACK);
    // Alpha has its own factors so that blending leaves an opaque target opaque. Alpha 0.5 over
    // 1.0 gives 0.5 + 1.0 * 0.5 = 1.0, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Lets a surface at exactly the stored depth pass, so of two at equal depth the later one
    // shows.
    glDepthFunc(GL_LEQUAL);

    const std::vector<Camera*>& cameras = Camera::allCameras();
    const std::vector<Canvas*>& canvases = Canvas::RootCanvases();
    if (!canvases.empty() || ImmediateGUI::labelCount() > 0) EnsureFont();

    // Every 2D quad of the frame in one upload: the cameras' skies first, then the canvases.
    _batch.Clear();
    // Runs parallel to `cameras`: an entry for every camera, holding the index of its sky quad, or
    // -1 when it has none.
    _skyQuads.clear();
    for (const Camera* camera : cameras) {
        if (camera->clearFlags() == CameraClearFlags::Skybox) {
            // Taken before the quad is added, so the count is the index the new quad will get.
            _skyQuads.push_back(_batch.quadCount());
            _batch.AddGradient(camera->pixelRect(), camera->backgroundColor(), camera->skyTopColor());
        } else {
            _skyQuads.push_back(-1);
        }
    }
    // Quads from here on form the overlay, drawn in one call after the last camera.
    const int firstCanvasQuad = _batch.quadCount();
    for (const Canvas* canvas : canvases)
        _batch.AddCanvas(*canvas, _font.ready() ? &_font : nullptr);
    // Debug lines through the main camera, then the immediate-mode labels, over the canvases.
    const Camera* mainCamera = Gizmos::lines().empty() ? nullptr : Camera::main();
    // Null when there are no lines to draw or no main camera; both skip the block.
    if (mainCamera) {
        // Two pixels at least, growing with the image beyond a height of 1280: at 1920 it is 3.
        const float thickness = std::max(2.0f, static_cast<float>(height) / 640.0f);
        for (const Gizmos::Line& line : Gizmos::lines()) {
            const Vector3 a = mainCamera->WorldToScreenPoint(line.from);
            const Vector3 b = mainCamera->WorldToScreenPoint(line.to);
            // A line reaching behind the camera would project mirrored; debug lines just skip it.
            if (a.z > 0.0f && b.z > 0.0f)
                _batch.AddScreenLine(Vector2(a.x, a.y), Vector2(b.x, b.y), thickness, line.color);
        }
    }
    if (_font.ready()) {
        const ImmediateGUI::LabelCommand* labels = ImmediateGUI::labels();
        for (std::size_t i = 0; i < ImmediateGUI::labelCount(); ++i) {
            const Rect& r = labels[i].position; // top-left origin
            // Flips the label to a bottom-left origin by finding its lower edge: in an image 720
            // high, a label at y 10 with height 30 starts at 720 - 10 - 30 = 680.
            _batch.AddLabel(Rect(r.x, static_cast<float>(height) - r.y - r.height, r.width, r.height),
                            labels[i].text, labels[i].style, _font);
        }
    }
    // Must come after the last quad is added and before the first camera, since the skies are
    // drawn from this same buffer.
    UploadUi();
    // The printable ASCII no text has asked for yet, two glyphs a frame (the costliest glyph is
    // some 190,000 distance-field steps): a text that shows later finds its glyphs baked.
    if (_font.ready()) _font.BakeAhead(2);
    // Asked for after the texts are laid out and BakeAhead has run, so glyphs baked this frame are
    // in the texture before any quad is drawn. Whole rows are sent because they lie contiguous in
    // pixels(): rows [40, 82) are 42 rows starting at byte 40 * width.
    int firstRow = 0, endRow = 0;
    if (_font.ready() && _font.TakeChangedRows(firstRow, endRow)) {
        glBindTexture(GL_TEXTURE_2D, _atlasTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, _font.width(), endRow - firstRow, GL_RED,
                        GL_UNSIGNED_BYTE,
                        _font.pixels().data() + static_cast<std::size_t>(firstRow) * _font.width());
    }

    // Gathered once and shared by all cameras. The line and particle lists hold plain pointers, so
    // they are rebuilt each frame rather than kept.
    _meshes.clear();
    _particleSystems.clear();
    _lines.clear();
    if (!cameras.empty()) {
        CollectDrawables();
        for (const Gizmos::Solid& solid : Gizmos::solids())
            PushMesh(solid.matrix, solid.color, static_cast<int>(solid.mesh));
    }
    for (std::size_t i = 0; i < cameras.size(); ++i)
        DrawCamera(*cameras[i], _skyQuads[i], width, height);

    // The overlay covers the full image in pixel coordinates, whatever rectangle the last camera
    // used, and lies over the scene regardless of depth.
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    DrawUiQuads(firstCanvasQuad, _batch.quadCount() - firstCanvasQuad, width, height);

    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
}

// Queues one mesh instance for this frame. `type` and the colour's alpha later decide which draw
// it joins, and `position` gives its depth when it is translucent.
void GLRenderer::PushMesh(const Matrix4x4& m, Color color, int type) {
    MeshItem item;
    std::memcpy(item.model, m.data(), sizeof item.model);
    // Normals take the inverse transpose; the cofactor matrix is that times the
    // determinant, and the shader normalises anyway.
    const Vector3 a(m.GetColumn(0)), b(m.GetColumn(1)), c(m.GetColumn(2));
    // Scaling by (2, 1, 1) gives the diagonal (1, 2, 2), twice the inverse transpose (0.5, 1, 1).
    // Nothing is divided, so a matrix flattened to zero along an axis yields no infinities.
    Vector3 n[3] = {Vector3::Cross(b, c), Vector3::Cross(c, a), Vector3::Cross(a, b)};
    // This dot product is the determinant, negative when the matrix mirrors. The cofactors would
    // then point the normals inwards, so they are negated: for a scale of (-1, 1, 1) the diagonal
    // (1, -1, -1) becomes (-1, 1, 1).
    const float sign = Vector3::Dot(a, n[0]) < 0.0f ? -1.0f : 1.0f;
    for (int k = 0; k < 3; ++k) {
        item.normal[3 * k] = n[k].x * sign;
        item.normal[3 * k + 1] = n[k].y * sign;
        item.normal[3 * k + 2] = n[k].z * sign;
    }
    item.color = color;
    item.position = m.GetPosition();
    // The type indexes the per-mesh arrays later, so an out-of-range value must not get through.
    item.type = std::clamp(type, 0, PRIMITIVE_TYPE_COUNT - 1);
    _meshes.push_back(item);
}

// Appends to the lists, which Render has just cleared. Items that would show nothing are dropped
// here, once, instead of for each camera.
void GLRenderer::CollectDrawables() {
    for (const MeshRenderer* renderer : MeshRenderer::allEnabled()) {
        const Color color = renderer->DrawColor();
        // Written as a negation so that a NaN alpha is skipped as well.
        if (!(color.a > 0.0f)) continue;
        PushMesh(renderer->transform().localToWorldMatrix(), color, static_cast<int>(renderer->mesh()));
    }
    for (const LineRenderer* line : LineRenderer::allEnabled()) {
        if (line->positionCount() >= 2 && line->width() > 0.0f && line->DrawColor().a > 0.0f)
            _lines.push_back(line);
    }
    for (const ParticleSystem* particles : ParticleSystem::allEnabled()) {
        if (particles->particleCount() > 0) _particleSystems.push_back(particles);
    }
}

// Fills `_instances` and describes it in `_groups`, each group being a contiguous run drawn by one
// call. It runs again for every camera because the order of translucent meshes depends on the
// view. Opaque groups come first, so the translucent ones blend over them.
void GLRenderer::BuildInstances(const Camera& camera) {
    _instances.clear();
    _groups.clear();
    _depthOrder.clear();
    auto push = [this](const MeshItem& item) {
        Instance in;
        std::memcpy(in.model, item.model, sizeof in.model);
        std::memcpy(in.normal, item.normal, sizeof in.normal);
        in.color[0] = item.color.r;
        in.color[1] = item.color.g;
        in.color[2] = item.color.b;
        in.color[3] = item.color.a;
        _instances.push_back(in);
    };
    // Opaque: one group per mesh type, whatever the order of the scene.
    for (int type = 0; type < PRIMITIVE_TYPE_COUNT; ++type) {
        const int first = static_cast<int>(_instances.size());
        for (const MeshItem& item : _meshes)
            if (item.type == type && item.color.a >= kOpaqueAlpha) push(item);
        const int count = static_cast<int>(_instances.size()) - first;
        if (count) _groups.push_back({type, first, count, false});
    }
    // Translucent: farthest first; neighbours of one mesh type share a draw.
    const Matrix4x4 view = camera.worldToCameraMatrix();
    for (std::size_t i = 0; i < _meshes.size(); ++i)
        if (_meshes[i].color.a < kOpaqueAlpha)
            _depthOrder.emplace_back(view.MultiplyPoint3x4(_meshes[i].position).z, static_cast<int>(i));
    // View-space z is negative in front of the camera, so ascending order puts the farthest first:
    // -12 comes before -3. Equal depths fall back to the index, which keeps their order the same
    // from frame to frame.
    std::sort(_depthOrder.begin(), _depthOrder.end());
    for (const auto& [depth, index] : _depthOrder) {
        const MeshItem& item = _meshes[static_cast<std::size_t>(index)];
        // The translucency check keeps a mesh from joining the last opaque group when the types
        // happen to match. A depth order of cube, cube, sphere, cube makes three groups, of 2, 1
        // and 1.
        if (_groups.empty() || !_groups.back().translucent || _groups.back().type != item.type)
            _groups.push_back({item.type, static_cast<int>(_instances.size()), 0, true});
        push(item);
        ++_groups.back().count;
    }
}

// Draws the scene as one camera sees it. On entry the viewport must cover the whole image, and it
// is set back to that at the end for the next camera's sky.
void GLRenderer::DrawCamera(const Camera& camera, int skyQuad, int width, int height) {
    const Rect pixels = camera.pixelRect();
    const int x = Round(pixels.x), y = Round(pixels.y);
    // At least one pixel, so a tiny rectangle does not round away to nothing.
    const int w = std::max(1, Round(pixels.width)), h = std::max(1, Round(pixels.height));
    // Clearing ignores the viewport, so the scissor box is what confines this camera's clear to
    // its own rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags()) {
    case CameraClearFlags::SolidColor: {
        const Color bg = camera.backgroundColor();
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    case CameraClearFlags::Skybox:
    case CameraClearFlags::Depth:
        // Skybox needs no colour clear, as its gradient quad covers the rectangle; Depth keeps the
        // colours of earlier cameras and draws over them.
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Nothing:
        break;
    }
    if (skyQuad >= 0) {
        // With the depth test off GL writes no depth either, so the sky cannot hide anything drawn
        // after it.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        DrawUiQuads(skyQuad, 1, width, height);
    }

    // Set only after the sky, whose quad is placed in coordinates of the whole framebuffer.
    glViewport(x, y, w, h);
    const Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    BuildInstances(camera);
    if (!_instances.empty()) {
        Upload(GL_ARRAY_BUFFER, _instanceVbo, _instances.data(), _instances.size() * sizeof(Instance),
               _instanceCapacity);
        _lit.Use();
        glUniformMatrix4fv(_litViewProjection, 1, GL_FALSE, viewProjection.data());
        glUniform3f(_litToLight, _toLight.x, _toLight.y, _toLight.z);
        glUniform3f(_litLightColor, _lightColor.r, _lightColor.g, _lightColor.b);
        glUniform3f(_litAmbient, _ambient.r, _ambient.g, _ambient.b);
        glEnable(GL_DEPTH_TEST);
        for (const Group& group : _groups) {
            if (group.translucent) {
                glEnable(GL_BLEND);
                // Translucent meshes are still hidden by nearer opaque ones, but write no depth,
                // so they do not block what is drawn after them.
                glDepthMask(GL_FALSE);
            } else {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
            // A flat mesh has no inside, so both of its faces must show; culling saves work on the
            // closed ones.
            if (_meshFlat[group.type])
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            glBindVertexArray(_meshVao[group.type]);
            // GLES 3.0 has no draw call that starts at a given instance, so the pointers are moved
            // instead: for a group with `first` 10, instance 0 of the draw reads entry 10. The
            // buffer must be bound here, because the pointer calls record the current binding.
            glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
            const std::size_t base = static_cast<std::size_t>(group.first) * sizeof(Instance);
            for (int column = 0; column < 4; ++column)
                glVertexAttribPointer(static_cast<GLuint>(kModel0 + column), 4, GL_FLOAT, GL_FALSE,
                                      sizeof(Instance),
                                      Offset(base + offsetof(Instance, model) + column * 4 * sizeof(float)));
            for (int column = 0; column < 3; ++column)
                glVertexAttribPointer(static_cast<GLuint>(kNormal0 + column), 3, GL_FLOAT, GL_FALSE,
                                      sizeof(Instance),
                                      Offset(base + offsetof(Instance, normal) + column * 3 * sizeof(float)));
            glVertexAttribPointer(kInstanceColor, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  Offset(base + offsetof(Instance, color)));
            glDrawElementsInstanced(GL_TRIANGLES, _meshIndexCount[group.type], GL_UNSIGNED_INT, nullptr,
                                    group.count);
            ++_drawCalls;
        }
    }
    // Lines and particles follow the meshes, so that they are tested against the meshes' depth and
    // blend over their colours.
    DrawLines(camera, viewProjection.data());
    DrawParticles(camera, viewProjection.data());
    // DrawParticles leaves depth writes off.
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
}

// Each segment becomes a quad whose sides stand across the segment and across the view towards
// its start, so it faces the camera. Each quad runs half the width past both of its points, so
// neighbouring segments overlap at their joint and a bend shows no notch; segments of no length add
// nothing.
void GLRenderer::DrawLines(const Camera& camera, const float* viewProjection) {
    _lineVertices.clear();
    const Vector3 eye = camera.transform().position();
    bool translucent = false;
    for (const LineRenderer* line : _lines) {
        const Color c = line->DrawColor();
        // All lines go out in one draw, so a single translucent one turns on blending and turns
        // off depth writes for the whole batch.
        translucent = translucent || c.a < kOpaqueAlpha;
        const float half = 0.5f * line->width();
        const std::vector<Vector3>& points = line->positions();
        for (std::size_t i = 1; i < points.size(); ++i) {
            const Vector3 along = points[i] - points[i - 1];
            const Vector3 across = Vector3::Cross(along, eye - points[i - 1]);
            const float length = across.magnitude(), run = along.magnitude();
            // The cross product also vanishes when the segment points straight at the eye, where
            // no side direction exists. NaN fails the comparison, and infinity is caught by the
            // second test. Passing means `along` is not zero, so the division by `run` below is
            // sound.
            if (!(length > 1e-12f) || !std::isfinite(length)) continue;
            // Both vectors come out half a width long. With width 0.2, a segment from 0 to 1 is
            // drawn from -0.1 to 1.1 and reaches 0.1 to either side.
            const Vector3 side = across * (half / length), cap = along * (half / run);
            const Vector3 a = points[i - 1] - cap, b = points[i] + cap;
            const Vector3 corners[6] = {a - side, a + side, b + side, a - side, b + side, b - side};
            for (const Vector3& p : corners)
                _lineVertices.push_back({{p.x, p.y, p.z, 0.0f}, {c.r, c.g, c.b, c.a}});
        }
    }
    if (_lineVertices.empty()) return;
    Upload(GL_ARRAY_BUFFER, _lineVbo, _lineVertices.data(), _lineVertices.size() * sizeof(ParticleInstance),
           _lineCapacity);
    _particle.Use();
    glUniformMatrix4fv(_particleViewProjection, 1, GL_FALSE, viewProjection);
    // Uniform values stay with the program between draws, so the axes DrawParticles set for the
    // last camera have to be cleared here.
    glUniform3f(_particleRight, 0.0f, 0.0f, 0.0f);
    glUniform3f(_particleUp, 0.0f, 0.0f, 0.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(translucent ? GL_FALSE : GL_TRUE);
    // Which way a quad winds depends on how the segment runs, so culling could drop some of them.
    glDisable(GL_CULL_FACE);
    if (translucent)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    glBindVertexArray(_lineVao);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_lineVertices.size()));
    ++_drawCalls;
}

// Draws the particles of all systems as instances of one quad, turned to the camera by its right
// and up axes. They are tested against depth but do not write it, so overlapping particles blend
// instead of cutting each other off.
void GLRenderer::DrawParticles(const Camera& camera, const float* viewProjection) {
    _particles.clear();
    for (const ParticleSystem* system : _particleSystems) {
        const float size = system->startSize();
        for (const ParticleSystem::Particle& p : system->particles()) {
            const Color c = system->ColorOf(p);
            if (!(c.a > 0.0f)) continue;
            _particles.push_back({{p.position.x, p.position.y, p.position.z, size}, {c.r, c.g, c.b, c.a}});
        }
    }
    if (_particles.empty()) return;
    Upload(GL_ARRAY_BUFFER, _particleVbo, _particles.data(), _particles.size() * sizeof(ParticleInstance),
           _particleCapacity);
    const Vector3 right = camera.transform().right(), up = camera.transform().up();
    _particle.Use();
    glUniformMatrix4fv(_particleViewProjection, 1, GL_FALSE, viewProjection);
    glUniform3f(_particleRight, right.x, right.y, right.z);
    glUniform3f(_particleUp, up.x, up.y, up.z);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBindVertexArray(_particleVao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(_particles.size()));
    ++_drawCalls;
}

void GLRenderer::UploadUi() {
    const int quads = _batch.quadCount();
    if (quads == 0) return;
    // Bound before the index buffer is touched, as that binding would otherwise go into whichever
    // vertex array was current.
    glBindVertexArray(_uiVao);
    if (quads > _uiIndexQuads) {
        // Starts at 256 quads and at least doubles when it grows: 300 quads after 256 give 512.
        // The indices depend on nothing but the quad number, so they are rewritten only on growth.
        _uiIndexQuads = std::max(quads, std::max(256, _uiIndexQuads * 2));
        _quadIndices.resize(static_cast<std::size_t>(_uiIndexQuads) * 6);
        for (std::uint32_t q = 0; q < static_cast<std::uint32_t>(_uiIndexQuads); ++q) {
            std::uint32_t* i = &_quadIndices[q * 6];
            // Two triangles over the quad's four vertices, sharing the diagonal from the first to
            // the third: quad 2 gets 8, 9, 10 and 8, 10, 11.
            i[0] = 4 * q;
            i[1] = 4 * q + 1;
            i[2] = 4 * q + 2;
            i[3] = 4 * q;
            i[4] = 4 * q + 2;
            i[5] = 4 * q + 3;
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _uiEbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(_quadIndices.size() * sizeof(std::uint32_t)),
                     _quadIndices.data(), GL_STATIC_DRAW);
    }
    const auto& v = _batch.vertices();
    Upload(GL_ARRAY_BUFFER, _uiVbo, v.data(), v.size() * sizeof(CanvasBatch::Vertex), _uiCapacity);
    glBindVertexArray(0);
}

// Draws a run of quads from the batch UploadUi sent. Depth test, culling, blending and viewport
// are left to the caller, since a sky is drawn opaque and the overlay blended.
void GLRenderer::DrawUiQuads(int firstQuad, int quadCount, int width, int height) {
    if (quadCount <= 0) return;
    _ui.Use();
    glUniform2f(_uiFramebufferSize, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(_uiAtlas, 0);
    glUniform1f(_uiDistanceScale, _font.ready() ? _font.distanceScale() : 1.0f);
    glActiveTexture(GL_TEXTURE0);
    // Sky gradients can be drawn before any font is loaded, so the blank texel stands in to keep a
    // complete texture on the unit.
    glBindTexture(GL_TEXTURE_2D, _atlasTexture ? _atlasTexture : _blankTexture);
    glBindVertexArray(_uiVao);
    // The start is given in bytes into the index buffer: quad 3 begins at 3 * 6 * 4 = 72.
    glDrawElements(GL_TRIANGLES, quadCount * 6, GL_UNSIGNED_INT,
                   Offset(static_cast<std::size_t>(firstQuad) * 6 * sizeof(std::uint32_t)));
    ++_drawCalls;
}

} // namespace Engine
