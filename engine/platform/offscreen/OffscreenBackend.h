#pragma once

#include "engine/platform/PlatformBackend.h"
#include "engine/render/gl/GLRenderer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// Real OpenGL rendering with no display: an EGL context on Mesa's surfaceless platform draws
// into a framebuffer object of a chosen size. Frames last a fixed step, as in the headless
// backend, so runs are reproducible. Screenshots, pixel tests and CI use it.
class OffscreenBackend : public PlatformBackend {
public:
    enum class Api { OpenGL, OpenGLES };
    struct Settings {
        int width = 540;
        int height = 960;
        float frameSeconds = 1.0f / 60.0f;
        Api api = Api::OpenGL; // desktop GL 3.3 core, or GLES 3.0 (the browser's shader dialect)
    };

    OffscreenBackend();
    explicit OffscreenBackend(Settings settings);
    ~OffscreenBackend() override;
    OffscreenBackend(const OffscreenBackend&) = delete;
    OffscreenBackend& operator=(const OffscreenBackend&) = delete;

    const char* name() const override { return "offscreen"; }
    // Makes the context and the framebuffer and sets the Screen to their size. Returns false,
    // after logging why, when EGL or its surfaceless platform is missing.
    bool Open() override;
    void PollEvents() override {}
    float NextFrameSeconds() override { return _settings.frameSeconds; }
    void Render() override;
    // Writes the screen captures asked for during the frame.
    void EndFrame() override;
    bool ShouldClose() const override { return false; }

    int width() const { return _settings.width; }
    int height() const { return _settings.height; }
    // The framebuffer as last drawn: RGBA, rows from the bottom up, so that pixel (x, y) is at
    // 4 * (y * width() + x), the screen point (x, y) of the Input and UI coordinates.
    void ReadPixels(std::vector<std::uint8_t>& out);
    std::vector<std::uint8_t> ReadPixels();
    GLRenderer& renderer() { return _renderer; }
    // "OpenGL 4.5 (Core Profile) Mesa ... on llvmpipe ...", once open.
    const std::string& description() const { return _description; }

private:
    void Close();
    bool MakeCurrent();

    Settings _settings;
    void* _display = nullptr; // EGLDisplay
    void* _context = nullptr; // EGLContext
    unsigned _framebuffer = 0, _colorBuffer = 0, _depthBuffer = 0;
    GLRenderer _renderer;
    std::vector<std::uint8_t> _capture;
    std::string _description;
};

} // namespace Engine
