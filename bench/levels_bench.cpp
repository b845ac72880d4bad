// Level lookups and builds. A world of two 20-section levels (fixed sections and draws from a
// bucket, inside a world wrapper) over five section templates; the builder lines the sections up
// along Forward. Counts are per call, after warm-up unless the line says otherwise.
#include "lib/levels/LevelBuilder.h"
#include "lib/levels/LevelSection.h"
#include "lib/levels/LevelsTypes.h"
#include "lib/levels/World.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/testing/alloc/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using Brindle::LevelManagement::LevelBuilder;
using Brindle::LevelManagement::LevelSectionList;
using Brindle::LevelManagement::World;
using Engine::AssetDatabase;

// Gives a JSON object, not a quoted string, so callers paste it straight in as a value.
// SectionRef(2) points at the LevelSection component of prefabs/bench/s2.json, which means the
// path here must match the one AddWorld registers.
std::string SectionRef(int i) {
    return R"({"asset": "prefabs/bench/s)" + std::to_string(i) + R"(.json", "component": "LevelSection"})";
}

// Level 0: 2 wrapper sections + 18 fixed; level 1: 2 wrapper sections + 6 fixed + 12 drawn.
void AddWorld() {
    // The templates differ only in their last size component, 2 + i, so s0 is 2 long and s4 is 6.
    for (int i = 0; i < 5; ++i) {
        AssetDatabase::AddVirtualFile("prefabs/bench/s" + std::to_string(i) + ".json",
                                      R"({ "objects": [ { "id": "root", "name": "S", "components": [
            { "type": "LevelSection", "_size": [4, 1, )" +
                                          std::to_string(2 + i) + R"(] },
            { "type": "MeshRenderer", "_mesh": "Cube" } ] } ] })");
    }
    // The bucket holds templates 0, 2 and 4, so drawn sections come in lengths 2, 4 and 6.
    AssetDatabase::AddVirtualFile("levels/bench/bucket.json",
                                  R"({"type": "LevelSectionBucket", "_sections": [)" + SectionRef(0) + ", " +
                                      SectionRef(2) + ", " + SectionRef(4) + "]}");
    std::string fixed18, fixed6;
    // The separator goes before each element but the first, since JSON allows no trailing comma.
    for (int i = 0; i < 18; ++i)
        fixed18 += (i ? ", " : "") + std::string(R"({"_section": )") + SectionRef(i % 5) + "}";
    // Stepping by 3 modulo 5 gives the templates 0, 3, 1, 4, 2, 0, so all five occur in the second
    // level even before its draws.
    for (int i = 0; i < 6; ++i)
        fixed6 += (i ? ", " : "") + std::string(R"({"_section": )") + SectionRef((i * 3) % 5) + "}";
    AssetDatabase::AddVirtualFile(
        "levels/bench/group.json",
        R"({"type": "SequentialLevelGroup", "_levels": [
        {"_rules": [)" +
            fixed18 + R"(]},
        {"_shuffleSections": true, "_rules": [)" +
            fixed6 +
            R"(, {"_procedural": true, "_bucket": {"asset": "levels/bench/bucket.json"}, "_drawsCount": 12}]}]})");
    // One group serves as both the introductory and the loopable list. The wrapper adds s1 through
    // the prepend rule and s3 through the append rule, which brings level 0 to 1 + 18 + 1 = 20
    // sections.
    AssetDatabase::AddVirtualFile("levels/bench/world.json", R"({"type": "World",
        "_introductoryLevelGroups": [{"asset": "levels/bench/group.json"}],
        "_loopableLevelGroups": [{"asset": "levels/bench/group.json"}],
        "_wrapper": {"_prependAdditionalRules": true, "_prependRule": {"_rules": [{"_section": )" +
                                                                 SectionRef(1) + R"(}]},
                     "_appendAdditionalRules": true, "_appendRule": {"_rules": [{"_section": )" +
                                                                 SectionRef(3) + "}]}}}");
}

// Call it after the timing loop, while the scope is still alive: the count is divided by the
// iterations that have run. 3,000 allocations over 1,000 iterations show as 3.
void Report(benchmark::State& state, const Engine::AllocationCounter::Scope& allocations, const char* unit) {
    const auto calls = static_cast<double>(state.iterations());
    state.counters[std::string("allocs/") + unit] =
        benchmark::Counter(static_cast<double>(allocations.Allocations()) / calls);
}

// Asks the world for section lists alone; no scene is loaded and no builder takes part.
void BM_WorldGetLevelNonAlloc(benchmark::State& state) {
    Engine::Harness h;
    Brindle::LevelManagement::RegisterLevelsTypes();
    AddWorld();
    World* world = AssetDatabase::Load<World>("levels/bench/world.json");
    LevelSectionList level;
    // Ten calls cover the indices 0 to 3 used in the timed loop, and the same list is reused
    // there, so first-use work on either stays out of the count.
    for (int i = 0; i < 10; ++i) {
        level.clear();
        world->GetLevelNonAlloc(i, level);
    }
    int index = 0;
    Engine::AllocationCounter::Scope allocations;
    for (auto _ : state) {
        level.clear();
        // The mask cycles through 0, 1, 2, 3 and back to 0.
        world->GetLevelNonAlloc(index++ & 3, level);
        benchmark::DoNotOptimize(level.data());
    }
    Report(state, allocations, "call");
    // Since the list is cleared before each call, this is the size of the last level fetched, not
    // a sum.
    state.counters["sections"] = static_cast<double>(level.size());
}
BENCHMARK(BM_WorldGetLevelNonAlloc);

// POOL is a placeholder and the text is not valid JSON until LoadBuilder puts true or false there.
const char* kScene = R"({ "objects": [ { "id": "builder", "name": "Builder", "components": [
    { "type": "LevelBuilder", "_world": {"asset": "levels/bench/world.json"}, "_poolLevelSections": POOL },
    { "type": "LinearLevelPositioner" } ] } ] })";

// Types and virtual files are registered before the scene is loaded, because the scene names both.
// The returned builder belongs to the scene loaded through h, so keep h alive as long as the
// reference is used.
LevelBuilder& LoadBuilder(Engine::Harness& h, bool pool) {
    Brindle::LevelManagement::RegisterLevelsTypes();
    AddWorld();
    std::string scene = kScene;
    // The search is case-sensitive, so it passes over "_poolLevelSections" and hits the
    // placeholder, whose four letters are replaced.
    scene.replace(scene.find("POOL"), 4, pool ? "true" : "false");
    h.LoadSceneText(scene);
    return *Engine::GameObject::Find("Builder")->GetComponent<LevelBuilder>();
}

// Rebuilding from grown pools: level 0 and level 1 in turn, 20 sections each.
void BM_LevelRebuildPooled(benchmark::State& state) {
    Engine::Harness h;
    LevelBuilder& builder = LoadBuilder(h, true);
    // Four builds of each level, ending on level 1, so the timed loop starts with a change to
    // level 0 and changes level on every build.
    for (int i = 0; i < 8; ++i)
        builder.Build(i & 1);
    // One frame runs here to finish work left for the end of a frame; the timed loop itself runs
    // none.
    h.Step();
    int index = 0;
    Engine::AllocationCounter::Scope allocations;
    for (auto _ : state)
        builder.Build(index++ & 1);
    Report(state, allocations, "build");
    state.counters["sections"] = static_cast<double>(builder.Level().size());
}
BENCHMARK(BM_LevelRebuildPooled)->Unit(benchmark::kMicrosecond);

// The first build of a fresh scene: every pool grows and every section is a new copy.
void BM_LevelFirstBuildPooled(benchmark::State& state) {
    // Each build has a scope of its own, so the counts are summed here and divided by the
    // iterations at the end instead of going through Report.
    std::uint64_t allocationsInBuilds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            // A new harness per iteration keeps pools grown by one build from serving the next.
            auto h = std::make_unique<Engine::Harness>();
            LevelBuilder& builder = LoadBuilder(*h, true);
            state.ResumeTiming();
            // Opened after the scene is loaded, so that only the build's allocations are counted.
            Engine::AllocationCounter::Scope allocations;
            builder.Build(0);
            allocationsInBuilds += allocations.Allocations();
            // Paused before the block closes, so tearing down the harness is not timed. The timer
            // is resumed after the block because the next iteration begins by pausing it.
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["allocs/build"] = benchmark::Counter(static_cast<double>(allocationsInBuilds) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LevelFirstBuildPooled)->Unit(benchmark::kMicrosecond);

// Without pooling every build copies 20 sections and destroys the previous 20 (at the end of the
// frame, so each iteration also runs one frame of the scene).
void BM_LevelRebuildUnpooled(benchmark::State& state) {
    Engine::Harness h;
    LevelBuilder& builder = LoadBuilder(h, false);
    // Leaves one built level in place, so even the first timed build has 20 sections to replace.
    builder.Build(0);
    h.Step();
    int index = 0;
    Engine::AllocationCounter::Scope allocations;
    for (auto _ : state) {
        builder.Build(index++ & 1);
        // Without this frame the replaced sections would pile up from one iteration to the next.
        // Its time and allocations are part of the reported figures.
        h.Step();
    }
    Report(state, allocations, "build");
}
BENCHMARK(BM_LevelRebuildUnpooled)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
