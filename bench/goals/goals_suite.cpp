// The speed goals, each held against a peer or a limit measured in the same run, printed as one
// table (bench/README.md says how to read it). Times are CPU time of this thread; a figure is the
// median over repetitions that interleave the measured code with its peer, so a neighbour's load
// falls on both sides of a ratio alike. Allocations are counted inside the timed loops.
#include "game/GameTypes.h"
#include "game/autoplay/RobotPlayer.h"
#include "game/words/DemoManager.h"
#include "game/words/Dictionary.h"

#include "engine/assets/AssetDatabase.h"
#include "lib/interpolation/EasingUtility.h"

#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Object.h"
#include "engine/testing/Harness.h"
#include "engine/testing/alloc/AllocationCounter.h"

#include <absl/container/flat_hash_set.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Nearest-rank percentile of an unsorted sample.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const auto rank = static_cast<std::size_t>(p / 100.0 * static_cast<double>(v.size()) + 0.999999);
    return v[std::min(v.size() - 1, rank == 0 ? 0 : rank - 1)];
}

struct Row {
    std::string figure;
    std::string against;
    double measured = 0.0;
    double peer = 0.0; // 0: a fixed limit
    std::string unit;
    std::string goal;
    bool pass = false;
};

std::vector<Row> g_rows;
// `goals_suite N --spikes`: also lists the race frames over 20 us or allocating, to find them.
bool g_spikes = false;

void Add(Row row) {
    g_rows.push_back(std::move(row));
}

std::string Fmt(double v, const std::string& unit) {
    char buf[64];
    if (unit == "us")
        std::snprintf(buf, sizeof buf, "%.2f us", v);
    else if (unit == "ns")
        std::snprintf(buf, sizeof buf, "%.1f ns", v);
    else
        std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

void PrintTable() {
    std::printf(
        "\n| figure | measured | peer or limit | ratio | goal | result |\n|---|---|---|---|---|---|\n");
    int failed = 0;
    for (const Row& r : g_rows) {
        char ratio[32] = "-";
        if (r.peer > 0.0) std::snprintf(ratio, sizeof ratio, "%.2f", r.measured / r.peer);
        const std::string peer = r.peer > 0.0 ? r.against + " " + Fmt(r.peer, r.unit) : r.against;
        std::printf("| %s | %s | %s | %s | %s | %s |\n", r.figure.c_str(), Fmt(r.measured, r.unit).c_str(),
                    peer.c_str(), ratio, r.goal.c_str(), r.pass ? "pass" : "FAIL");
        failed += r.pass ? 0 : 1;
    }
    std::printf("\n%d of %zu rows pass\n", static_cast<int>(g_rows.size()) - failed, g_rows.size());
}

// ---- Row 5: the frame over many components against a plain loop doing the same call ----------

// The call both sides make, out of line so that the plain loop makes one call per item as the
// frame does: one multiply-add on the item's own float.
struct Work {
    float value = 1.0f;
    [[gnu::noinline]] void Step() {
        value = value * 0.999f + 0.001f;
        asm volatile("" : : "r"(&value) : "memory");
    }
};

template <int Kind>
class Worker : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<Worker>& f) {
        static const std::string name = "GoalsWorker" + std::to_string(Kind);
        f.Name(name.c_str());
    }
    Work work;

protected:
    void Update() override { work.Step(); }
};

