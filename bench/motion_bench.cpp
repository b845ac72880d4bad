// Motion helpers and physics in steady state: 1,000 followers of one moving target updated in
// one after-updates pass, and one world step of a small physics scene. allocs/op counts heap
// allocations per pass (per step), after warm-up.
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Transform.h"
#include "engine/testing/Harness.h"
#include "engine/testing/alloc/AllocationCounter.h"
#include "lib/controls/ControlsTypes.h"
#include "lib/experimental/ExperimentalTypes.h"
#include "lib/experimental/SimpleCharacterController.h"
#include "lib/miscellaneous/MiscellaneousTypes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

void Report(benchmark::State& state, const Engine::AllocationCounter::Scope& allocations) {
    state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(allocations.Allocations()) /
                                                     static_cast<double>(state.iterations()));
}

// 1,000 Follow components, smoothed on x and y and hard on z, after one target.
void BM_Follow1000(benchmark::State& state) {
    Engine::Harness h;
    Brindle::Miscellaneous::RegisterMiscellaneousTypes();
    std::string scene = R"({"objects": [ {"id": "target", "name": "Target"})";
    for (int i = 0; i < 1000; ++i) {
        scene += R"(, {"id": "f)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i % 10) +
                 R"(, 1, 0], "components": [ {"type": "Follow", "_target": {"ref": "target"},
                 "_followX": true, "_followY": true, "_followZ": true, "_xOptions": {"SmoothTime": 0.2},
                 "_yOptions": {"SmoothTime": 0.1, "FollowMode": "GreaterThan"}} ] })";
    }
    scene += "]}";
    h.LoadSceneText(scene);
    h.Step(2);
    Engine::Transform& target = Engine::GameObject::Find("Target")->transform();
    float x = 0.0f;
    Engine::AllocationCounter::Scope allocations;
    for (auto _ : state) {
        x += 0.01f;
        target.SetPosition({x, x * 0.5f, -x});
        Engine::Lifecycle::RunLateUpdate();
    }
    Report(state, allocations);
}
BENCHMARK(BM_Follow1000);

// A ball rolling on the ground beside a resting box: one world step with its contact reports.
void BM_PhysicsStepSmallScene(benchmark::State& state) {
    Engine::Harness h;
    Engine::RegisterPhysicsTypes();
    h.LoadSceneText(R"({"objects": [
        {"id": "ground", "components": [ {"type": "PlaneCollider"} ]},
        {"id": "ball", "position": [0, 0.5, 0], "components": [ {"type": "SphereCollider"},
            {"type": "Rigidbody", "_velocity": [1, 0, 0]} ]},
        {"id": "box", "position": [3, 0.5, 2], "components": [ {"type": "BoxCollider"}, {"type": "Rigidbody"} ]} ]})");
    h.StepWith(Engine::Time::fixedDeltaTime(), 20);
    Engine::AllocationCounter::Scope allocations;
    for (auto _ : state)
        Engine::Physics::Simulate(Engine::Time::fixedDeltaTime());
    Report(state, allocations);
}
BENCHMARK(BM_PhysicsStepSmallScene);

// The character demo scene with its character running back and forth over the ground: one
// physics step (FixedUpdate of the controller, the world step, the contact reports).
void BM_PhysicsStepCharacterScene(benchmark::State& state) {
    Engine::Harness h;
    Engine::RegisterPhysicsTypes();
    Brindle::Controls::RegisterControlsTypes();
    Brindle::Experimental::RegisterExperimentalTypes();
    h.LoadSceneFile("scenes/character.json");
    const float step = Engine::Time::fixedDeltaTime();
    h.StepWith(step, 30);
    auto* hero =
        Engine::GameObject::Find("Hero")->GetComponent<Brindle::Experimental::SimpleCharacterController>();
    Engine::AllocationCounter::Scope allocations;
    int n = 0;
    for (auto _ : state) {
        // Turn every 40 steps, so it stays on the flat ground and brakes and turns as it goes.
        if (n++ % 40 == 0) hero->Move({(n / 40) % 2 ? -1.0f : 1.0f, 0, 0}, 1);
        h.StepWith(step);
    }
    Report(state, allocations);
}
BENCHMARK(BM_PhysicsStepCharacterScene);

// A finger circling on the ground under a camera that looks straight down: one headless frame in
// which the line drawer projects the finger and records a point (each move is 0.25 apart, past the
// 0.2 spacing). Every 500 points the finger lifts and presses again, so the line stays as long as
// in the warm-up and the simplification at each lift is counted too.
void BM_LineDrawerAddsAPoint(benchmark::State& state) {
    Engine::Harness h;
    Brindle::Controls::RegisterControlsTypes();
    h.LoadSceneText(R"({"objects": [
        {"id": "cam", "tag": "MainCamera", "position": [0, 10, 0], "rotation": [90, 0, 0], "components": [{"type": "Camera"}]},
        {"id": "events", "components": [{"type": "EventSystem"}]},
        {"id": "pen", "name": "Pen", "components": [{"type": "TouchManager"}, {"type": "LineRenderer"},
            {"type": "LineDrawer", "_maxLineLength": 1000}]}]})");
    const Engine::Camera& camera = *Engine::GameObject::Find("cam")->GetComponent<Engine::Camera>();
    const float turn = 2.0f * std::asin(0.125f / 2.0f); // a chord of 0.25 on a circle of radius 2
    int n = 0;
    auto next = [&] {
        const Engine::Vector3 p = camera.WorldToScreenPoint({2.0f * std::cos(turn * static_cast<float>(n)), 0,
                                                             2.0f * std::sin(turn * static_cast<float>(n))});
        ++n;
        return Engine::Vector2(p.x, p.y);
    };
    auto frame = [&] {
        if (n % 500 == 0) {
            h.PointerUp(next());
            h.Step();
            h.PointerDown(next());
        } else {
            h.PointerMove(next());
        }
        h.Step();
    };
    for (int i = 0; i < 1000; ++i)
        frame();
    Engine::AllocationCounter::Scope allocations;
    for (auto _ : state)
        frame();
    Report(state, allocations);
}
BENCHMARK(BM_LineDrawerAddsAPoint);

} // namespace

BENCHMARK_MAIN();
