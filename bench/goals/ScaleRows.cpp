// Work that must grow in proportion to its size: a scene file of N objects loaded (the cost of
// each object at 10^5 and 10^6 held against its cost at 10^4, as bench/scene_load_bench measures
// it in more shapes).
#include "GoalsRows.h"
#include "GoalsTable.h"

#include "engine/scene/SceneManager.h"
#include "engine/testing/Harness.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace Goals {
namespace {

// Objects "o0" ... in file order, every one a root: the shape of bench/scene_load_bench's flat load.
std::string SceneText(int count) {
    std::string text = "{\"objects\": [\n";
    text.reserve(static_cast<std::size_t>(count) * 48);
    for (int i = 0; i < count; ++i)
        text += "{\"id\": \"o" + std::to_string(i) + "\", \"position\": [1, 0, 0]" +
                (i + 1 < count ? "},\n" : "}\n");
    return text + "]}";
}

// Nanoseconds of CPU time per object of one load of `count` objects, the median of `repetitions`.
double NanosPerObject(int count, int repetitions) {
    const std::string text = SceneText(count);
    Engine::Harness h;
    std::vector<double> samples;
    for (int r = 0; r < repetitions; ++r) {
        const double t0 = ThreadSeconds();
        h.LoadSceneText(text, "bench.json");
        samples.push_back((ThreadSeconds() - t0) * 1e9 / count);
        if (Engine::SceneManager::GetActiveScene().objectCount() != static_cast<std::size_t>(count))
            return -1;
        h.LoadSceneText("{\"objects\": []}", "empty.json");
        h.Step();
    }
    return Median(samples);
}

} // namespace

void ScaleRows(int repetitions) {
    std::printf("scene load at 10^4, 10^5 and 10^6 objects...\n");
    const double small = NanosPerObject(10'000, std::max(repetitions, 5));
    for (const int count : {100'000, 1'000'000}) {
        const double big = NanosPerObject(count, count >= 1'000'000 ? std::min(repetitions, 3) : repetitions);
        const std::string figure = "scene load, " + std::to_string(count) + " objects, per object";
        Add({figure, "10^4 objects", big, small, "ns", "<= 1.15x", big > 0 && big <= 1.15 * small});
    }
}

} // namespace Goals
