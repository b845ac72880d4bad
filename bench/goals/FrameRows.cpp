// The engine's frame over many components, held against a plain loop over a contiguous array
// making the same call per item.
#include "GoalsRows.h"
#include "GoalsTable.h"

#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/testing/alloc/AllocationCounter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Goals {
namespace {

// The call both sides make, out of line so that the plain loop makes one call per item as the
// frame does: one multiply-add on the item's own float.
struct Work {
    float value = 1.0f;
    [[gnu::noinline]] void Step() {
        // Starting from 1 the value stays about 1, since 0.999 + 0.001 = 1, so no step slows down
        // on tiny or overflowing floats.
        value = value * 0.999f + 0.001f;
        // Tells the compiler that memory is read here, so the store has to happen on every call.
        asm volatile("" : : "r"(&value) : "memory");
    }
};

// Each Kind is a separate component class with its own registered name, GoalsWorker0 to
// GoalsWorker3, while the work stays the same. The four-type case therefore differs from the
// one-type case only in the mix of classes.
template <int Kind>
class Worker : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<Worker>& f) {
        // Static, so the characters handed to Name stay valid for the rest of the program.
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
    const double limit = count >= 100'000 ? 3.0 : 1.6;
    const std::string label =
        (count >= 1'000'000 ? std::to_string(count / 1'000'000) + "M" : std::to_string(count / 1000) + "k") +
        " components, " + (fourTypes ? "4 types" : "1 type");
    char goal[32];
    std::snprintf(goal, sizeof goal, "<= %gx", limit);
    Add({"frame, " + label, "plain loop", e, p, "us", count >= 10'000 ? goal : "(shown)",
         count < 10'000 || e <= limit * p});
    if (count == 10'000 && !fourTypes)
        Add({"frame allocations, 10k components", "limit", static_cast<double>(allocations), 0.0, "", "0",
             allocations == 0});
}

} // namespace

void FrameRows(int repetitions) {
    for (const int count : {1'000, 10'000, 100'000}) {
        FrameOverComponents(count, false, repetitions);
        FrameOverComponents(count, true, repetitions);
    }
    // Far past the caches, where each component is a trip to memory: one type is enough to show it.
    FrameOverComponents(1'000'000, false, repetitions);
}

} // namespace Goals
