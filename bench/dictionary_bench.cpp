// The dictionary's wake-time parse against a bare tokenizer over the same bytes (runs of ASCII
// letters found, nothing stored), and its lookups. Two word lists: the shipped checking list and
// the largest SCOWL list (every english-* and american-* file up to size 95), built here from the
// scowl package when it is installed; without it that case is skipped with a message.
//
// A parse is timed and counted from waking a fresh copy of an inactive dictionary: allocs/op are
// the heap allocations of that wake (the parse and the engine's activation), not of the copy.
// Timings on a shared machine wander; the parse cases also report their speed as a fraction of
// the tokenizer's, measured side by side in each iteration.
#include "bench/ScowlList.h"
#include "game/words/Dictionary.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/testing/alloc/AllocationCounter.h"
#include "game/GameTypes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One harness for the whole run, with the two lists as assets and an inactive dictionary over
// each, ready to be copied.
struct Stage {
    Stage() {
        RegisterGameTypes();
        check = Engine::AssetDatabase::ReadFile("words/check.txt");
        scowl = Bench::ScowlList();
        Engine::AssetDatabase::AddVirtualFile("words/scowl95.txt", scowl.empty() ? "unused" : scowl);
        h.LoadSceneText(R"({"objects": [
            {"name": "Check", "active": false, "components": [{"type": "Dictionary",
                "_words": {"asset": "words/check.txt"}}]},
            {"name": "Scowl", "active": false, "components": [{"type": "Dictionary",
                "_words": {"asset": "words/scowl95.txt"}}]},
            {"name": "Ready", "components": [{"type": "Dictionary",
                "_words": {"asset": "words/check.txt"}}]}]})");
        for (Dictionary* d : Engine::Object::FindObjectsOfType<Dictionary>(true)) {
            if (d->name() == "Check") checkTemplate = &d->gameObject();
            if (d->name() == "Scowl") scowlTemplate = &d->gameObject();
            if (d->name() == "Ready") ready = d;
        }
    }
    static Stage& Get() {
        static Stage stage;
        return stage;
    }

    Engine::Harness h;
    std::string check, scowl;
    Engine::GameObject* checkTemplate = nullptr;
    Engine::GameObject* scowlTemplate = nullptr;
    Dictionary* ready = nullptr;
};

