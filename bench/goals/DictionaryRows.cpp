// Dictionary::Contains, hits and misses over three lists, against two hash sets holding the same
// words.
#include "GoalsRows.h"
#include "GoalsTable.h"
#include "bench/ScowlList.h"

#include "game/GameTypes.h"
#include "game/words/Dictionary.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/testing/Harness.h"

#include "engine/testing/alloc/AllocationCounter.h"

#include <absl/container/flat_hash_set.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Goals {
namespace {

// The is_transparent tag, together with std::equal_to<>, lets the unordered_set look up a
// string_view directly. Without both, each lookup would have to build a std::string first, and the
// peer would be timed on that copy as well.
struct TransparentHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Taking the callable as a template parameter lets each container's lookup be inlined into the
// loop instead of going through a type-erased call. The hit count goes out through `found`, so the
// lookups have a used result and the caller can check the answers. `queries` must not be empty,
// since its size is the divisor.
template <typename Lookup>
double NanosPerLookup(const std::vector<std::string_view>& queries, Lookup&& contains, std::size_t& found) {
    const double t0 = ThreadSeconds();
    std::size_t hits = 0;
    for (std::string_view q : queries)
        hits += contains(q) ? 1 : 0;
    found = hits;
    // Seconds to nanoseconds, shared over the queries: 0.00262144 s for 262144 lookups gives 10
    // ns.
    return (ThreadSeconds() - t0) * 1e9 / static_cast<double>(queries.size());
}

// `text`, when given, is offered as the asset at `path`.
void ContainsAgainstPeers(const std::string& label, const std::string& path, const std::string& text,
                          int repetitions) {
    Engine::Harness h;
    RegisterGameTypes();
    // The virtual file has to exist before the scene that names its path is loaded. An empty
    // `text` leaves `path` to the assets already there.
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
    // Both peers hold their own std::string copies of the words.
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
    // Both kinds are strings of their own, as a player's words are: a hit that viewed the
    // dictionary's own letters would find them already in the cache the lookup is about to read.
    std::vector<std::string_view> hits, misses;
    std::vector<std::string> hitText, missText;
    hitText.reserve(QUERIES);
    missText.reserve(QUERIES);
    // The range includes both ends. The empty list was turned away above, so size() - 1 cannot
    // wrap round.
    std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
    while (hitText.size() < QUERIES)
        hitText.emplace_back(words[pick(random)]);
    // The new letter may equal the old one or spell another listed word, so a candidate is kept
    // only when the hash set lacks it. That makes the expected number of hits exactly 0.
    while (missText.size() < QUERIES) {
        std::string w(words[pick(random)]);
        w[random() % w.size()] = static_cast<char>('a' + random() % 26);
        if (!abseil.contains(w)) missText.push_back(std::move(w));
    }
    // The views are taken only once the string vectors are full. A short string may keep its
    // letters inside the string object itself, so a later move or reallocation would leave a view
    // dangling.
    hits.assign(hitText.begin(), hitText.end());
    misses.assign(missText.begin(), missText.end());

    for (const bool hit : {true, false}) {
        const std::vector<std::string_view>& queries = hit ? hits : misses;
        // Indexed by `who` below: 0 is the dictionary, 1 flat_hash_set, 2 unordered_set.
        std::vector<double> times[3];
        std::uint64_t allocations = 0;
        const std::size_t expected = hit ? QUERIES : 0;
        bool agree = true;
        // The three take turns at going first, so none always meets the queries cold.
        for (int r = 0; r < repetitions; ++r) {
            for (int k = 0; k < 3; ++k) {
                // Round 0 runs 0, 1, 2; round 1 runs 1, 2, 0; round 2 runs 2, 0, 1; then the order
                // repeats.
                const int who = (r + k) % 3;
                std::size_t found = 0;
                double ns = 0.0;
                if (who == 0) {
                    // The scope covers the dictionary's lookups alone. The peers run outside it,
                    // and the count is read before push_back can grow a vector of times.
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
                // One wrong count in any round, from any of the three, keeps `agree` false and
                // fails both rows of this kind.
                agree = agree && found == expected;
                times[who].push_back(ns);
            }
        }
        const double o = Median(times[0]), a = Median(times[1]), u = Median(times[2]);
        const std::string what = std::string("Contains ") + (hit ? "hits" : "misses") + ", " + label;
        Add({what, "flat_hash_set", o, a, "ns", "<= 1.0x", o <= a && agree});
        // With unordered_set at 25 ns, the dictionary passes at 10 ns or less.
        Add({what, "unordered_set", o, u, "ns", "<= 0.4x (2.5x faster)", o <= 0.4 * u && agree});
        // This row appears only on failure. Its measured figure is the allocation count, so a 0
        // here means that the answers were wrong.
        if (allocations != 0 || !agree)
            Add({what + ": allocations, wrong answers", "limit", static_cast<double>(allocations), 0.0, "",
                 "0", false});
    }
}

} // namespace

// The first two lists pass no text and are read from their asset paths; the SCOWL words are handed
// over as text under a path made up for them.
void DictionaryRows(int repetitions) {
    const std::string scowl = Bench::ScowlList();
    ContainsAgainstPeers("common list", "words/common.txt", "", repetitions);
    ContainsAgainstPeers("checking list", "words/check.txt", "", repetitions);
    if (scowl.empty()) {
        // Stands in for the four rows the SCOWL run would have added, with the same figures, peers
        // and goals, so the missing list still shows in the table and counts against it.
        for (const char* kind : {"hits", "misses"})
            for (const auto& [peer, goal] :
                 {std::pair{"flat_hash_set", "<= 1.0x"}, std::pair{"unordered_set", "<= 0.4x (2.5x faster)"}})
                AddSkipped({std::string("Contains ") + kind + ", SCOWL 95", peer, 0, 0, "ns", goal, false},
                           "no SCOWL lists (tools/setup-deps.sh bench installs scowl)");
    } else
        ContainsAgainstPeers("SCOWL 95", "words/goals_scowl95.txt", scowl, repetitions);
}

} // namespace Goals
