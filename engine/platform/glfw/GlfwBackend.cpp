/*
 * Runs the game in a desktop window through GLFW. Open starts the library, makes the window and
 * its GL context, hooks up the callbacks and starts the renderer, and Close undoes this in
 * reverse. PollEvents lets GLFW call the static callbacks, which find their backend through the
 * window's user pointer and put events into the Input queue. PollEvents belongs before
 * NextFrameSeconds and Render in a frame, since it refreshes the sizes both drawing and pointer
 * mapping use and moves the frame clock past a minimised spell. EndFrame reads captures, swaps and
 * then paces.
 */
#include "engine/platform/glfw/GlfwBackend.h"

#include "engine/audio/openal/OpenALAudioDevice.h"
#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "engine/render/gl/GL.h"
#include "engine/services/ScreenCapture.h"
#include "engine/services/Sharing.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace Engine {

namespace {

// GLFW's error callback carries no user pointer, so the last message sits in one string shared by
// the whole process. Open clears it and quotes it in its log lines.
std::string& LastGlfwError() {
    static std::string message;
    return message;
}

// GLFW only keeps the description alive until the callback returns, so the text is copied. A null
// description falls back to the number, as in "error 65537".
void OnGlfwError(int code, const char* description) {
    LastGlfwError() = description ? description : ("error " + std::to_string(code));
}

// Valid only once Open has set the user pointer; the callbacks use the result without a null test.
GlfwBackend* Owner(GLFWwindow* window) {
    return static_cast<GlfwBackend*>(glfwGetWindowUserPointer(window));
}

} // namespace

// Letters and digits are mapped by offset, which needs both enums to keep them in unbroken runs:
// GLFW_KEY_C is two past GLFW_KEY_A and so becomes KeyCode::A + 2. The named keys have no such
// order and go through the switch.
KeyCode GlfwBackend::KeyFromGlfw(int key) {
    if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + key - GLFW_KEY_A);
    if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + key - GLFW_KEY_0);
    switch (key) {
    case GLFW_KEY_SPACE:
        return KeyCode::Space;
    case GLFW_KEY_TAB:
        return KeyCode::Tab;
    case GLFW_KEY_ESCAPE:
        return KeyCode::Escape;
    case GLFW_KEY_ENTER:
        return KeyCode::Return;
    case GLFW_KEY_KP_ENTER:
        return KeyCode::KeypadEnter;
    case GLFW_KEY_BACKSPACE:
        return KeyCode::Backspace;
    case GLFW_KEY_UP:
        return KeyCode::UpArrow;
    case GLFW_KEY_DOWN:
        return KeyCode::DownArrow;
    case GLFW_KEY_LEFT:
        return KeyCode::LeftArrow;
    case GLFW_KEY_RIGHT:
        return KeyCode::RightArrow;
    default:
        return KeyCode::None;
    }
}

// Scales window units to pixels, then flips y. With a 540 x 960 window on a 1080 x 1920
// framebuffer, the cursor at (100, 200) becomes (200, 1920 - 400) = (200, 1520). A window side of
// zero uses a scale of 1 instead of dividing by it.
Vector2 GlfwBackend::CursorToScreen(double x, double y, int windowWidth, int windowHeight,
                                    int framebufferWidth, int framebufferHeight) {
    const double sx = windowWidth > 0 ? static_cast<double>(framebufferWidth) / windowWidth : 1.0;
    const double sy = windowHeight > 0 ? static_cast<double>(framebufferHeight) / windowHeight : 1.0;
    return Vector2(static_cast<float>(x * sx), static_cast<float>(framebufferHeight - y * sy));
}

GlfwBackend::GlfwBackend() : GlfwBackend(Settings{}) {}

// GLFW refuses a window with a side of zero or less, so both are raised to at least 1.
GlfwBackend::GlfwBackend(Settings settings) : _settings(std::move(settings)) {
    _settings.width = std::max(1, _settings.width);
    _settings.height = std::max(1, _settings.height);
}

