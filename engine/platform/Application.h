#pragma once

#include "engine/core/Event.h"
#include "engine/platform/PlatformBackend.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {

// The frame loop. One thread; each frame, in this order:
//   1. input: the backend's events are applied (Input::BeginFrame);
//   2. time advances by the frame's seconds (refused when not finite or negative; cut to
//      Time::maximumDeltaTime());
//   3. fixed steps: FixedUpdate, then the physics world step with its contact reports, while
//      the fixed-step accumulator allows;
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

    // Runs one frame covering `unscaledSeconds`, without the hooks.
    void Frame(float unscaledSeconds);

    // The loop. Run drives it itself (desktop, offscreen, headless); Step is one turn of it for a
    // loop paced from outside (the browser's animation frames). Each turn: the backend's input,
    // the before-frame hook, the frame, the after-frame hook.

    // Runs frames until Quit is called, the backend closes, the after-frame hook says so, or
    // `maxFrames` frames ran (when > 0). Returns the number of frames run.
    long Run(long maxFrames = 0);
    // One turn, unless the backend is paused (then nothing runs). Returns whether a frame ran.
    bool Step();

    // Before each frame with the seconds it will cover, after the backend's input: where a
    // simulated player (the autoplay robot) queues its input.
    void SetBeforeFrame(std::function<void(float seconds)> hook) { _beforeFrame = std::move(hook); }
    // After each frame; returning true ends Run.
    void SetAfterFrame(std::function<bool()> hook) { _afterFrame = std::move(hook); }
    // When the backend's pause begins or ends, as Step first sees it, before anything else runs.
    void SetPauseChanged(std::function<void(bool paused)> hook) { _pauseChanged = std::move(hook); }
    // Run writes its last frame as a PNG at `path` (empty: no picture): the last of `maxFrames`,
    // the one in which the backend closes, or, when the after-frame hook ends the run, one more
    // frame run then, so that the picture shows the state that ended it.
    void SetLastFrameCapture(std::string path) { _lastFrameCapture = std::move(path); }

    // The platform sent the game to the background (a minimised window, a hidden tab: true) or
    // brought it back (false). A game pauses its play on true; frames may stop while it lasts.
    static Event<bool>& OnApplicationPause();
    static void NotifyApplicationPause(bool paused);

    // Asks the running loop to stop after the current frame.
    static void Quit();
    // From now on SIGINT and SIGTERM (the desktop's Ctrl-C, a service manager's stop) end the
    // run as Quit does: the handler only notes the signal, the loop stops after the frame it is
    // in, and the writes still queued in the background are done when the Application goes.
    // A second signal ends the program at once, as if there were no handler.
    static void StopOnSignals();
    // The signal that stopped the run (SIGINT, SIGTERM), 0 when none did.
    static int stopSignal();
    static bool quitRequested();
    static Application* Current();

private:
    std::unique_ptr<PlatformBackend> _backend;
    std::function<void(float)> _beforeFrame;
    std::function<bool()> _afterFrame;
    std::function<void(bool)> _pauseChanged;
    std::string _lastFrameCapture;
    bool _paused = false;
    bool _quitSent = false;
    bool _framed = false;
    // Which of the backend's services this application installed, to take down when it goes.
    bool _ownsAudio = false, _ownsSharing = false, _ownsHaptics = false, _ownsAnalytics = false,
         _ownsDataListener = false;
};

} // namespace Engine