void FrameOverComponents(int count, bool fourTypes, int repetitions) {
    Engine::Harness h;
    for (int i = 0; i < count; ++i) {
        Engine::GameObject* go = Engine::GameObject::Create("worker");
        switch (fourTypes ? i % 4 : 0) {
        case 0:
            go->AddComponent<Worker<0>>();
            break;
        case 1:
            go->AddComponent<Worker<1>>();
            break;
        case 2:
            go->AddComponent<Worker<2>>();
            break;
        default:
            go->AddComponent<Worker<3>>();
            break;
        }
    }
    h.Step(3);
    std::vector<Work> plain(static_cast<std::size_t>(count));
    const int frames = std::max(3, 2'000'000 / count);
    std::vector<double> engine, peer;
    std::uint64_t allocations = 0;
    for (int r = 0; r < repetitions; ++r) {
        double t0 = 0.0, t1 = 0.0;
        {
            Engine::AllocationCounter::Scope scope;
            t0 = ThreadSeconds();
            for (int f = 0; f < frames; ++f)
                h.Step();
            t1 = ThreadSeconds();
            allocations += scope.Allocations();
        }
        engine.push_back((t1 - t0) / frames);
        t0 = ThreadSeconds();
        for (int f = 0; f < frames; ++f) {
            for (Work& w : plain)
                w.Step();
            asm volatile("" : : "r"(plain.data()) : "memory");
        }
        peer.push_back((ThreadSeconds() - t0) / frames);
    }
    const double e = Median(engine) * 1e6, p = Median(peer) * 1e6;
    const double limit = count >= 100'000 ? 3.0 : 2.0;
    const std::string label =
        std::to_string(count / 1000) + "k components, " + (fourTypes ? "4 types" : "1 type");
    Add({"frame, " + label, "plain loop", e, p, "us",
         count >= 10'000 ? "<= " + std::to_string(static_cast<int>(limit)) + "x" : "(shown)",
         count < 10'000 || e <= limit * p});
    if (count == 10'000 && !fourTypes)
        Add({"frame allocations, 10k components", "limit", static_cast<double>(allocations), 0.0, "", "0",
             allocations == 0});
}

// ---- Row 6: the race frame over a whole seeded race ---------------------------------------------

struct RaceRun {
    double firstMedian = 0.0, lastMedian = 0.0, p99 = 0.0, max = 0.0;
    std::uint64_t allocationsAfterWake = 0;
    bool decided = false;
};

RaceRun OneRace(std::uint32_t seed) {
    Engine::Harness::Options options;
    options.seed = seed;
    Engine::Harness h(options);
    RegisterGameTypes();
    h.LoadBuildIndex(0);
    RobotPlayer::Settings settings;
    settings.seed = seed;
    RobotPlayer robot(settings);
    const float frame = 1.0f / 60.0f;
    // Wake: the first frame starts every component and fills the pools.
    robot.BeforeFrame(frame);
    h.StepWith(frame);
    auto* manager = Engine::Object::FindObjectOfType<DemoManager>();
    std::vector<double> seconds, micros;
    std::uint64_t allocations = 0;
    const int limit = 60 * 400;
    for (int i = 0; i < limit && manager && !manager->GameOver(); ++i) {
        Engine::AllocationCounter::Scope scope;
        const double t0 = ThreadSeconds();
        robot.BeforeFrame(frame);
        h.StepWith(frame);
        const double t = ThreadSeconds() - t0;
        allocations += scope.Allocations();
        if (g_spikes && (t > 20e-6 || scope.Allocations() > 0))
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

void RaceFrame(int repetitions) {
    std::vector<double> first, last, p99, max;
    std::uint64_t allocations = 0;
    int decided = 0;
    for (int r = 0; r < repetitions; ++r) {
        const RaceRun run = OneRace(7);
        first.push_back(run.firstMedian);
        last.push_back(run.lastMedian);
        p99.push_back(run.p99);
        max.push_back(run.max);
        allocations = std::max(allocations, run.allocationsAfterWake);
        decided += run.decided ? 1 : 0;
    }
    const double f = Median(first), l = Median(last);
    Add({"race frame, last 10 s median (4 staircases, seed 7)", "first 10 s median", l, f, "us", "<= 1.3x",
         l <= 1.3 * f});
    const double p = Median(p99), m = Median(max);
    Add({"race frame p99 (4 staircases)", "limit 20 us", p, 0.0, "us", "<= 20 us", p <= 20.0});
    Add({"race frame max (4 staircases)", "limit 60 us", m, 0.0, "us", "<= 60 us", m <= 60.0});
    Add({"race allocations after wake (most of any race)", "limit", static_cast<double>(allocations), 0.0, "",
         "0", allocations == 0});
    Add({"races decided", "of " + std::to_string(repetitions), static_cast<double>(decided), 0.0, "", "all",
         decided == repetitions});
}

// ---- Row 4: each ease against Linear --------------------------------------------------------

// One sweep of t over 0..1 through an ease, as a tween evaluates it; ns per call.
double NanosPerEase(Brindle::Utilities::Ease ease) {
    constexpr int CALLS = 1 << 16;
    float sum = 0.0f, t = 0.0f;
    const double t0 = ThreadSeconds();
    for (int i = 0; i < CALLS; ++i) {
        sum += Brindle::Utilities::EasingUtility::Evaluate01(ease, t);
        t += 1.0f / CALLS;
    }
    const double ns = (ThreadSeconds() - t0) * 1e9 / CALLS;
    asm volatile("" : : "r"(sum));
    return ns;
}

void EasesAgainstLinear(int repetitions) {
    using Brindle::Utilities::Ease;
    constexpr int EASES = 32;
    std::vector<double> times[EASES], linear[EASES];
    for (int r = 0; r < repetitions; ++r) {
        for (int e = 0; e < EASES; ++e) {
            linear[e].push_back(NanosPerEase(Ease::Linear));
            times[e].push_back(NanosPerEase(static_cast<Ease>(e)));
        }
    }
    double worst = 0.0;
    std::string worstName;
    double worstLinear = 0.0;
    for (int e = 1; e < EASES; ++e) {
        const double m = Median(times[e]), l = Median(linear[e]);
        if (m / l > worst) {
            worst = m / l;
            worstLinear = l;
            worstName = std::string(ReflectEnum(static_cast<Ease>(e)).NameOf(static_cast<Ease>(e)));
        }
    }
    Add({"slowest ease (" + worstName + "), of 31", "Linear", worst * worstLinear, worstLinear, "ns",
         "<= 15x", worst <= 15.0});
}

// ---- Row 2: Dictionary::Contains against two hash sets ------------------------------------------

// The union of the SCOWL english-* and american-* lists up to size 95, one word a line; "" when
// the package is absent.
std::string ScowlList() {
    namespace fs = std::filesystem;
    std::error_code error;
    const char* const dir = "/usr/share/dict/scowl";
    if (!fs::is_directory(dir, error)) return {};
    std::set<std::string> words;
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("english-", 0) != 0 && name.rfind("american-", 0) != 0) continue;
        const std::string level = name.substr(name.rfind('.') + 1);
        if (level.empty() || level.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(level) > 95)
            continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) words.insert(line);
    }
    std::string text;
    for (const std::string& w : words)
        text += w + '\n';
    return text;
}

struct TransparentHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

template <typename Lookup>
double NanosPerLookup(const std::vector<std::string_view>& queries, Lookup&& contains, std::size_t& found) {
    const double t0 = ThreadSeconds();
    std::size_t hits = 0;
    for (std::string_view q : queries)
        hits += contains(q) ? 1 : 0;
    found = hits;
    return (ThreadSeconds() - t0) * 1e9 / static_cast<double>(queries.size());
}

// `text`, when given, is offered as the asset at `path`.
void ContainsAgainstPeers(const std::string& label, const std::string& path, const std::string& text,
                          int repetitions) {
    Engine::Harness h;
    RegisterGameTypes();
    if (!text.empty()) Engine::AssetDatabase::AddVirtualFile(path, text);
    h.LoadSceneText(R"({"objects": [{"name": "Words", "components": [{"type": "Dictionary",
        "_words": {"asset": ")" +
                    path + R"("}}]}]})");
    const Dictionary* dictionary = Engine::Object::FindObjectOfType<Dictionary>();
    if (!dictionary || dictionary->Words().empty()) {
        std::printf("  %s: no words, skipped\n", label.c_str());
        return;
    }
    const auto& words = dictionary->Words();
    absl::flat_hash_set<std::string> abseil;
    std::unordered_set<std::string, TransparentHash, std::equal_to<>> standard;
    for (std::string_view w : words) {
        abseil.emplace(w);
        standard.emplace(w);
    }
    // Queries far beyond the caches: a quarter million picks over the whole list, and as many
    // misses made from real words with one letter changed.
    std::mt19937 random(7);
    constexpr std::size_t QUERIES = 1u << 18;
    std::vector<std::string_view> hits, misses;
    std::vector<std::string> missText;
    missText.reserve(QUERIES);
    hits.reserve(QUERIES);
    std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
    while (hits.size() < QUERIES)
        hits.push_back(words[pick(random)]);
    while (missText.size() < QUERIES) {
        std::string w(words[pick(random)]);
        w[random() % w.size()] = static_cast<char>('a' + random() % 26);
        if (!abseil.contains(w)) missText.push_back(std::move(w));
    }
    for (const std::string& w : missText)
        misses.push_back(w);

    for (const bool hit : {true, false}) {
        const std::vector<std::string_view>& queries = hit ? hits : misses;
        std::vector<double> times[3];
        std::uint64_t allocations = 0;
        const std::size_t expected = hit ? QUERIES : 0;
        bool agree = true;
        // The three take turns at going first, so none always meets the queries cold.
        for (int r = 0; r < repetitions; ++r) {
            for (int k = 0; k < 3; ++k) {
                const int who = (r + k) % 3;
                std::size_t found = 0;
                double ns = 0.0;
                if (who == 0) {
                    Engine::AllocationCounter::Scope scope;
                    ns = NanosPerLookup(
                        queries, [&](std::string_view q) { return dictionary->Contains(q); }, found);
                    allocations += scope.Allocations();
                } else if (who == 1) {
                    ns = NanosPerLookup(
                        queries,
                        [&](std::string_view q) {
                            return abseil.contains(absl::string_view(q.data(), q.size()));
                        },
                        found);
                } else {
                    ns = NanosPerLookup(
                        queries, [&](std::string_view q) { return standard.find(q) != standard.end(); },
                        found);
                }
                agree = agree && found == expected;
                times[who].push_back(ns);
            }
        }
        const double o = Median(times[0]), a = Median(times[1]), u = Median(times[2]);
        const std::string what = std::string("Contains ") + (hit ? "hits" : "misses") + ", " + label;
        Add({what, "flat_hash_set", o, a, "ns", "<= 1.0x", o <= a && agree});
        Add({what, "unordered_set", o, u, "ns", "<= 0.4x (2.5x faster)", o <= 0.4 * u && agree});
        if (allocations != 0 || !agree)
            Add({what + ": allocations, wrong answers", "limit", static_cast<double>(allocations), 0.0, "",
                 "0", false});
    }
}

} // namespace

int main(int argc, char** argv) {
    int repetitions = 5;
    if (argc > 1) repetitions = std::max(1, std::atoi(argv[1]));
    g_spikes = argc > 2 && std::string(argv[2]) == "--spikes";
    std::printf("goals suite: %d interleaved repetitions per figure, CPU time of this thread\n", repetitions);
    RaceFrame(repetitions);
    EasesAgainstLinear(repetitions);
    const std::string scowl = ScowlList();
    ContainsAgainstPeers("common list", "words/common.txt", "", repetitions);
    ContainsAgainstPeers("checking list", "words/check.txt", "", repetitions);
    if (scowl.empty())
        std::printf("  SCOWL lists not installed (package scowl): that size is skipped\n");
    else
        ContainsAgainstPeers("SCOWL 95", "words/goals_scowl95.txt", scowl, repetitions);
    for (const int count : {1'000, 10'000, 100'000}) {
        FrameOverComponents(count, false, repetitions);
        FrameOverComponents(count, true, repetitions);
    }
    PrintTable();
    return 0;
}