// The body runs before the members are destroyed, so Close can still shut _renderer down while the
// context exists.
GlfwBackend::~GlfwBackend() {
    Close();
}

bool GlfwBackend::Open() {
    // Opening again starts from nothing: an earlier window and library session go first.
    Close();
    // GLFW allows this call before glfwInit, and it has to come first for the reason of a failed
    // start to be caught.
    glfwSetErrorCallback(OnGlfwError);
    LastGlfwError().clear();
    if (!glfwInit()) {
        Debug::LogError("Window: no display to open a window on (" + LastGlfwError() + ")");
        return false;
    }
    // Set before the window exists, so that Close ends the library even when window creation
    // fails.
    _glfwStarted = true;
    // Hints hold for the next glfwCreateWindow and are reset by glfwInit, so they belong between
    // the two.
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, _settings.visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    glfwWindowHint(GLFW_COCOA_RETINA_FRAMEBUFFER, GLFW_TRUE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);

    // A portrait window taller than the screen would hide the bottom of the game.
    int width = _settings.width, height = _settings.height;
    GLFWmonitor* monitor = _settings.fitToMonitor ? glfwGetPrimaryMonitor() : nullptr;
    if (monitor) {
        int x = 0, y = 0, areaWidth = 0, areaHeight = 0;
        float scaleX = 1.0f, scaleY = 1.0f;
        glfwGetMonitorWorkarea(monitor, &x, &y, &areaWidth, &areaHeight);
        glfwGetMonitorContentScale(monitor, &scaleX, &scaleY);
        // GLFW_SCALE_TO_MONITOR may enlarge the window by the content scale, so the room is
        // divided by it. A work area 800 high at scale 1 leaves 736: a 540 x 960 window shrinks to
        // 414 x 736. At scale 2 an area of 1600 gives the same numbers.
        const float room = 0.92f * static_cast<float>(areaHeight) / std::max(1.0f, scaleY);
        if (areaHeight > 0 && static_cast<float>(height) > room) {
            width = std::max(1, static_cast<int>(std::lround(width * room / height)));
            height = std::max(1, static_cast<int>(room));
        }
    }
    _window = glfwCreateWindow(width, height, _settings.title.c_str(), nullptr, nullptr);
    if (!_window) {
        Debug::LogError("Window: cannot open a window with OpenGL 3.3 core (" + LastGlfwError() + ")");
        Close();
        return false;
    }
    // A size asked for exactly is kept; where the screen cannot hold it, one line says so.
    if (!_settings.fitToMonitor) {
        int x = 0, y = 0, areaWidth = 0, areaHeight = 0, gotWidth = 0, gotHeight = 0;
        if (GLFWmonitor* primary = glfwGetPrimaryMonitor()) {
            glfwGetMonitorWorkarea(primary, &x, &y, &areaWidth, &areaHeight);
            // With no window manager there is no work area: the whole screen is.
            const GLFWvidmode* mode = glfwGetVideoMode(primary);
            if ((areaWidth <= 0 || areaHeight <= 0) && mode) {
                areaWidth = mode->width;
                areaHeight = mode->height;
            }
        }
        glfwGetWindowSize(_window, &gotWidth, &gotHeight);
        if ((areaWidth > 0 && width > areaWidth) || (areaHeight > 0 && height > areaHeight) ||
            gotWidth != width || gotHeight != height)
            Debug::LogWarning("Window: " + std::to_string(width) + " x " + std::to_string(height) +
                              " asked for, the screen's work area is " + std::to_string(areaWidth) + " x " +
                              std::to_string(areaHeight) + " and the window came out " +
                              std::to_string(gotWidth) + " x " + std::to_string(gotHeight));
    }
    // Has to precede the callbacks below, which reach this object through it.
    glfwSetWindowUserPointer(_window, this);
    // glfwSwapInterval acts on the current context, and the renderer's start and glGetString need
    // one too.
    glfwMakeContextCurrent(_window);
    glfwSwapInterval(_settings.vsync ? 1 : 0);
    int fps = _settings.maxFps;
    if (fps < 0) {
        const GLFWvidmode* mode = glfwGetVideoMode(glfwGetPrimaryMonitor());
        fps = mode && mode->refreshRate > 0 ? mode->refreshRate : 60;
    }
    // 60 frames per second gives about 0.0167 s. A limit of 0 gives a period of 0, which Pace
    // takes as no limit.
    _framePeriod = fps > 0 ? 1.0 / fps : 0.0;
    _nextPresent = -1.0;
    glfwSetCursorPosCallback(_window, OnCursor);
    glfwSetMouseButtonCallback(_window, OnMouseButton);
    glfwSetKeyCallback(_window, OnKey);
    glfwSetWindowIconifyCallback(_window, OnIconify);
    if (!_renderer.Initialize()) {
        Close();
        return false;
    }
    _description = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + " on " +
                   reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    float scaleX = 1.0f, scaleY = 1.0f;
    glfwGetWindowContentScale(_window, &scaleX, &scaleY);
    // 96 dots per inch stands for a scale of 1, so a display at 1.5 reports 144.
    Screen::SetDpi(96.0f * scaleX);
    UpdateScreenSize();
    // A negative time means no frame has been timed yet, so a reopened window does not count the
    // time it was closed.
    _lastFrameTime = -1.0;
    return true;
}

