#pragma once

#include "engine/platform/PlatformBackend.h"

#include <functional>
#include <memory>

namespace Engine {

// The frame loop. One thread; each frame, in this order:
//   1. input: the backend's events are applied (Input::BeginFrame);
//   2. time advances by the frame's seconds (refused when not finite or negative; cut to
//      Time::maximumDeltaTime());
//   3. fixed steps: FixedUpdate while the fixed-step accumulator allows;
//   4. Start for components that have not started; 5. Update, then the coroutines whose wait
//      is over; 6. LateUpdate, then OnGUI of the immediate-mode label drawers;
//   7. rendering (the backend): cameras, canvases, debug shapes, labels;
//   8. end of frame: backend presentation and captures, the frame's debug shapes forgotten,
//      timed and queued destroys, then a requested scene load.
class Application {
public:
    explicit Application(std::unique_ptr<PlatformBackend> backend);
    // Sends OnApplicationQuit, then unloads every scene (OnDisable, OnDestroy).
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    PlatformBackend& backend() { return *_backend; }

    // Runs one frame covering `unscaledSeconds`.
    void Frame(float unscaledSeconds);
    // Runs frames until Quit is called, the backend closes, or `maxFrames` frames ran (when > 0).
    // Returns the number of frames run.
    long Run(long maxFrames = 0);

    // Called by Run before each frame with the seconds it will cover, after the backend's input:
    // where a simulated player (the autoplay robot) queues its input.
    void SetBeforeFrame(std::function<void(float)> hook) { _beforeFrame = std::move(hook); }

    // Asks the running loop to stop after the current frame.
    static void Quit();
    static bool quitRequested();
    static Application* Current();

private:
    std::unique_ptr<PlatformBackend> _backend;
    std::function<void(float)> _beforeFrame;
    bool _quitSent = false;
};

} // namespace Engine
