// The race frame over a whole seeded race: flat to the finish, a bounded tail, no allocation; with
// the shipped four staircases and with sixteen.
#include "GoalsRows.h"
#include "GoalsTable.h"

#include "game/GameTypes.h"
#include "game/autoplay/RobotPlayer.h"
#include "game/race/DemoManager.h"
#include "game/stairs/FinishLine.h"
#include "game/stairs/Staircase.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/scene/Object.h"
#include "engine/testing/Harness.h"
#include "engine/testing/alloc/AllocationCounter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Goals {
namespace {

struct RaceRun {
    double firstMedian = 0.0, lastMedian = 0.0, p99 = 0.0, max = 0.0;
    std::uint64_t allocationsAfterWake = 0;
    bool decided = false;
};

// The shipped race scene with bots added until it holds `staircases`, each made as the scene makes
// its third bot (stair template, staircase with its driver, climber, progress marker and rival
// arrow, listed right after that bot's own objects so the wake order keeps its shape) in lanes
// two apart, alternately left and right of the shipped four.
std::string RaceWithStaircases(int staircases) {
    nlohmann::json scene = nlohmann::json::parse(Engine::AssetDatabase::ReadFile("scenes/race.json"));
    nlohmann::json& objects = scene["objects"];
    const char* parts[] = {"StairTemplate", "Stairs", "Climber", "Marker", "Arrow"};
    for (const char* part : parts) {
        const std::string model = std::string("bot3") + part;
        auto at = std::find_if(objects.begin(), objects.end(),
                               [&](const nlohmann::json& o) { return o["id"] == model; });
        if (at == objects.end()) continue;
        const nlohmann::json original = *at;
        for (int bot = 4; bot < staircases; ++bot) {
            const std::string id = "bot" + std::to_string(bot);
            std::string text = original.dump();
            for (std::size_t i = 0; (i = text.find("bot3", i)) != std::string::npos; i += id.size())
                text.replace(i, 4, id);
            for (std::size_t i = 0; (i = text.find("Bot 3", i)) != std::string::npos;)
                text.replace(i, 5, "Bot " + std::to_string(bot));
            nlohmann::json copy = nlohmann::json::parse(text);
            const float lane = (bot % 2 == 0 ? -1.0f : 1.0f) * static_cast<float>(3 + 2 * ((bot - 2) / 2));
            if (copy.contains("position")) copy["position"][0] = lane;
            at = objects.insert(at + 1, copy);
        }
    }
    // The standings and the rival arrows follow every bot; the player stays last of the racers.
    for (nlohmann::json& object : objects) {
        if (!object.contains("components")) continue;
        for (nlohmann::json& component : object["components"]) {
            auto add = [&](const char* field, const char* part, const char* type, bool beforeLast) {
                if (!component.contains(field)) return;
                nlohmann::json& list = component[field];
                for (int bot = 4; bot < staircases; ++bot) {
                    nlohmann::json ref = {{"ref", "bot" + std::to_string(bot) + part}, {"component", type}};
                    if (beforeLast)
                        list.insert(list.end() - 1, ref);
                    else
                        list.push_back(ref);
                }
            };
            if (component["type"] == "RaceStandings") {
                add("_racers", "Climber", "Climber", true);
                add("_markers", "Marker", "RectTransform", true);
            } else if (component["type"] == "RivalIndicators") {
                add("_rivals", "Climber", "Climber", false);
                add("_arrows", "Arrow", "Text", false);
            }
        }
    }
    return scene.dump();
}

// staircases 4: the shipped scene as the game loads it; more: RaceWithStaircases.
RaceRun OneRace(std::uint32_t seed, int staircases) {
    Engine::Harness::Options options;
    options.seed = seed;
    Engine::Harness h(options);
    RegisterGameTypes();
    if (staircases == 4)
        h.LoadBuildIndex(0);
    else
        h.LoadSceneText(RaceWithStaircases(staircases),
                        "race with " + std::to_string(staircases) + " staircases");
    RobotPlayer::Settings settings;
    settings.seed = seed;
    RobotPlayer robot(settings);
    const float frame = 1.0f / 60.0f;
    // Wake: the first frame starts every component and fills the pools.
    robot.BeforeFrame(frame);
    h.StepWith(frame);
    auto* manager = Engine::Object::FindObjectOfType<DemoManager>();
    // The start screen's frames make the staircases' pieces ahead of the race, a few a frame, and
    // hand them back; allocations are counted from the first frame after that, as the race
    // tests count them.
    const int pieces = std::min<int>(FinishLine::MaxStairsCount, Staircase::WARM_UP_LIMIT);
    const int warmUpFrames =
        (staircases * pieces + Staircase::WARM_UP_PER_FRAME - 1) / Staircase::WARM_UP_PER_FRAME +
        (pieces + Staircase::WARM_UP_BATCH - 1) / Staircase::WARM_UP_BATCH + 1;
    std::vector<double> seconds, micros;
    std::uint64_t allocations = 0;
    const int limit = 60 * 400;
    for (int i = 0; i < limit && manager && !manager->GameOver(); ++i) {
        // The robot stands for the player's finger and head: its planning is not the game's work
        // and runs before the timed frame; the input it queues is handled inside it.
        robot.BeforeFrame(frame);
        Engine::AllocationCounter::Scope scope;
        const double t0 = ThreadSeconds();
        h.StepWith(frame);
        const double t = ThreadSeconds() - t0;
        if (i >= warmUpFrames) allocations += scope.Allocations();
        if (Spikes() && (t > 20e-6 || scope.Allocations() > 0))
            std::printf("  frame %d, race %.2f s: %.1f us, %llu allocations\n", i, manager->RaceSeconds(),
                        t * 1e6, static_cast<unsigned long long>(scope.Allocations()));
        if (manager->RaceStarted()) {
            seconds.push_back(manager->RaceSeconds());
            micros.push_back(t * 1e6);
        }
    }
    RaceRun run;
    run.decided = manager && manager->GameOver();
    run.allocationsAfterWake = allocations;
    if (micros.empty()) return run;
    const double end = seconds.back();
    std::vector<double> first, last;
    for (std::size_t i = 0; i < micros.size(); ++i) {
        if (seconds[i] <= 10.0) first.push_back(micros[i]);
        if (seconds[i] >= end - 10.0) last.push_back(micros[i]);
    }
    run.firstMedian = Median(first);
    run.lastMedian = Median(last);
    run.p99 = Percentile(micros, 99.0);
    run.max = *std::max_element(micros.begin(), micros.end());
    return run;
}

void RaceFrame(int repetitions, int staircases) {
    std::vector<double> first, last, p99, max;
    std::uint64_t allocations = 0;
    int decided = 0;
    for (int r = 0; r < repetitions; ++r) {
        const RaceRun run = OneRace(7, staircases);
        first.push_back(run.firstMedian);
        last.push_back(run.lastMedian);
        p99.push_back(run.p99);
        max.push_back(run.max);
        allocations = std::max(allocations, run.allocationsAfterWake);
        decided += run.decided ? 1 : 0;
    }
    const std::string n = std::to_string(staircases) + " staircases";
    const double f = Median(first), l = Median(last);
    Add({"race frame, last 10 s median (" + n + ", seed 7)", "first 10 s median", l, f, "us", "<= 1.3x",
         l <= 1.3 * f});
    const double p = Median(p99), m = Median(max);
    if (staircases == 4) {
        Add({"race frame p99 (" + n + ")", "limit 10 us", p, 0.0, "us", "<= 10 us", p <= 10.0});
        Add({"race frame max (" + n + ")", "limit 40 us", m, 0.0, "us", "<= 40 us", m <= 40.0});
        Add({"race allocations after warm-up (most of any race)", "limit", static_cast<double>(allocations),
             0.0, "", "0", allocations == 0});
    } else {
        // Shown beside the four-staircase limits; only the flat median is a goal here.
        Add({"race frame p99 (" + n + ")", "-", p, 0.0, "us", "(shown)", true});
        Add({"race frame max (" + n + ")", "-", m, 0.0, "us", "(shown)", true});
        Add({"race allocations after warm-up (" + n + ")", "-", static_cast<double>(allocations), 0.0, "",
             "(shown)", true});
    }
    Add({"races decided (" + n + ")", "of " + std::to_string(repetitions), static_cast<double>(decided), 0.0,
         "", "all", decided == repetitions});
}

} // namespace

void RaceRows(int repetitions) {
    RaceFrame(repetitions, 4);
    RaceFrame(repetitions, 16);
}

} // namespace Goals
