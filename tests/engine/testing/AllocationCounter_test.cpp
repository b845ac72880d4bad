/*
 * Checks the allocation counter against code known to allocate, then uses it to show that steady
 * frames and repeated toggling of an object allocate nothing.
 */
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LifecycleRecorder.h"
#include "engine/testing/alloc/AllocationCounter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Engine::AllocationCounter;

// The counter must see the allocations that hide most easily, or a "zero" proves nothing.
TEST(AllocationCounter, SeesVectorGrowthLongStringsAndLargeCaptures) {
    {
        AllocationCounter::Scope s;
        std::vector<int> v;
        v.push_back(1);
        EXPECT_GE(s.Allocations(), 1u);
        EXPECT_GE(s.Bytes(), sizeof(int));
    }
    {
        AllocationCounter::Scope s;
        std::string text(64, 'x'); // past the small-string buffer
        EXPECT_GE(s.Allocations(), 1u);
        EXPECT_EQ(text.size(), 64u);
    }
    {
        AllocationCounter::Scope s;
        char big[64] = {};
        // The 64 captured bytes exceed the space std::function keeps inside itself in the common
        // standard libraries, so the closure goes to the heap.
        std::function<int()> f = [big] { return big[3]; };
        EXPECT_GE(s.Allocations(), 1u);
        EXPECT_EQ(f(), 0);
    }
}

TEST(AllocationCounter, SteadyFramesOfAPlainSceneAllocateNothing) {
    Engine::Harness h;
    for (int i = 0; i < 50; ++i)
        Engine::GameObject::Create("o")->AddComponent<Engine::LifecycleRecorder>();
    // Reserved before the count starts, since growth of the journal would be counted as well;
    // clear() keeps the capacity.
    Engine::LifecycleRecorder::Journal().reserve(1 << 16);
    Engine::LifecycleRecorder::Journal().clear();
    // Frames run before the scope opens, so the work of starting the 50 objects is not counted.
    h.Step(3);
    Engine::LifecycleRecorder::Journal().clear();
    // The recorder appends short strings to a reserved journal: no allocation per entry.
    AllocationCounter::Scope s;
    h.Step(10);
    EXPECT_EQ(s.Allocations(), 0u);
}

// A start queued again on each of the 10000 toggles would grow the queue and show up as
// allocations; the single Start entry after the step confirms it from the other side.
TEST(AllocationCounter, TogglingAnObjectThatHasNotStartedQueuesItsStartOnce) {
    Engine::Harness h;
    auto* go = Engine::GameObject::Create("o");
    go->AddComponent<Engine::LifecycleRecorder>();
    Engine::LifecycleRecorder::Journal().reserve(1 << 16);
    Engine::LifecycleRecorder::Journal().clear();
    AllocationCounter::Scope s;
    for (int i = 0; i < 10000; ++i) {
        go->SetActive(false);
        go->SetActive(true);
    }
    EXPECT_EQ(s.Allocations(), 0u);
    h.Step();
    EXPECT_EQ(Engine::LifecycleRecorder::Who("Start").size(), 1u);
}
