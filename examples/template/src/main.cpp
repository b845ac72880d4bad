// The game's program: the main scene in a window where there is a display, otherwise a few
// seconds of it headless (useful on a build machine), printing the pulsing object's size.
// In a window, `--frames N --screenshot shot.png` stops after N frames and saves the last one.
#include "GameTypes.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetError.h"
#include "engine/platform/Application.h"
#include "engine/platform/glfw/GlfwBackend.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#ifndef MY_GAME_ASSETS
#define MY_GAME_ASSETS "assets"
#endif

int main(int argc, char** argv) {
    // With neither display variable set the program starts headless without trying a window; the
    // option below can only turn headless on, never off.
    bool headless = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
    long frames = 0;
    const char* screenshot = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0) {
            headless = true;
        } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            // Taking the value advances i past it. Text that is not a number gives 0, the same as
            // leaving the option out. An option that comes last without its value falls through to
            // the unknown option branch and exits with 2.
            frames = std::strtol(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            screenshot = argv[++i];
        } else {
            std::fprintf(stderr, "my_game: unknown option %s (--headless, --frames N, --screenshot PATH)\n",
                         argv[i]);
            return 2;
        }
    }
    Engine::AssetDatabase::SetRoot(MY_GAME_ASSETS);
    RegisterGameTypes();

    std::unique_ptr<Engine::PlatformBackend> backend;
    if (!headless) {
        Engine::GlfwBackend::Settings settings;
        settings.title = "My game";
        auto window = std::make_unique<Engine::GlfwBackend>(settings);
        // When opening fails, the window object is destroyed at the end of this block and the
        // backend stays null, which is what sends control to the headless branch below.
        if (window->Open())
            backend = std::move(window);
        else
            std::printf("my_game: the window did not open; running headless\n");
    }
    if (!backend) {
        auto quiet = std::make_unique<Engine::HeadlessBackend>(1.0f / 60.0f);
        quiet->Open();
        backend = std::move(quiet);
        // Set here as well as by the option, so that a window that failed to open also takes the
        // stepped path below instead of Run.
        headless = true;
    }
    Engine::Application app(std::move(backend));
    try {
        Engine::SceneManager::LoadSceneFromFile("scenes/main.json");
    } catch (const Engine::AssetError& e) {
        std::fprintf(stderr, "my_game: %s\n", e.what());
        return 1;
    }
    if (!headless) {
        // The capture has to be requested before Run, which returns only when the frames are over.
        // The frame count and the screenshot path have no effect on a headless run.
        if (screenshot) app.SetLastFrameCapture(screenshot);
        app.Run(frames);
        return 0;
    }
    const Engine::GameObject* heart = Engine::GameObject::Find("Heart");
    // At 1/60 s a step this covers two seconds and prints eight lines, a quarter second apart.
    // Without a Heart object the steps still run, but nothing is printed.
    for (int frame = 1; frame <= 120; ++frame) {
        app.Step();
        if (heart && frame % 15 == 0)
            std::printf("frame %3d: heart at scale %.2f\n", frame,
                        static_cast<double>(heart->transform().localScale().x));
    }
    return 0;
}
