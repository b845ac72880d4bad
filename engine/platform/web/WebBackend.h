#pragma once

#include "engine/core/Vector2.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/render/gl/GLRenderer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// The browser page: a WebGL2 context on the page's canvas, whose drawing buffer is kept at the
// canvas's CSS size times the device pixel ratio (so phones draw sharp), followed on every
// resize and orientation change. Touches drive Engine::Input as fingers (the first finger down
// is also the pointer, button 0, until it lifts; a cancelled touch ends as a release); the mouse
// is the pointer where there is no touch screen; keys the game uses reach Input. Touches and
// clicks on the canvas are the page's no longer: no scroll, zoom, selection or context menu.
//
// While the tab is hidden no frame advances (Application::Step asks paused()), and the first
// frame after it shows again lasts one nominal frame, so nothing jumps.
//
// Opening also installs the page's services: haptics vibrate where the browser can, analytics
// print one JSON line per call on the console, and the persistent data folder is /data, kept in
// the browser's storage and written back after each write.
class WebBackend : public PlatformBackend {
public:
    struct Settings {
        std::string canvas = "#canvas"; // CSS selector of the canvas element
        // The drawing buffer never grows beyond this many pixels on its longer side.
        int maxBufferSide = 4096;
        // Nor beyond this many pixels per CSS pixel: a phone of 3 device pixels per CSS pixel
        // draws 2.25 times the pixels of 2 for a difference hard to see at arm's length, as
        // phone games commonly cap it. The page's `?pixel-ratio=N` sets it; 0 follows the
        // device whatever its ratio.
        double maxPixelRatio = 2.0;
    };

    WebBackend();
    explicit WebBackend(Settings settings);
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    const char* name() const override { return "web"; }
    // Makes the WebGL2 context and registers the page's events. Returns false, after logging
    // why, when the browser has no WebGL2 or the shaders do not run.
    bool Open() override;
    PlatformServices TakeServices() override;
    void PollEvents() override;
    float NextFrameSeconds() override;
    void Render() override;
    void EndFrame() override;
    bool ShouldClose() const override { return false; }

    // The tab is hidden: the page's loop runs no frame.
    bool paused() const override { return _hidden; }
    bool canQuit() const override { return false; }
    const std::string& description() const { return _description; }
    GLRenderer& renderer() { return _renderer; }

    // A point in CSS pixels from the canvas's top left as a screen point (drawing-buffer pixels,
    // origin bottom left), and back.
    Vector2 CssToScreen(double x, double y) const;
    Vector2 ScreenToCss(Vector2 screen) const;

    // The engine key of a KeyboardEvent.code ("KeyA", "Digit1", "Space", ...); KeyCode::None for
    // keys the game does not use.
    static KeyCode KeyFromCode(const char* code);

private:
    struct Events; // the page's event handlers
    friend struct Events;

    void UpdateSize();
    void Close();

    Settings _settings;
    std::intptr_t _context = 0;
    double _cssWidth = 0.0, _cssHeight = 0.0;
    int _bufferWidth = 0, _bufferHeight = 0;
    bool _hidden = false;
    bool _resumed = false; // the next frame is the first after the tab was hidden
    bool _mouseHeld = false;
    double _lastFrameMs = -1.0;
    GLRenderer _renderer;
    std::vector<std::uint8_t> _capture;
    std::string _description;
};

} // namespace Engine