PlatformServices GlfwBackend::TakeServices() {
    PlatformServices services;
    // No sound card leaves the null device in place: the game runs the same, silently.
    services.audio = OpenALAudioDevice::Open();
    // The desktop has no page address to link to: the line carries the options that replay it.
    services.sharing = [window = _window](const Sharing::Item& item) {
        const std::string text =
            item.arguments.empty() ? item.text : item.text + " (wordrace " + item.arguments + ")";
        glfwSetClipboardString(window, text.c_str());
        return Sharing::Outcome::Copied;
    };
    return services;
}

// May be called at any stage and more than once: the window and the library are each undone only
// if they were started. The context is made current first because the renderer shuts down through
// it, and the window goes only after that.
void GlfwBackend::Close() {
    if (_window) {
        glfwMakeContextCurrent(_window);
        _renderer.Shutdown();
        glfwDestroyWindow(_window);
        _window = nullptr;
    }
    if (_glfwStarted) glfwTerminate();
    _glfwStarted = false;
}

// A minimised window can report a framebuffer of 0 x 0. The fields take that zero, which makes
// Render and the capture skip, while Screen keeps its last real resolution.
void GlfwBackend::UpdateScreenSize() {
    glfwGetFramebufferSize(_window, &_framebufferWidth, &_framebufferHeight);
    glfwGetWindowSize(_window, &_windowWidth, &_windowHeight);
    if (_framebufferWidth > 0 && _framebufferHeight > 0)
        Screen::SetResolution(_framebufferWidth, _framebufferHeight);
}

void GlfwBackend::PollEvents() {
    if (!_window) return;
    glfwPollEvents();
    bool waited = false;
    // OnIconify changes _iconified from inside these GLFW calls, so the loop ends when the window
    // is restored, or when it is asked to close while minimised.
    while (_iconified && !glfwWindowShouldClose(_window)) {
        glfwWaitEvents();
        waited = true;
    }
    // Time spent minimised is not game time.
    if (waited) _lastFrameTime = glfwGetTime();
    UpdateScreenSize();
}

// Gives the time since the previous call and restarts the clock. The first frame has nothing to
// measure from and counts as 1/60 s; a negative difference counts as 0.
float GlfwBackend::NextFrameSeconds() {
    const double now = glfwGetTime();
    const double seconds = _lastFrameTime < 0.0 ? 1.0 / 60.0 : now - _lastFrameTime;
    _lastFrameTime = now;
    return static_cast<float>(std::max(0.0, seconds));
}

