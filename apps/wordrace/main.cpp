// The wordrace program: loads the first scene of the build list (or --scene) and runs it.
// Until a window backend exists every run is headless.

#include "apps/wordrace/DemoOrbit.h"
#include "apps/wordrace/Options.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/EngineTypes.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneManager.h"

#include <cmath>
#include <cstdio>
#include <memory>

using namespace Engine;

namespace {

void LoadFirstScene(const Options& options) {
    SceneManager::LoadBuildList();
    if (options.scene.empty()) {
        SceneManager::LoadSceneNow(0);
        return;
    }
    const auto& list = SceneManager::buildList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string& path = list[i];
        const std::string stem = path.substr(path.rfind('/') + 1, path.rfind('.') - path.rfind('/') - 1);
        if (stem == options.scene || path == options.scene) {
            SceneManager::LoadSceneNow(static_cast<int>(i));
            return;
        }
    }
    SceneManager::LoadSceneFromFile(options.scene);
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
    TypeRegistry::Register<DemoOrbit>();
    Random::InitState(options.seed);

    if (!options.headless) std::puts("wordrace: no window backend in this build yet; running headless");

    auto backend = std::make_unique<HeadlessBackend>();
    backend->Open();
    const float frameSeconds = backend->NextFrameSeconds();
    Application app(std::move(backend));
    try {
        LoadFirstScene(options);
    } catch (const AssetError& e) {
        std::fprintf(stderr, "wordrace: cannot start: %s\n", e.what());
        return 1;
    }
    std::printf("wordrace: scene \"%s\" loaded from %s (seed %u)\n",
                SceneManager::GetActiveScene().name().c_str(), AssetDatabase::Root().c_str(), options.seed);

    const long frames = options.frames > 0
                            ? options.frames
                            : static_cast<long>(std::ceil(options.maxSeconds / frameSeconds - 1e-4));
    const long ran = app.Run(frames);
    std::printf("wordrace: %ld frames, %.2f s of game time\n", ran, static_cast<double>(Time::time()));
    return 0;
}
