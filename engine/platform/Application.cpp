/*
 * Runs the game frame by frame and ties the platform backend to the engine's systems. The
 * constructor installs the services the backend offers, and the destructor takes down the ones it
 * installed. Run loops by itself while Step does one turn for an outside loop, and both end in
 * Frame, which fixes the order of simulation, scripts, drawing and cleanup. A stop request comes
 * from AppLifecycle or from a signal noted in a process-wide variable; Run tests both between
 * frames, so a frame in progress completes.
 */
#include "engine/platform/Application.h"

#include "engine/core/StartupMarks.h"

#include "engine/audio/Audio.h"
#include "engine/core/Debug.h"
#include "engine/core/PhysicsStep.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Gizmos.h"
#include "engine/scene/CoroutineScheduler.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Analytics.h"
#include "engine/services/AppLifecycle.h"
#include "engine/services/Haptics.h"
#include "engine/services/PersistentData.h"
#include "engine/services/ScreenCapture.h"
#include "engine/services/Sharing.h"
#include "engine/ui/ImmediateGUI.h"

#include <cmath>
#include <csignal>
#include <exception>
#include <string>

#include <signal.h>

namespace Engine {

namespace {
Application* g_current = nullptr;
// Written by the signal handler, read by the loop: nothing else is safe to do in a handler.
volatile std::sig_atomic_t g_signal = 0;

extern "C" void NoteStopSignal(int signal) {
    g_signal = signal;
}

// The constructor clears the quit request but not g_signal, so once a signal is noted this stays
// true for the rest of the process.
bool Stopping() {
    return AppLifecycle::quitAsked() || g_signal != 0;
}

// An exception out of a component (an allocation that failed, say) ends that step of the frame
// with one error naming it; the next step and the next frame run as usual.
template <typename Step>
void Guarded(const char* step, Step&& run) {
    try {
        run();
    } catch (const std::exception& e) {
        Debug::LogError(std::string(step) + " stopped by an exception: " + e.what() +
                        "; the rest of it is skipped this frame");
    } catch (...) {
        Debug::LogError(std::string(step) +
                        " stopped by an unknown exception; the rest of it is skipped this frame");
    }
}
} // namespace

// Needs a non-null backend, since its services are taken here.
Application::Application(std::unique_ptr<PlatformBackend> backend) : _backend(std::move(backend)) {
    g_current = this;
    AppLifecycle::ClearQuit();
    AppLifecycle::SetCanQuit(_backend->canQuit());
    // Once here rather than in each backend's Open, so every platform installs the same way and
    // a backend opened without an application (a test's) leaves the program's services alone.
    PlatformServices services = _backend->TakeServices();
    if (!services.dataPath.empty()) PersistentData::SetPath(services.dataPath);
    // The flag is taken before the move, because a moved-from function no longer reliably tells
    // whether it held anything.
    if ((_ownsDataListener = static_cast<bool>(services.dataWritten)))
        PersistentData::SetWriteListener(std::move(services.dataWritten));
    if ((_ownsHaptics = static_cast<bool>(services.haptics)))
        Haptics::SetHandler(std::move(services.haptics));
    if ((_ownsSharing = static_cast<bool>(services.sharing)))
        Sharing::SetHandler(std::move(services.sharing));
    if ((_ownsAnalytics = static_cast<bool>(services.analytics)))
        Analytics::SetSink(std::move(services.analytics));
    if ((_ownsAudio = services.audio != nullptr)) Audio::SetDevice(std::move(services.audio));
}

Application::~Application() {
    // Run may have sent the quit message already; _quitSent keeps it to one.
    if (!_quitSent) Lifecycle::RunApplicationQuit();
    // Saves made in the last frames reach the disk, and their failures the log, before the end.
    PersistentData::FinishWrites();
    // Scenes unload while the services are still installed, so OnDisable and OnDestroy can still
    // reach them.
    SceneManager::Shutdown();
    if (_ownsSharing) Sharing::SetHandler(nullptr);
    if (_ownsHaptics) Haptics::SetHandler(nullptr);
    if (_ownsAudio) Audio::SetDevice(nullptr);
    if (_ownsAnalytics) Analytics::SetSink(nullptr);
    if (_ownsDataListener) PersistentData::SetWriteListener(nullptr);
    // If a later Application has become current, its pointer and its can-quit setting are left
    // alone.
    if (g_current == this) {
        g_current = nullptr;
        AppLifecycle::SetCanQuit(true);
    }
}

void Application::Frame(float unscaledSeconds) {
    // NaN has to be caught here: it compares false with everything, so the cut to the maximum
    // below would let it through.
    if (!std::isfinite(unscaledSeconds) || unscaledSeconds < 0.0f) {
        Debug::LogWarning("Frame time " + std::to_string(unscaledSeconds) +
                          " s refused: frames must last a finite, non-negative time; this frame counts 0 s");
        unscaledSeconds = 0.0f;
    }
    // With a maximum of 0.1 s, say, a 3 s stall counts as 0.1 s, which limits the fixed steps one
    // frame has to catch up on.
    if (unscaledSeconds > Time::maximumDeltaTime()) unscaledSeconds = Time::maximumDeltaTime();

    Input::BeginFrame();
    Time::BeginFrame(unscaledSeconds);
    // Runs zero, one or several times a frame. EndFixedStep stands outside the guards, so a step
    // that threw is still closed.
    while (Time::BeginFixedStep()) {
        Guarded("FixedUpdate", Lifecycle::RunFixedUpdate);
        Guarded("The physics step", [] { PhysicsStep::Run(Time::fixedDeltaTime()); });
        Time::EndFixedStep();
    }
    // Comes after the last fixed step and before Start and Update, so scripts see the poses that
    // will be drawn.
    Guarded("The physics poses", PhysicsStep::RunPoseUpdates);
    // The first frame runs much code for the first time; its parts are told apart.
    const bool first = !_framed;
    _framed = true;
    Guarded("Start", Lifecycle::RunStart);
    if (first) StartupMarks::Mark("first Start run");
    Guarded("Update", Lifecycle::RunUpdate);
    Guarded("The coroutines", CoroutineScheduler::RunFrame);
    Guarded("LateUpdate", Lifecycle::RunLateUpdate);
    Guarded("The labels", ImmediateGUI::RunFrame);
    if (first) StartupMarks::Mark("first Update run");
    // Both calls share one guard: if Render throws, EndFrame is skipped and the frame is not
    // presented.
    Guarded("Rendering", [this] {
        _backend->Render();
        _backend->EndFrame();
    });
    if (first) StartupMarks::Mark("first frame drawn");
    Gizmos::EndFrame();
    Guarded("The end of the frame", Lifecycle::EndOfFrame);
    // Loading waits until the frame's other component callbacks have returned, so a scene is not
    // replaced in the middle of an Update.
    Guarded("The scene load", SceneManager::ProcessPendingLoad);
    PersistentData::CollectWrites();
}

long Application::Run(long maxFrames) {
    const bool capture = !_lastFrameCapture.empty();
    long frames = 0;
    while (!Stopping() && !_backend->ShouldClose() && (maxFrames <= 0 || frames < maxFrames)) {
        _backend->PollEvents();
        // With maxFrames 3, the turn that starts at frames == 2 is the last. ShouldClose is asked
        // again because PollEvents may have just changed it; that frame still runs, and the loop
        // test then ends the run.
        const bool last = (maxFrames > 0 && frames + 1 == maxFrames) || _backend->ShouldClose();
        // Requested before Frame, because the backend writes captures in its EndFrame.
        if (last && capture) ScreenCapture::CaptureScreenshot(_lastFrameCapture);
        const float seconds = _backend->NextFrameSeconds();
        if (_beforeFrame) _beforeFrame(seconds);
        Frame(seconds);
        ++frames;
        if (_afterFrame && _afterFrame()) {
            // The extra frame runs without either hook and is counted, so a run with maxFrames 10
            // whose hook answers true on the tenth frame returns 11.
            if (capture) {
                ScreenCapture::CaptureScreenshot(_lastFrameCapture);
                _backend->PollEvents();
                Frame(_backend->NextFrameSeconds());
                ++frames;
            }
            break;
        }
    }
    // A run that ends for another reason leaves the quit message to the destructor.
    if (Stopping() && !_quitSent) {
        _quitSent = true;
        Lifecycle::RunApplicationQuit();
    }
    return frames;
}

bool Application::Step() {
    // Only a change is reported, so a long pause notifies once when it begins and once when it
    // ends.
    if (_backend->paused() != _paused) {
        _paused = _backend->paused();
        if (_pauseChanged) _pauseChanged(_paused);
        NotifyApplicationPause(_paused);
    }
    if (_paused) return false;
    _backend->PollEvents();
    const float seconds = _backend->NextFrameSeconds();
    if (_beforeFrame) _beforeFrame(seconds);
    Frame(seconds);
    // The hook's answer is ignored here; the outside loop decides when to stop.
    if (_afterFrame) _afterFrame();
    return true;
}

Event<bool>& Application::OnApplicationPause() {
    return AppLifecycle::OnApplicationPause();
}

void Application::NotifyApplicationPause(bool paused) {
    AppLifecycle::NotifyApplicationPause(paused);
}

void Application::Quit() {
    AppLifecycle::Quit();
}
bool Application::quitRequested() {
    return Stopping();
}

void Application::StopOnSignals() {
#if !defined(__EMSCRIPTEN__)
    struct sigaction action {};
    action.sa_handler = NoteStopSignal;
    sigemptyset(&action.sa_mask);
    // The reset applies to each signal separately: after one SIGINT another SIGINT takes the
    // default action, while a first SIGTERM is still only noted and replaces the stored number.
    action.sa_flags = SA_RESETHAND; // the second one is not caught
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
#endif
}

int Application::stopSignal() {
    return static_cast<int>(g_signal);
}
Application* Application::Current() {
    return g_current;
}

} // namespace Engine