void ReportPerOp(benchmark::State& state, const Engine::AllocationCounter::Scope& allocations,
                 double opsPerIteration) {
    const double ops = static_cast<double>(state.iterations()) * opsPerIteration;
    state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(allocations.Allocations()) / ops);
    state.counters["ns/op"] =
        benchmark::Counter(ops, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The floor any parse pays: every byte looked at once, each run of letters found.
struct Runs {
    std::size_t runs = 0, letters = 0;
};
Runs CountRuns(const std::string& bytes) {
    Runs found;
    const char* const end = bytes.data() + bytes.size();
    const char* run = bytes.data();
    for (const char* c = run; c != end; ++c) {
        if (IsAsciiLetter(*c)) continue;
        if (c != run) {
            ++found.runs;
            found.letters += static_cast<std::size_t>(c - run);
        }
        run = c + 1;
    }
    if (end != run) {
        ++found.runs;
        found.letters += static_cast<std::size_t>(end - run);
    }
    return found;
}

void Tokenize(benchmark::State& state, const std::string& bytes) {
    for (auto _ : state) {
        Runs found = CountRuns(bytes);
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// Each iteration tokenizes the bytes, then wakes a fresh copy of the dictionary, timing both: on
// a busy machine the speed of the one next to the other is steadier than either alone.
// "vs_tokenizer" is the parse's speed as a fraction of the tokenizer's.
void Parse(benchmark::State& state, const Engine::GameObject& original, const std::string& bytes) {
    using Clock = std::chrono::steady_clock;
    std::uint64_t allocations = 0;
    std::size_t words = 0;
    Clock::duration tokenizing{}, parsing{};
    for (auto _ : state) {
        Engine::GameObject* copy = Engine::Object::Instantiate(original);
        benchmark::DoNotOptimize(CountRuns(bytes)); // both timed parts start with the bytes in cache
        const auto t0 = Clock::now();
        Runs found = CountRuns(bytes);
        benchmark::DoNotOptimize(found);
        const auto t1 = Clock::now();
        Engine::AllocationCounter::Scope scope;
        copy->SetActive(true);
        // A long list is read at its first question, not as it wakes: the question is timed.
        benchmark::DoNotOptimize(copy->GetComponent<Dictionary>()->DistinctCount());
        allocations += scope.Allocations();
        const auto t2 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
        tokenizing += t1 - t0;
        parsing += t2 - t1;
        words = copy->GetComponent<Dictionary>()->Words().size();
        Engine::Object::DestroyImmediate(copy);
    }
    const auto mbPerSecond = [&](Clock::duration d) {
        return static_cast<double>(bytes.size()) * static_cast<double>(state.iterations()) / 1e6 /
               std::chrono::duration<double>(d).count();
    };
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
    state.counters["words"] = benchmark::Counter(static_cast<double>(words));
    state.counters["tokenizer_MB/s"] = benchmark::Counter(mbPerSecond(tokenizing));
    state.counters["vs_tokenizer"] = benchmark::Counter(std::chrono::duration<double>(tokenizing).count() /
                                                        std::chrono::duration<double>(parsing).count());
}

void BM_TokenizeCheckList(benchmark::State& state) {
    Tokenize(state, Stage::Get().check);
}
BENCHMARK(BM_TokenizeCheckList)->Unit(benchmark::kMicrosecond);

void BM_ParseCheckList(benchmark::State& state) {
    Stage& stage = Stage::Get();
    Parse(state, *stage.checkTemplate, stage.check);
}
BENCHMARK(BM_ParseCheckList)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_TokenizeScowl95(benchmark::State& state) {
    Stage& stage = Stage::Get();
    if (stage.scowl.empty()) {
        state.SkipWithError("scowl is not installed (apt-get install -y scowl); no SCOWL list to read");
        return;
    }
    Tokenize(state, stage.scowl);
}
BENCHMARK(BM_TokenizeScowl95)->Unit(benchmark::kMillisecond);

void BM_ParseScowl95(benchmark::State& state) {
    Stage& stage = Stage::Get();
    if (stage.scowl.empty()) {
        state.SkipWithError("scowl is not installed (apt-get install -y scowl); no SCOWL list to read");
        return;
    }
    Parse(state, *stage.scowlTemplate, stage.scowl);
}
BENCHMARK(BM_ParseScowl95)->UseManualTime()->Unit(benchmark::kMillisecond);

// Lookups cycle through 4096 words in a shuffled order, so the table is visited at random.
std::vector<std::string> Probes(const Dictionary& d, bool hits) {
    std::mt19937 rng(17);
    std::vector<std::string> probes;
    if (hits) {
        std::vector<std::string_view> picked;
        std::sample(d.Words().begin(), d.Words().end(), std::back_inserter(picked), 4096, rng);
        probes.assign(picked.begin(), picked.end());
    } else {
        std::uniform_int_distribution<int> length(3, 8), letter('a', 'z');
        while (probes.size() < 4096) {
            std::string w(static_cast<std::size_t>(length(rng)), 'a');
            for (char& c : w)
                c = static_cast<char>(letter(rng));
            if (!d.Contains(w)) probes.push_back(w);
        }
    }
    std::shuffle(probes.begin(), probes.end(), rng);
    return probes;
}

void Lookups(benchmark::State& state, bool hits) {
    const Dictionary& d = *Stage::Get().ready;
    const std::vector<std::string> probes = Probes(d, hits);
    std::size_t i = 0, found = 0;
    Engine::AllocationCounter::Scope allocations;
    for (auto _ : state) {
        found += d.Contains(probes[i]);
        i = (i + 1) & (probes.size() - 1);
    }
    benchmark::DoNotOptimize(found);
    if (found != (hits ? static_cast<std::size_t>(state.iterations()) : 0u))
        state.SkipWithError("a lookup gave the wrong answer");
    ReportPerOp(state, allocations, 1.0);
}

void BM_ContainsHit(benchmark::State& state) {
    Lookups(state, true);
}
BENCHMARK(BM_ContainsHit);

void BM_ContainsMiss(benchmark::State& state) {
    Lookups(state, false);
}
BENCHMARK(BM_ContainsMiss);

// The word checker's draw of a new target.
void BM_GetRandomWord4(benchmark::State& state) {
    const Dictionary& d = *Stage::Get().ready;
    Engine::AllocationCounter::Scope allocations;
    for (auto _ : state)
        benchmark::DoNotOptimize(d.GetRandomWord(4));
    ReportPerOp(state, allocations, 1.0);
}
BENCHMARK(BM_GetRandomWord4);

} // namespace

BENCHMARK_MAIN();
