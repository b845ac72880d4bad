#pragma once

#include "engine/core/Vector2.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/render/gl/GLRenderer.h"

#include <cstdint>
#include <string>
#include <vector>

struct GLFWwindow;

namespace Engine {

// The desktop window: an OpenGL 3.3 core context in a resizable window (portrait by default),
// drawn at the framebuffer's pixel size, which is what the Screen reports (on high-DPI displays
// more pixels than window units). The left mouse button and the cursor are the pointer; letters,
// digits, space, tab, return, backspace, escape and the arrows are keys. The close button or
// Escape ends the run. While the window is minimised the loop waits and no frames advance.
// Frames last the wall-clock time since the previous one.
class GlfwBackend : public PlatformBackend {
public:
    struct Settings {
        int width = 540; // window size in screen units, before the monitor's content scale
        int height = 960;
        std::string title = "Word Race";
        bool vsync = true;
        // Frames per second at most: -1 the monitor's refresh rate (60 when it gives none), 0 no
        // limit. Drivers that ignore the swap interval (software GL, some virtual displays) would
        // otherwise draw as fast as they can on every core they get.
        int maxFps = -1;
        bool visible = true;
        // Shrinks a window taller than the monitor's work area, keeping its shape.
        bool fitToMonitor = true;
    };

    GlfwBackend();
    explicit GlfwBackend(Settings settings);
    ~GlfwBackend() override;
    GlfwBackend(const GlfwBackend&) = delete;
    GlfwBackend& operator=(const GlfwBackend&) = delete;

    const char* name() const override { return "glfw"; }
    // Opens the window. Returns false, after logging why, when there is no display or the
    // context cannot be made.
    bool Open() override;
    PlatformServices TakeServices() override;
    void PollEvents() override;
    float NextFrameSeconds() override;
    void Render() override;
    // Writes requested screen captures, then shows the frame.
    void EndFrame() override;
    bool ShouldClose() const override;

    int framebufferWidth() const { return _framebufferWidth; }
    int framebufferHeight() const { return _framebufferHeight; }
    GLRenderer& renderer() { return _renderer; }
    const std::string& description() const { return _description; }

    // The engine key of a GLFW key code; KeyCode::None for keys the game does not use.
    static KeyCode KeyFromGlfw(int glfwKey);
    // A cursor position (window units, origin top left) as a screen point (framebuffer pixels,
    // origin bottom left).
    static Vector2 CursorToScreen(double x, double y, int windowWidth, int windowHeight, int framebufferWidth,
                                  int framebufferHeight);

private:
    void Pace();
    static void OnCursor(GLFWwindow* window, double x, double y);
    static void OnMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);
    static void OnIconify(GLFWwindow* window, int iconified);

    void Close();
    Vector2 ToScreen(double x, double y) const {
        return CursorToScreen(x, y, _windowWidth, _windowHeight, _framebufferWidth, _framebufferHeight);
    }
    void UpdateScreenSize();

    Settings _settings;
    GLFWwindow* _window = nullptr;
    bool _glfwStarted = false;
    bool _iconified = false;
    double _lastFrameTime = -1.0;
    double _framePeriod = 0.0; // seconds; 0 unpaced
    double _nextPresent = -1.0;
    int _framebufferWidth = 0, _framebufferHeight = 0;
    int _windowWidth = 0, _windowHeight = 0;
    GLRenderer _renderer;
    std::vector<std::uint8_t> _capture;
    std::string _description;
};

} // namespace Engine