void GlfwBackend::Render() {
    if (!_window || _framebufferWidth <= 0 || _framebufferHeight <= 0) return;
    glfwMakeContextCurrent(_window);
    _renderer.Render(_framebufferWidth, _framebufferHeight, 0);
}

void GlfwBackend::EndFrame() {
    if (!_window) return;
    // The back buffer is undefined after a swap, so captures are read before it. A 540 x 960 frame
    // takes 540 * 960 * 4 = 2,073,600 bytes; the casts keep that product out of int.
    if (ScreenCapture::hasPending() && _framebufferWidth > 0 && _framebufferHeight > 0) {
        _capture.resize(static_cast<std::size_t>(_framebufferWidth) *
                        static_cast<std::size_t>(_framebufferHeight) * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        // Rows are packed without padding, which is what the size of _capture counts on.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, _framebufferWidth, _framebufferHeight, GL_RGBA, GL_UNSIGNED_BYTE, _capture.data());
        ScreenCapture::WritePending(_framebufferWidth, _framebufferHeight, _capture.data());
    }
    glfwSwapBuffers(_window);
    Pace();
}

// Sleeps out the rest of the frame's period. The deadline steps by whole periods, so the rate
// holds on average; one that has fallen behind (a slow frame, a minimised spell) starts afresh
// rather than rushing frames to catch up.
void GlfwBackend::Pace() {
    if (_framePeriod <= 0.0) return;
    const double now = glfwGetTime();
    // With a 10 ms period and a deadline at 100 ms: arriving at 96 sleeps 4 and moves the deadline
    // to 110. Arriving at 105 does not sleep but still aims for 110, so the next frame is shorter.
    // Arriving at 115 is over a period late, so the deadline restarts at 125.
    if (_nextPresent < 0.0 || now - _nextPresent > _framePeriod) {
        _nextPresent = now + _framePeriod;
        return;
    }
    if (now < _nextPresent) std::this_thread::sleep_for(std::chrono::duration<double>(_nextPresent - now));
    _nextPresent += _framePeriod;
}

// Having no window counts as closed, so a loop that asks this ends after a failed Open.
bool GlfwBackend::ShouldClose() const {
    return !_window || glfwWindowShouldClose(_window);
}

void GlfwBackend::OnCursor(GLFWwindow* window, double x, double y) {
    Input::Queue({InputEvent::Type::PointerMove, Owner(window)->ToScreen(x, y)});
}

void GlfwBackend::OnMouseButton(GLFWwindow* window, int button, int action, int /*mods*/) {
    if (button != GLFW_MOUSE_BUTTON_LEFT || action == GLFW_REPEAT) return;
    double x = 0.0, y = 0.0;
    // GLFW passes no position with a button, so the cursor is asked for here and mapped like a
    // move.
    glfwGetCursorPos(window, &x, &y);
    const auto type = action == GLFW_PRESS ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
    Input::Queue({type, Owner(window)->ToScreen(x, y)});
}

void GlfwBackend::OnKey(GLFWwindow* /*window*/, int key, int /*scancode*/, int action, int /*mods*/) {
    // Holding a key down gives one KeyDown and one KeyUp, with no repeats between them.
    if (action == GLFW_REPEAT) return;
    const KeyCode code = KeyFromGlfw(key);
    if (code != KeyCode::None)
        Input::Queue({action == GLFW_PRESS ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, {}, code});
}

// Runs inside glfwPollEvents or glfwWaitEvents. The flag holds PollEvents in its waiting loop, and
// the application hears of both the pause and the return.
void GlfwBackend::OnIconify(GLFWwindow* window, int iconified) {
    Owner(window)->_iconified = iconified == GLFW_TRUE;
    Application::NotifyApplicationPause(iconified == GLFW_TRUE);
}

} // namespace Engine
