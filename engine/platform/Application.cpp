#include "engine/platform/Application.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Gizmos.h"
#include "engine/scene/CoroutineScheduler.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/ImmediateGUI.h"

#include <cmath>
#include <string>

namespace Engine {

namespace {
Application* g_current = nullptr;
bool g_quit = false;
} // namespace

Application::Application(std::unique_ptr<PlatformBackend> backend) : _backend(std::move(backend)) {
    g_current = this;
    g_quit = false;
}

Application::~Application() {
    if (!_quitSent) Lifecycle::RunApplicationQuit();
    SceneManager::Shutdown();
    if (g_current == this) g_current = nullptr;
}

void Application::Frame(float unscaledSeconds) {
    if (!std::isfinite(unscaledSeconds) || unscaledSeconds < 0.0f) {
        Debug::LogWarning("Frame time " + std::to_string(unscaledSeconds) +
                          " s refused: frames must last a finite, non-negative time; this frame counts 0 s");
        unscaledSeconds = 0.0f;
    }
    if (unscaledSeconds > Time::maximumDeltaTime()) unscaledSeconds = Time::maximumDeltaTime();

    Input::BeginFrame();
    Time::BeginFrame(unscaledSeconds);
    while (Time::BeginFixedStep()) {
        Lifecycle::RunFixedUpdate();
        Time::EndFixedStep();
    }
    Lifecycle::RunStart();
    Lifecycle::RunUpdate();
    CoroutineScheduler::RunFrame();
    Lifecycle::RunLateUpdate();
    ImmediateGUI::RunFrame();
    _backend->Render();
    _backend->EndFrame();
    Gizmos::EndFrame();
    Lifecycle::EndOfFrame();
    SceneManager::ProcessPendingLoad();
}

long Application::Run(long maxFrames) {
    long frames = 0;
    while (!g_quit && !_backend->ShouldClose() && (maxFrames <= 0 || frames < maxFrames)) {
        _backend->PollEvents();
        const float seconds = _backend->NextFrameSeconds();
        if (_beforeFrame) _beforeFrame(seconds);
        Frame(seconds);
        ++frames;
    }
    if (g_quit && !_quitSent) {
        _quitSent = true;
        Lifecycle::RunApplicationQuit();
    }
    return frames;
}

void Application::Quit() {
    g_quit = true;
}
bool Application::quitRequested() {
    return g_quit;
}
Application* Application::Current() {
    return g_current;
}

} // namespace Engine
