#include "apps/wordrace/Launch.h"

#include "apps/wordrace/Autoplay.h"

#include "game/words/Difficulty.h"
#include "game/words/GameSettings.h"
#include "game/words/HowToPlay.h"
#include "game/words/RaceSeed.h"

#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/scene/SceneManager.h"

#include <chrono>
#include <cstdio>
#include <memory>

using namespace Engine;

void ChooseSeed(Options& options) {
    if (options.daily) {
        std::string problem;
        const std::optional<CalendarDay> day =
            options.dailyDate.empty() ? CalendarDay::Today() : CalendarDay::Parse(options.dailyDate, problem);
        RaceSeed::UseDaily(day.value_or(CalendarDay::Today())); // the options checked the date
    } else if (options.seedGiven) {
        RaceSeed::UseFixed(options.seed);
    } else {
        RaceSeed::UseFresh();
    }
    options.seed = RaceSeed::Current();
    Random::InitState(options.seed);
}

void LoadFirstScene(const Options& options) {
    // A player's run starts with their saved settings; the robot's runs stay the same on every
    // machine, whatever a player chose there.
    if (options.autoplay || options.bench) {
        Difficulty::SetCurrent(options.difficulty);
    } else {
        GameSettings settings = GameSettings::Load();
        if (options.difficultyGiven) settings.difficulty = options.difficulty;
        GameSettings::Apply(settings);
        HowToPlay::ShowOnStart = !settings.howToPlaySeen;
    }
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

std::string RunFrameBench(const Options& options) {
    constexpr float kStep = 1.0f / 60.0f;
    Application app(std::make_unique<HeadlessBackend>(kStep, 1080, 1920));
    LoadFirstScene(options);
    Autoplay autoplay(options, [](const std::string&) {});
    const long budget = static_cast<long>(400.0f * static_cast<float>(options.races) / kStep);
    app.SetBeforeFrame([&](float seconds) { autoplay.BeforeFrame(seconds); });
    app.SetAfterFrame([&]() { return autoplay.AfterFrame(); });
    const auto start = std::chrono::steady_clock::now();
    const long frames = app.Run(budget);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    char line[200];
    std::snprintf(
        line, sizeof line,
        "wordrace: bench: seed %u, %ld frames in %.1f ms, mean %.2f us per frame (%d of %d races decided)",
        options.seed, frames, ms, frames > 0 ? ms * 1000.0 / static_cast<double>(frames) : 0.0,
        autoplay.narrator().racesDecided(), options.races);
    return line;
}
