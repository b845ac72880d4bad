/*
 * Builds an EGL context without a surface and draws into a framebuffer object backed by
 * renderbuffers, so frames can be read back with no display. Open works from display to API,
 * configuration, context, framebuffer and renderer; once the display is stored, each failure goes
 * through Close, which copes with whatever exists by then. Drawing and reading make the context
 * current first, since other code on the thread may have bound its own. EndFrame reads pixels back
 * only when a capture is pending.
 */
#include "engine/platform/offscreen/OffscreenBackend.h"

#include "engine/core/Debug.h"
#include "engine/input/Screen.h"
#include "engine/render/gl/GL.h"
#include "engine/services/ScreenCapture.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

namespace Engine {

namespace {

// Finds a whole name in a space-separated list, because a plain strstr would also accept the start
// of a longer name. Looking for "EGL_KHR_image" in "EGL_KHR_image_base EGL_KHR_image", the first
// hit is followed by '_' and skipped; the second ends the string and counts. A null list holds
// nothing.
bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    const std::size_t n = std::strlen(name);
    for (const char* p = std::strstr(list, name); p; p = std::strstr(p + n, name))
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

// eglGetError reports the thread's latest EGL call and resets the code, so this must run before
// any further EGL call.
std::string EglError(const char* what) {
    char code[32];
    std::snprintf(code, sizeof code, " (EGL error 0x%04X)", static_cast<unsigned>(eglGetError()));
    return std::string("Offscreen: ") + what + code;
}

} // namespace

OffscreenBackend::OffscreenBackend() : OffscreenBackend(Settings{}) {}

// Sizes below 1 become 1 (0 x 960 gives 1 x 960), which keeps the renderbuffers valid and the byte
// count in ReadPixels from wrapping on a negative side.
OffscreenBackend::OffscreenBackend(Settings settings) : _settings(settings) {
    if (_settings.width < 1) _settings.width = 1;
    if (_settings.height < 1) _settings.height = 1;
}

OffscreenBackend::~OffscreenBackend() {
    Close();
}

bool OffscreenBackend::Open() {
    // Opening again starts from nothing, so the previous context and buffers are not leaked.
    Close();
    // Asking without a display gives the client extensions, or null where EGL does not support
    // that query; HasExtension takes null as "not there".
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        Debug::LogError("Offscreen: EGL has no surfaceless platform (EGL_MESA_platform_surfaceless); "
                        "offscreen rendering needs Mesa's EGL");
        return false;
    }
    // An extension function has to be looked up at run time. A null pointer becomes EGL_NO_DISPLAY
    // and shares the error path below.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = getPlatformDisplay
                             ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                             : EGL_NO_DISPLAY;
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        Debug::LogError(EglError("cannot open the surfaceless EGL display"));
        return false;
    }
    // Stored only once initialised; from here on Close has something to release.
    _display = display;
    const bool gles = _settings.api == Api::OpenGLES;
    // The bound API decides which kind of context eglCreateContext makes, so this comes before it.
    if (!eglBindAPI(gles ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
        Debug::LogError(EglError(gles ? "EGL cannot make GLES contexts" : "EGL cannot make OpenGL contexts"));
        Close();
        return false;
    }
    // EGL_SURFACE_TYPE defaults to window support, so it is set to 0 to accept configurations that
    // offer no surfaces.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, gles ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT,
                                       EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // Finding no configuration is not yet a failure: with EGL_KHR_no_config_context the context
    // can be made without one.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configs) || configs < 1) config = nullptr;
    if (!config && !HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_no_config_context")) {
        Debug::LogError(EglError("no EGL configuration for surfaceless rendering"));
        Close();
        return false;
    }
    const EGLint glAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                   3,
                                   EGL_CONTEXT_MINOR_VERSION,
                                   3,
                                   EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                   EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                   EGL_NONE};
    const EGLint esAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT,
                                          gles ? esAttributes : glAttributes);
    if (context == EGL_NO_CONTEXT) {
        Debug::LogError(
            EglError(gles ? "cannot make a GLES 3.0 context" : "cannot make an OpenGL 3.3 core context"));
        Close();
        return false;
    }
    _context = context;
    // With no surface there is no default framebuffer, so everything is drawn into the object made
    // below.
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        Debug::LogError(EglError("cannot use the context without a surface"));
        Close();
        return false;
    }

    glGenFramebuffers(1, &_framebuffer);
    glGenRenderbuffers(1, &_colorBuffer);
    glGenRenderbuffers(1, &_depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, _colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, _settings.width, _settings.height);
    glBindRenderbuffer(GL_RENDERBUFFER, _depthBuffer);
    // Depth and stencil share one packed buffer, attached once at the combined attachment point.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, _settings.width, _settings.height);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Debug::LogError("Offscreen: a " + std::to_string(_settings.width) + " x " +
                        std::to_string(_settings.height) + " framebuffer cannot be made");
        Close();
        return false;
    }
    if (!_renderer.Initialize()) {
        Close();
        return false;
    }
    _description = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + " on " +
                   reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Set last, so a failed Open leaves the Screen's resolution alone.
    Screen::SetResolution(_settings.width, _settings.height);
    return true;
}

// Works on a half-opened backend and when called twice. GL objects can be deleted only while their
// context is current; if it cannot be made current, their names are just forgotten.
void OffscreenBackend::Close() {
    if (_context && MakeCurrent()) {
        _renderer.Shutdown();
        if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
        if (_colorBuffer) glDeleteRenderbuffers(1, &_colorBuffer);
        if (_depthBuffer) glDeleteRenderbuffers(1, &_depthBuffer);
    }
    _framebuffer = _colorBuffer = _depthBuffer = 0;
    if (_display) {
        // A context that is still current is only marked for destruction, so it is released first.
        eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (_context) eglDestroyContext(_display, _context);
        // The display stays initialised: EGL shares it with any other backend of the process.
    }
    _context = nullptr;
    _display = nullptr;
}

// Skips the switch when the context is already current, and returns false when there is none.
bool OffscreenBackend::MakeCurrent() {
    if (!_context) return false;
    if (eglGetCurrentContext() == _context) return true;
    return eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, _context) == EGL_TRUE;
}

void OffscreenBackend::Render() {
    if (!MakeCurrent()) return;
    _renderer.Render(_settings.width, _settings.height, _framebuffer);
}

void OffscreenBackend::EndFrame() {
    if (!ScreenCapture::hasPending() || !MakeCurrent()) return;
    ReadPixels(_capture);
    ScreenCapture::WritePending(_settings.width, _settings.height, _capture.data());
}

// The buffer is sized before the context check, so the caller gets width * height * 4 bytes even
// when nothing can be read: 540 x 960 gives 2,073,600.
void OffscreenBackend::ReadPixels(std::vector<std::uint8_t>& out) {
    out.resize(static_cast<std::size_t>(_settings.width) * static_cast<std::size_t>(_settings.height) * 4);
    if (!MakeCurrent()) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    // Rows are packed without padding, which the pixel offset formula relies on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _settings.width, _settings.height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
}

std::vector<std::uint8_t> OffscreenBackend::ReadPixels() {
    std::vector<std::uint8_t> pixels;
    ReadPixels(pixels);
    return pixels;
}

} // namespace Engine
