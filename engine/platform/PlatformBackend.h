#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"
#include "engine/services/Sharing.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {

// What an open platform offers the game beyond its frames. A part left empty is not offered, and
// whatever was installed before (the null sound device, a test's analytics sink) stays.
struct PlatformServices {
    std::unique_ptr<AudioDevice> audio;
    Sharing::Handler sharing;
    std::function<void(Haptics::Pattern)> haptics;
    Analytics::Sink analytics;
    // Where saved data lives, and who hears that a save reached it.
    std::string dataPath;
    std::function<void()> dataWritten;
};

// What the application loop needs from a platform: input events, the length of each frame, and a
// place to draw. Backends: headless (nothing drawn), offscreen, desktop window, browser.
class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;

    virtual const char* name() const = 0;
    // Prepares the platform (window, context). Returns false, after logging why, when it cannot.
    virtual bool Open() = 0;
    // The services of the opened platform, taken once by the Application that runs it, which
    // installs them for the program and takes them down before the backend closes.
    virtual PlatformServices TakeServices() { return {}; }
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
