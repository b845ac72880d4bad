// The 3D physics world at 1,000, 10,000 and 100,000 bodies: balls resting on a ground plane, each
// touching it (a contact report per ball and step). Each cost must grow in proportion to the
// bodies: a step; the first step after they are made, which builds them all; a step after one
// body in a hundred was switched off and on again, which rebuilds only those; and taking them
// all out of the world.
#include "engine/physics/Physics.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace Engine;

constexpr float kStep = 1.0f / 50.0f;

// The balls on a square grid two units apart, resting on one ground plane under them all.
std::vector<Rigidbody*> Make(int count) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    GameObject::Create("Ground")->AddComponent<PlaneCollider>();
    std::vector<Rigidbody*> bodies;
    bodies.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        GameObject* ball = GameObject::Create("Ball");
        ball->transform().SetPosition(Vector3(2.0f * (i % side), 0.5f, 2.0f * (i / side)));
        ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
        bodies.push_back(ball->AddComponent<Rigidbody>());
    }
    return bodies;
}

void Report(benchmark::State& state) {
    state.counters["ns/body"] =
        benchmark::Counter(static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Step(benchmark::State& state) {
    Harness h;
    Make(static_cast<int>(state.range(0)));
    for (int i = 0; i < 5; ++i)
        Physics::Simulate(kStep);
    for (auto _ : state)
        Physics::Simulate(kStep);
    Report(state);
}

void BM_BuildAll(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            Harness h;
            Make(static_cast<int>(state.range(0)));
            state.ResumeTiming();
            Physics::Simulate(kStep);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    Report(state);
}

void BM_RebuildOneInAHundred(benchmark::State& state) {
    Harness h;
    const std::vector<Rigidbody*> bodies = Make(static_cast<int>(state.range(0)));
    Physics::Simulate(kStep);
    std::size_t next = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < bodies.size() / 100; ++i) {
            GameObject& ball = bodies[next]->gameObject();
            ball.SetActive(false);
            ball.SetActive(true);
            next = (next + 1) % bodies.size();
        }
        Physics::Simulate(kStep);
    }
    Report(state);
}

void BM_RemoveAll(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            Harness h;
            const std::vector<Rigidbody*> bodies = Make(static_cast<int>(state.range(0)));
            Physics::Simulate(kStep);
            state.ResumeTiming();
            for (Rigidbody* body : bodies)
                body->gameObject().SetActive(false);
            Physics::Simulate(kStep);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    Report(state);
}

#define SIZES ->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_Step) SIZES;
BENCHMARK(BM_BuildAll) SIZES;
BENCHMARK(BM_RebuildOneInAHundred) SIZES;
BENCHMARK(BM_RemoveAll) SIZES->Iterations(1);

} // namespace

BENCHMARK_MAIN();
