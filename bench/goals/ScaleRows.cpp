// Work that must grow in proportion to its size: a scene file of N objects loaded (the cost of
// each object at 10^5 and 10^6 held against its cost at 10^4, as bench/scene_load_bench measures
// it in more shapes), and the physics world of 10,000 bodies stepped and built, held against
// 1,000 (bench/physics_bench has 100,000 too).
#include "GoalsRows.h"
#include "GoalsTable.h"

#include "engine/physics/Physics.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Harness.h"

#include <algorithm>
#include <cmath>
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

// Balls on a grid two units apart, resting on one ground plane (bench/physics_bench's scene).
void MakeBalls(int count) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    Engine::GameObject::Create("Ground")->AddComponent<Engine::PlaneCollider>();
    for (int i = 0; i < count; ++i) {
        Engine::GameObject* ball = Engine::GameObject::Create("Ball");
        ball->transform().SetPosition(Engine::Vector3(2.0f * (i % side), 0.5f, 2.0f * (i / side)));
        ball->AddComponent<Engine::SphereCollider>()->SetRadius(0.5f);
        ball->AddComponent<Engine::Rigidbody>();
    }
}

struct PhysicsCost {
    double build = 0, step = 0; // seconds: the first step, which builds every body; a later one
};

PhysicsCost PhysicsOf(int count, int repetitions) {
    std::vector<double> builds, steps;
    for (int r = 0; r < repetitions; ++r) {
        Engine::Harness h;
        MakeBalls(count);
        const double t0 = ThreadSeconds();
        Engine::Physics::Simulate(0.02f);
        builds.push_back(ThreadSeconds() - t0);
        for (int i = 0; i < 3; ++i)
            Engine::Physics::Simulate(0.02f);
        const double t1 = ThreadSeconds();
        for (int i = 0; i < 10; ++i)
            Engine::Physics::Simulate(0.02f);
        steps.push_back((ThreadSeconds() - t1) / 10);
    }
    return {Median(builds), Median(steps)};
}

} // namespace

void ScaleRows(int repetitions) {
    std::printf("physics at 1,000 and 10,000 bodies...\n");
    const PhysicsCost few = PhysicsOf(1'000, std::max(repetitions, 5));
    const PhysicsCost many = PhysicsOf(10'000, repetitions);
    Add({"physics step, 10,000 bodies", "1,000 bodies", many.step * 1e3, few.step * 1e3, "ms", "<= 12x",
         many.step <= 12 * few.step});
    Add({"physics build of every body, 10,000 bodies", "1,000 bodies", many.build * 1e3, few.build * 1e3,
         "ms", "<= 12x", many.build <= 12 * few.build});
    std::printf("scene load at 10^4, 10^5 and 10^6 objects...\n");
    const double small = NanosPerObject(10'000, std::max(repetitions, 5));
    for (const int count : {100'000, 1'000'000}) {
        const double big = NanosPerObject(count, count >= 1'000'000 ? std::min(repetitions, 3) : repetitions);
        const std::string figure = "scene load, " + std::to_string(count) + " objects, per object";
        Add({figure, "10^4 objects", big, small, "ns", "<= 1.15x", big > 0 && big <= 1.15 * small});
    }
}

} // namespace Goals
