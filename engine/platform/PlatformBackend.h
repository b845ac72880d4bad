#pragma once

namespace Engine {

// What the application loop needs from a platform: input events, the length of each frame, and a
// place to draw. Backends: headless (nothing drawn), offscreen, desktop window, browser.
class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;

    virtual const char* name() const = 0;
    // Prepares the platform (window, context). Returns false, after logging why, when it cannot.
    virtual bool Open() = 0;
    // Queues the input that arrived since the last frame (Input::Queue) and updates the screen size.
    virtual void PollEvents() = 0;
    // Unscaled seconds the coming frame covers: wall-clock time, or a fixed step in simulations.
    virtual float NextFrameSeconds() = 0;
    // Draws the frame: cameras, then canvases, then immediate-mode labels.
    virtual void Render() {}
    // Presents the frame and writes requested screen captures.
    virtual void EndFrame() {}
    virtual bool ShouldClose() const = 0;
    // No frame may run now (a hidden browser tab); a loop that is paced from outside skips its
    // turns until this ends.
    virtual bool paused() const { return false; }
    // Whether the program may end itself (a quit button); a browser page cannot close its tab.
    virtual bool canQuit() const { return true; }
};

} // namespace Engine
