/*
 * Prepares a run from the parsed options and measures what its frames cost. ChooseSeed comes
 * first, because it writes the chosen seed back into the options, from which the robot later takes
 * it; LoadFirstScene then applies the settings and loads the scene. FrameBench does that loading
 * itself on a headless application with a fixed step, hooks an Autoplay around each frame and
 * plays in slices, while RunFrameBench plays everything in one go.
 */
#include "apps/wordrace/Launch.h"

#include "apps/wordrace/Autoplay.h"

#include "game/race/HowToPlay.h"
#include "game/race/RaceSeed.h"
#include "game/settings/Difficulty.h"
#include "game/settings/GameSettings.h"

#include "engine/core/Random.h"
#include "engine/core/StartupMarks.h"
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
        if (options.largeText) {
            GameSettings settings = GameSettings::Current();
            settings.largeText = true;
            // Apply takes a whole settings object, so the difficulty set above is copied in too;
            // otherwise the one in the current settings would go along with the text size.
            settings.difficulty = options.difficulty;
            GameSettings::Apply(settings);
        }
    } else {
        GameSettings settings = GameSettings::Load();
        // Without the flag the default Normal would overwrite the player's saved choice on every
        // start.
        if (options.difficultyGiven) settings.difficulty = options.difficulty;
        if (options.largeText) settings.largeText = true;
        GameSettings::Apply(settings);
        HowToPlay::ShowOnStart = !settings.howToPlaySeen;
    }
    StartupMarks::Mark("settings read");
    SceneManager::LoadBuildList();
    if (options.scene.empty()) {
        SceneManager::LoadSceneNow(0);
        return;
    }
    SceneManager::LoadSceneNow(options.scene);
}

namespace {
constexpr float kBenchStep = 1.0f / 60.0f;
}

FrameBench::FrameBench(const Options& options)
    : _options(options),
      _app(std::make_unique<Application>(std::make_unique<HeadlessBackend>(kBenchStep, 1080, 1920))) {
    LoadFirstScene(_options);
    _autoplay = std::make_unique<Autoplay>(_options, [](const std::string&) {});
    // At 400 seconds of game time per race and 60 frames a second, one race gets about 24000
    // frames; the bench stops there even if the race is still undecided.
    _budget = _options.frames > 0
                  ? _options.frames
                  : static_cast<long>(400.0f * static_cast<float>(_options.races) / kBenchStep);
    _app->SetBeforeFrame([this](float seconds) { _autoplay->BeforeFrame(seconds); });
    // AfterFrame stands first in the test so that the narrator still counts races when --frames is
    // given.
    _app->SetAfterFrame([this]() {
        // Without --frames the bench ends with the races; with it, after exactly that many.
        if (_autoplay->AfterFrame() && _options.frames <= 0) _done = true;
        return false;
    });
}

FrameBench::~FrameBench() = default;

// Plays frames until the time is used up, and returns true while work is left. The clock is read
// after each frame, so a slice plays at least one frame and may overrun by part of one. Only time
// inside slices is added to the total, so pauses between them do not raise the mean.
bool FrameBench::RunSlice(double milliseconds) {
    const auto start = std::chrono::steady_clock::now();
    double spent = 0;
    while (!_done && _frames < _budget) {
        _app->Step();
        ++_frames;
        spent = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (spent >= milliseconds) break;
    }
    _ms += spent;
    return !_done && _frames < _budget;
}

std::string FrameBench::Result() const {
    char line[200];
    std::snprintf(
        line, sizeof line,
        "wordrace: bench: seed %u, %ld frames in %.1f ms, mean %.2f us per frame (%d of %d races decided)",
        _options.seed, _frames, _ms, _frames > 0 ? _ms * 1000.0 / static_cast<double>(_frames) : 0.0,
        _autoplay->narrator().racesDecided(), _options.races);
    return line;
}

std::string RunFrameBench(const Options& options) {
    FrameBench bench(options);
    // 1e12 ms is over thirty years, so the first slice runs until the races or the frame budget
    // end it.
    while (bench.RunSlice(1e12)) {
    }
    return bench.Result();
}
