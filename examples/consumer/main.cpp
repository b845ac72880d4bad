// Plays the fountain scene headless, prints what happened and fails when the story is not the
// one the scene asks for: the consumer test of the installed library runs it.
#include "Coin.h"
#include "Fountain.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetError.h"
#include "engine/platform/Application.h"
#include "engine/platform/EngineTypes.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"

#include <cstdio>
#include <memory>
#include <string>

#ifndef FOUNTAIN_ASSETS
#define FOUNTAIN_ASSETS "assets"
#endif

int main(int argc, char** argv) {
    // The first argument, when given, replaces the asset folder built into the program.
    Engine::AssetDatabase::SetRoot(argc > 1 ? argv[1] : FOUNTAIN_ASSETS);
    // Registration has to come before the scene is loaded, because the file refers to component
    // types by name.
    Engine::RegisterEngineTypes();
    Engine::TypeRegistry::Register<Coin>();
    Engine::TypeRegistry::Register<Fountain>();

    // Each step is given a fixed 1/60 s, so the 600 steps allowed below add up to ten seconds. The
    // backend is opened here because the application takes ownership of it and leaves this pointer
    // null.
    auto backend = std::make_unique<Engine::HeadlessBackend>(1.0f / 60.0f);
    backend->Open();
    Engine::Application app(std::move(backend));
    try {
        Engine::SceneManager::LoadSceneFromFile("scenes/fountain.json");
    } catch (const Engine::AssetError& e) {
        std::fprintf(stderr, "coin_fountain: %s\n", e.what());
        return 1;
    }
    Fountain* fountain = Engine::Object::FindObjectOfType<Fountain>();
    if (!fountain) {
        std::fprintf(stderr, "coin_fountain: the scene has no Fountain\n");
        return 1;
    }
    fountain->report = [](const std::string& line) { std::printf("%s\n", line.c_str()); };

    // Ten simulated seconds are far more than the scene's coins need.
    for (int frame = 0; frame < 600 && !(fountain->idle() && fountain->launched() > 0); ++frame)
        app.Step();

    std::printf("%d coins launched, %d back in the pool, %d copies made, %d rests\n", fountain->launched(),
                fountain->returned(), fountain->coinsMade(), fountain->rests());
    // Requiring a launch keeps a fountain that never fired from passing as 0 returned == 0
    // launched.
    const bool allBack = fountain->launched() > 0 && fountain->returned() == fountain->launched();
    // Six launches from three coin objects count as reuse; six launches from six objects do not.
    const bool reused = fountain->coinsMade() < fountain->launched();
    // Being idle is checked again because the loop also ends when its 600 frames run out.
    if (!fountain->idle() || !allBack || !reused || fountain->rests() == 0) {
        std::fprintf(stderr,
                     "coin_fountain: expected every coin back, coins reused and a rest between bursts\n");
        return 1;
    }
    return 0;
}
