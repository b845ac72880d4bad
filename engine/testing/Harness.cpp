/*
 * Builds a headless engine for a test and takes it down again. The constructor clears the engine's
 * global state first, then points the data folder, log and analytics at this harness, seeds the
 * random numbers and starts the application on a headless backend. Input methods only queue
 * events, for the next frame run by a Step method to take in. Since the engine state is global,
 * two harnesses alive at once would overwrite each other's setup.
 */
#include "engine/testing/Harness.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/Audio.h"
#include "engine/core/ClassState.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/EngineTypes.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Gizmos.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Haptics.h"
#include "engine/services/PersistentData.h"
#include "engine/services/Sharing.h"
#include "engine/testing/LifecycleRecorder.h"
#include "engine/ui/ImmediateGUI.h"
#include "engine/ui/RectTransform.h"

#include <chrono>
#include <filesystem>
#include <random>
#include <system_error>

namespace Engine {

namespace {
// A test never writes into the user's own data folder: each harness gets a fresh one of its own.
std::string FreshDataFolder() {
    // The random number and the clock reading together keep harnesses apart, in one process or
    // several. The folder is only named here; PersistentData::Path() makes it on first use.
    std::random_device device;
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    return (std::filesystem::temp_directory_path() /
            ("wordrace-test-data-" + std::to_string(device()) + "-" + std::to_string(stamp)))
        .string();
}
} // namespace

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(const Options& options) : _options(options) {
    Reset();
    _dataFolder = FreshDataFolder();
    PersistentData::SetPath(_dataFolder);
    _log = std::make_unique<LogCapture>(options.echoLog);
    // Room for the calls of many races, so recording one does not allocate in a frame.
    _analytics.reserve(256);
    // The sink holds this harness's address, so the destructor has to remove it before the object
    // is gone.
    Analytics::SetSink([this](const Analytics::Call& call) { _analytics.push_back(call); });
    RegisterEngineTypes();
    TypeRegistry::Register<LifecycleRecorder>();
    Random::InitState(options.seed);
    Screen::SetResolution(options.screenWidth, options.screenHeight);
    auto backend =
        std::make_unique<HeadlessBackend>(options.frameSeconds, options.screenWidth, options.screenHeight);
    backend->Open();
    _app = std::make_unique<Application>(std::move(backend));
}

Harness::~Harness() {
    // The application goes first, while the log capture and the analytics sink can still take
    // anything its shutdown reports.
    _app.reset();
    Reset();
    Analytics::SetSink(nullptr);
    _log.reset();
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(_dataFolder, ignored);
}

// Runs at both ends of a harness, so a test neither inherits these globals nor leaves them behind.
// The data folder and the analytics sink are handled by the constructor and destructor instead.
void Harness::Reset() {
    SceneManager::Shutdown();
    ClassState::ResetAll();
    Lifecycle::Reset();
    AssetDatabase::UnloadAll();
    AssetDatabase::ClearVirtualFiles();
    Time::Reset();
    Input::Reset();
    Haptics::Reset();
    Sharing::Reset();
    Audio::Reset();
    ImmediateGUI::Reset();
    Gizmos::Reset();
}

void Harness::LoadSceneText(const std::string& json, const std::string& label) {
    SceneManager::LoadSceneFromText(json, label);
}

void Harness::LoadSceneFile(const std::string& path) {
    SceneManager::LoadSceneFromFile(path);
}

void Harness::LoadBuildIndex(int index) {
    SceneManager::LoadBuildList();
    SceneManager::LoadSceneNow(index);
}

void Harness::Step(int frames) {
    StepWith(_options.frameSeconds, frames);
}

void Harness::StepWith(float seconds, int frames) {
    for (int i = 0; i < frames; ++i)
        _app->Frame(seconds);
}

void Harness::StepSeconds(float seconds) {
    const float start = Time::unscaledTime();
    // With frames of 1/60 s, 0.04 s takes three: 0.033 falls short and 0.05 passes. The small
    // tolerance is for float rounding, which could otherwise add a frame.
    while (Time::unscaledTime() - start < seconds - 1e-6f)
        _app->Frame(_options.frameSeconds);
}

void Harness::PointerDown(Vector2 at) {
    Input::Queue({InputEvent::Type::PointerDown, at});
}
void Harness::PointerMove(Vector2 at) {
    Input::Queue({InputEvent::Type::PointerMove, at});
}
void Harness::PointerUp(Vector2 at) {
    Input::Queue({InputEvent::Type::PointerUp, at});
}
void Harness::Click(Vector2 at) {
    PointerDown(at);
    PointerUp(at);
}
void Harness::TouchDown(int finger, Vector2 at) {
    // KeyCode::None only fills the slot before finger in the event's initializer.
    Input::Queue({InputEvent::Type::TouchDown, at, KeyCode::None, finger});
}
void Harness::TouchMove(int finger, Vector2 at) {
    Input::Queue({InputEvent::Type::TouchMove, at, KeyCode::None, finger});
}
void Harness::TouchUp(int finger, Vector2 at) {
    Input::Queue({InputEvent::Type::TouchUp, at, KeyCode::None, finger});
}
void Harness::KeyDown(KeyCode key) {
    Input::Queue({InputEvent::Type::KeyDown, {}, key});
}
void Harness::KeyUp(KeyCode key) {
    Input::Queue({InputEvent::Type::KeyUp, {}, key});
}
void Harness::SetScreenSize(int width, int height) {
    Screen::SetResolution(width, height);
}
Vector2 Harness::ScreenCenter(const RectTransform& rect) {
    // A rect at (100, 50) sized 200 by 80 gives (200, 90).
    const Rect r = rect.worldRect();
    return Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
}

void Harness::SeedRandom(std::uint32_t seed) {
    Random::InitState(seed);
}

} // namespace Engine
