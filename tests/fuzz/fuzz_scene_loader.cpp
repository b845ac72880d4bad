// Any text as a prefab file, a data asset and a scene file, with every type of the game, the
// library and the engine registered. A bad file may only be refused with AssetError, and a refused
// scene must leave the running one as it was; a scene that loads runs one frame. The asset folder
// stays reachable, so "prefab" and "asset" entries can name the shipped files, and the input itself
// as "fuzz/input.json".
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetError.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Harness.h"
#include "game/GameTypes.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = (RegisterGameTypes(), true);
    (void)registered;

    const std::string text(reinterpret_cast<const char*>(data), size);
    Engine::Harness harness;
    Engine::AssetDatabase::AddVirtualFile("fuzz/input.json", text);
    try {
        Engine::AssetDatabase::LoadPrefab("fuzz/input.json");
    } catch (const Engine::AssetError&) {
    }
    try {
        Engine::AssetDatabase::LoadAsset("fuzz/input.json");
    } catch (const Engine::AssetError&) {
    }

    const Engine::Scene* before = &Engine::SceneManager::GetActiveScene();
    const std::size_t objectsBefore = before->objectCount();
    bool loaded = false;
    try {
        harness.LoadSceneText(text, "fuzz/scene.json");
        loaded = true;
    } catch (const Engine::AssetError&) {
    }
    if (!loaded &&
        (&Engine::SceneManager::GetActiveScene() != before || before->objectCount() != objectsBefore)) {
        std::fprintf(stderr, "fuzz_scene_loader: a refused scene changed the running one\n");
        std::abort();
    }
    if (loaded) harness.Step();
    return 0;
}
