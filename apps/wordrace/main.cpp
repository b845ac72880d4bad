// The wordrace program: loads the first scene of the build list (or --scene) and runs it in a
// window where there is a display, offscreen (--offscreen) or without drawing (--headless).

#include "apps/wordrace/Autoplay.h"
#include "apps/wordrace/DebugOverlay.h"
#include "apps/wordrace/DemoOrbit.h"
#include "apps/wordrace/Launch.h"
#include "apps/wordrace/NativeTypes.h"
#include "apps/wordrace/Options.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/LogCapture.h"
#include "engine/core/ObjectTable.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/EngineTypes.h"
#include "engine/platform/glfw/GlfwBackend.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/platform/offscreen/OffscreenBackend.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "game/GameTypes.h"
#include "game/autoplay/RaceNarrator.h"
#include "game/race/DemoManager.h"
#include "game/race/HowToPlay.h"
#include "game/race/PauseMenu.h"
#include "game/race/RaceSeed.h"
#include "game/race/SettingsMenu.h"
#include "game/race/StatsMenu.h"

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <unistd.h>

using namespace Engine;

namespace {

constexpr float kFixedFrameSeconds = 1.0f / 60.0f;

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

// Resident memory of this process, from /proc (Linux); 0 where it cannot be read.
long ResidentKilobytes() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int Or(int value, int fallback) {
    return value > 0 ? value : fallback;
}

// The backend the options ask for, opened; null when it cannot open (the reason is printed).
std::unique_ptr<PlatformBackend> OpenBackend(const Options& options) {
    if (options.display == Options::Display::Offscreen) {
        auto offscreen = std::make_unique<OffscreenBackend>(
            OffscreenBackend::Settings{Or(options.width, 540), Or(options.height, 960), kFixedFrameSeconds});
        if (!offscreen->Open()) return nullptr;
        std::printf("wordrace: offscreen %d x %d, %s\n", offscreen->width(), offscreen->height(),
                    offscreen->description().c_str());
        return offscreen;
    }
    if (options.display == Options::Display::Auto) {
        std::string reason = "no display";
        if (HasDisplay()) {
            GlfwBackend::Settings settings;
            settings.width = Or(options.width, settings.width);
            settings.height = Or(options.height, settings.height);
            settings.fitToMonitor = options.width <= 0 && options.height <= 0;
            settings.maxFps = options.fps;
            auto window = std::make_unique<GlfwBackend>(settings);
            LogCapture quiet; // one line below says why, instead of the window's own errors
            if (window->Open()) {
                // An open window's warnings (a size the screen cannot hold, no sound card) still show.
                for (const auto& entry : quiet.Entries())
                    if (entry.level == LogLevel::Warning)
                        std::printf("wordrace: %s\n", entry.message.c_str());
                return window;
            }
            reason = quiet.Entries().empty() ? "the window did not open" : quiet.Entries().back().message;
        }
        std::printf("wordrace: %s; running the headless autoplay race\n", reason.c_str());
    }
    auto headless = std::make_unique<HeadlessBackend>(kFixedFrameSeconds, Or(options.width, 1080),
                                                      Or(options.height, 1920));
    headless->Open();
    return headless;
}

// --show: the settings or how-to-play panel on the first frame; the pause panel in the first
// frame the race can be paused (the countdown or the race itself).
void ShowPanel(const std::string& panel) {
    static bool shown = false;
    if (shown || panel.empty()) return;
    if (panel == "settings") {
        if (auto* menu = Object::FindObjectOfType<SettingsMenu>()) menu->Open();
        shown = true;
    } else if (panel == "stats") {
        if (auto* stats = Object::FindObjectOfType<StatsMenu>()) stats->Open();
        shown = true;
    } else if (panel == "help") {
        if (auto* help = Object::FindObjectOfType<HowToPlay>()) help->Open();
        shown = true;
    } else if (auto* pause = Object::FindObjectOfType<PauseMenu>(); pause && pause->CanPause()) {
        auto* manager = Object::FindObjectOfType<DemoManager>();
        if (manager && manager->RaceSeconds() < 1.0f) return;
        pause->Pause();
        shown = true;
    }
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (auto error = Options::Parse(argc, argv, options)) {
        std::fprintf(stderr, "wordrace: %s\n%s", error->c_str(), Options::Usage());
        return 2;
    }
    if (options.help) {
        std::fputs(Options::Usage(), stdout);
        return 0;
    }
    if (!options.assets.empty()) AssetDatabase::SetRoot(options.assets);

    RegisterEngineTypes();
    RegisterGameTypes(); // the library's types too
    RegisterNativeTypes();
    TypeRegistry::Register<DemoOrbit>();
    TypeRegistry::Register<DebugOverlay>();
    ChooseSeed(options);
    if (options.bench) {
        try {
            std::printf("%s\n", RunFrameBench(options).c_str());
        } catch (const AssetError& e) {
            std::fprintf(stderr, "wordrace: cannot start: %s\n", e.what());
            return 1;
        }
        AssetDatabase::UnloadAll();
        return 0;
    }

    std::unique_ptr<PlatformBackend> backend = OpenBackend(options);
    if (!backend) {
        std::fprintf(stderr, "wordrace: cannot render offscreen on this machine\n");
        return 1;
    }
    const bool drawing = backend->name() != std::string("headless");
    // Without a display the default run is the autoplay race, so there is something to watch.
    if (options.display == Options::Display::Auto && !drawing) options.autoplay = true;
    const bool windowed = backend->name() == std::string("glfw");
    if (!options.screenshot.empty() && !drawing) {
        std::printf("wordrace: nothing is drawn in a headless run; no screenshot\n");
        options.screenshot.clear();
    }
    int exitCode = 0;
    {
        Application app(std::move(backend));
        // Ctrl-C or a stop from the system ends the race after its frame, saves done.
        Application::StopOnSignals();
        try {
            LoadFirstScene(options);
        } catch (const AssetError& e) {
            std::fprintf(stderr, "wordrace: cannot start: %s\n", e.what());
            return 1;
        }
        DebugOverlay::Install(options.debug);
        std::printf("wordrace: scene \"%s\" loaded from %s (%s)\n",
                    SceneManager::GetActiveScene().name().c_str(), AssetDatabase::Root().c_str(),
                    RaceSeed::Describe().c_str());

        std::unique_ptr<Autoplay> autoplay;
        if (options.autoplay) {
            auto print = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
            auto perRace = [](const std::string& line) {
                std::printf("%s  (%zu live objects, %ld KB resident)\n", line.c_str(),
                            ObjectTable::LiveCount(), ResidentKilobytes());
            };
            autoplay = std::make_unique<Autoplay>(options, print, perRace);
        }
        // A race played by hand is told too, each with its seed, so it can be replayed.
        std::unique_ptr<RaceNarrator> narrator;
        if (!autoplay)
            narrator = std::make_unique<RaceNarrator>(
                [](const std::string& line) { std::printf("%s\n", line.c_str()); });
        app.SetBeforeFrame([&](float seconds) {
            if (autoplay) autoplay->BeforeFrame(seconds);
        });
        app.SetAfterFrame([&]() {
            ShowPanel(options.show);
            if (narrator) narrator->AfterFrame();
            return autoplay && autoplay->AfterFrame();
        });
        app.SetLastFrameCapture(options.screenshot);

        // A window runs until it closes; runs at a fixed step stop after the game-time budget.
        long frames = options.frames;
        const float budget = options.autoplay && !options.secondsGiven
                                 ? 400.0f * static_cast<float>(options.races)
                                 : options.maxSeconds;
        if (frames <= 0 && !windowed)
            frames = static_cast<long>(std::ceil(budget / kFixedFrameSeconds - 1e-4));
        const long ran = app.Run(frames);
        std::printf("wordrace: %ld frames, %.2f s of game time\n", ran, static_cast<double>(Time::time()));
        if (autoplay &&
            !autoplay->Summarise([](const std::string& line) { std::printf("%s\n", line.c_str()); },
                                 Application::stopSignal() != 0))
            exitCode = 3;
    }
    if (const int signal = Application::stopSignal()) {
        std::printf("wordrace: stopped by %s, after the writes asked for were done\n",
                    signal == SIGINT ? "SIGINT" : "SIGTERM");
        exitCode = 128 + signal;
    }
    // Loaded assets are freed now, while the engine's object table still exists: left to the
    // static destructors at exit they could outlive it.
    AssetDatabase::UnloadAll();
    return exitCode;
}
