/*
 * Drives coroutines through the harness one frame at a time and compares a trace of "name@frame"
 * entries with the exact frames expected. The Routines behaviour supplies small coroutine bodies;
 * the fixture puts one such behaviour on an object and clears the shared trace. Guards inside some
 * bodies count destroyed coroutine frames, which tells a routine that was ended from one that is
 * merely waiting. Frame numbers start at 0 before the first step, so the expected values depend on
 * how many steps ran earlier in the test.
 */
#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/CoroutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/testing/alloc/AllocationCounter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Runs the routines under test; every resume writes "name@frame" into the shared trace.
class Routines : public Behaviour {
public:
    static void Reflect(Fields<Routines>& fields) { fields.Name("CoroutineTestRoutines"); }

    // One static list serves every instance and outlives a single test, so SetUp has to clear it.
    static std::vector<std::string>& Trace() {
        static std::vector<std::string> trace;
        return trace;
    }
    static void Note(const std::string& what) {
        Trace().push_back(what + "@" + std::to_string(Time::frameCount()));
    }

    // Destructor side effect: shows when a routine's frame goes away.
    struct Guard {
        int* ends;
        // Runs when the body finishes and also when a suspended coroutine is destroyed. The count
        // lives with the caller because the coroutine's own locals are gone by then.
        ~Guard() { ++*ends; }
    };

    // The name is taken by value so that it is stored in the coroutine frame; a reference to the
    // caller's temporary would dangle after the first wait. A count of n gives n waits and n + 1
    // notes.
    Coroutine Frames(std::string name, int count) {
        for (int i = 0; i < count; ++i) {
            Note(name);
            co_await NextFrame{};
        }
        Note(name + " done");
    }
    Coroutine Seconds(std::string name, float seconds) {
        co_await WaitForSeconds{seconds};
        Note(name);
    }
    Coroutine Forever(int* ends) {
        Guard guard{ends};
        for (;;)
            co_await NextFrame{};
    }
    Coroutine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
    // The object goes inactive while this routine is running, so the code up to the next wait
    // still executes; the guard then shows that the frame was destroyed there.
    Coroutine SwitchesOwnObjectOff(int* ends) {
        Guard guard{ends};
        co_await NextFrame{};
        gameObject().SetActive(false);
        Note("after SetActive(false)");
        co_await NextFrame{};
        Note("never");
    }
    // Takes a pointer because the handle exists only once StartCoroutine has returned. The first
    // wait gives the caller time to store it, and the variable must still be alive when the
    // routine resumes.
    Coroutine StopsItself(CoroutineHandle* self) {
        co_await NextFrame{};
        StopCoroutine(*self);
        Note("rest of the step after stopping itself");
        co_await NextFrame{};
        Note("never");
    }
    Coroutine Counts(int* resumes) {
        for (;;) {
            ++*resumes;
            co_await WaitForSeconds{0.05f};
            co_await NextFrame{};
        }
    }
};

class CoroutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene text below names this type, so it has to be registered before loading.
        TypeRegistry::Register<Routines>();
        Routines::Trace().clear();
        h.LoadSceneText(
            R"({"objects": [{"id": "o", "name": "O", "components": [{"type": "CoroutineTestRoutines"}]}]})");
        r = GameObject::Find("O")->GetComponent<Routines>();
    }
    Harness h;
    Routines* r = nullptr;
};

TEST_F(CoroutineTest, RunsAtOnceToTheFirstWaitThenOnceEachFrame) {
    h.Step(); // frame 1
    EXPECT_TRUE(r->StartCoroutine(r->Frames("a", 3)));
    EXPECT_FALSE(r->StartCoroutine(r->Frames("b", 0))) << "a routine that ends at once has no handle";
    h.Step(4);
    // a waits three times from frame 1, so it finishes in frame 4. b has nothing to wait for and
    // finishes inside StartCoroutine, still in frame 1.
    EXPECT_EQ(Routines::Trace(), (std::vector<std::string>{"a@1", "b done@1", "a@2", "a@3", "a done@4"}));
    EXPECT_EQ(CoroutineScheduler::RunningCount(), 0u);
}

// Scaled seconds: the frame a wait ends in, counted from the frame it started in.
TEST_F(CoroutineTest, WaitForSecondsCountsScaledTimeOfTheFollowingFrames) {
    struct Case {
        float seconds, timeScale;
        int framesLater;
    };
    // A step is 1/60 s of unscaled time. 0.5 s at scale 2 passes 1/30 s a frame and takes 15
    // frames; 0.1 s at scale 0.5 passes 1/120 s and takes 12. 0.02 s is 1.2 frames, rounded up to
    // 2, while zero and negative waits still last until the next frame.
    const std::vector<Case> cases = {
        {1.0f, 1.0f, 60}, {0.5f, 2.0f, 15}, {0.1f, 0.5f, 12},
        {0.0f, 1.0f, 1},  {-1.0f, 1.0f, 1}, {0.02f, 1.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at scale " << c.timeScale);
        Routines::Trace().clear();
        Time::SetTimeScale(c.timeScale);
        const int start = Time::frameCount();
        r->StartCoroutine(r->Seconds("w", c.seconds));
        // Stops one frame short, so that the next step pins the exact frame and a wait ending
        // early is caught too.
        h.Step(c.framesLater - 1);
        EXPECT_TRUE(Routines::Trace().empty());
        h.Step();
        EXPECT_EQ(Routines::Trace(), std::vector<std::string>{"w@" + std::to_string(start + c.framesLater)});
    }
}

TEST_F(CoroutineTest, PausedTimeHoldsSecondWaitsButNotFrameWaits) {
    Time::SetTimeScale(0.0f);
    r->StartCoroutine(r->Seconds("w", 0.01f));
    r->StartCoroutine(r->Frames("f", 1));
    h.Step(30);
    EXPECT_EQ(Routines::Trace(), (std::vector<std::string>{"f@0", "f done@1"}));
    Time::SetTimeScale(1.0f);
    h.Step();
    // Thirty paused frames added nothing to the wait; the first frame at normal speed brings 1/60
    // s, more than the 0.01 s asked for.
    EXPECT_EQ(Routines::Trace().back(), "w@31");
}

// Every way a routine ends early: its frame is destroyed (the guard runs) and it never resumes.
TEST_F(CoroutineTest, StopsOnStopCallsDisableDeactivationAndDestroy) {
    struct Case {
        const char* how;
        void (*stop)(Routines&, CoroutineHandle);
    };
    const std::vector<Case> cases = {
        {"StopCoroutine", [](Routines& r, CoroutineHandle h) { r.StopCoroutine(h); }},
        {"StopAllCoroutines", [](Routines& r, CoroutineHandle) { r.StopAllCoroutines(); }},
        {"disabled", [](Routines& r, CoroutineHandle) { r.SetEnabled(false); }},
        {"object deactivated", [](Routines& r, CoroutineHandle) { r.gameObject().SetActive(false); }},
        {"destroyed", [](Routines& r, CoroutineHandle) { Object::Destroy(&r); }},
        {"object destroyed immediately",
         [](Routines& r, CoroutineHandle) { Object::DestroyImmediate(&r.gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        GameObject* go = GameObject::Create(c.how);
        auto* owner = go->AddComponent<Routines>();
        int ends = 0, otherEnds = 0;
        CoroutineHandle target = owner->StartCoroutine(owner->Forever(&ends));
        // Runs on the fixture's behaviour, which sits on another object, so even the cases that
        // destroy the owner's object must leave it alone.
        CoroutineHandle bystander = r->StartCoroutine(r->Forever(&otherEnds));
        h.Step(2);
        c.stop(*owner, target);
        // Object::Destroy acts at the end of a frame, so the result is read only after stepping.
        h.Step(2);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(otherEnds, 0) << "a routine of another behaviour keeps running";
        // Stopped before the loop body ends, because its guard writes to otherEnds, a local of
        // this pass.
        r->StopCoroutine(bystander);
        EXPECT_EQ(otherEnds, 1);
        EXPECT_EQ(CoroutineScheduler::RunningCount(), 0u);
    }
    // Switched on again, nothing resumes by itself.
    EXPECT_TRUE(Routines::Trace().empty());
}

TEST_F(CoroutineTest, ARoutineThatSwitchesItsObjectOffOrStopsItselfEndsAtItsNextWait) {
    int ends = 0;
    r->StartCoroutine(r->SwitchesOwnObjectOff(&ends));
    h.Step(3);
    EXPECT_EQ(ends, 1);
    r->gameObject().SetActive(true);
    CoroutineHandle self;
    self = r->StartCoroutine(r->StopsItself(&self));
    h.Step(3);
    // The first routine resumes in frame 1. Three steps later the second starts in frame 3 and
    // resumes in frame 4.
    EXPECT_EQ(Routines::Trace(), (std::vector<std::string>{"after SetActive(false)@1",
                                                           "rest of the step after stopping itself@4"}));
    EXPECT_EQ(CoroutineScheduler::RunningCount(), 0u);
}

TEST_F(CoroutineTest, AnExceptionEndsThatRoutineWithAnErrorAndOthersGoOn) {
    r->StartCoroutine(r->Throws());
    r->StartCoroutine(r->Frames("f", 3));
    h.Step(3);
    EXPECT_EQ(h.log().Count(LogLevel::Error, "A coroutine ended with an exception: boom"), 1)
        << h.log().Dump();
    // The exception comes in frame 1; the other routine still has waits to go and finishes in
    // frame 3.
    EXPECT_EQ(Routines::Trace().back(), "f done@3");
}

TEST_F(CoroutineTest, StartingOnAnInactiveBehaviourIsRefusedAndNothingRuns) {
    r->SetEnabled(false);
    EXPECT_FALSE(r->StartCoroutine(r->Frames("f", 1)));
    EXPECT_TRUE(Routines::Trace().empty());
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 1);
}

TEST_F(CoroutineTest, ResumingAllocatesNothingAfterStart) {
    int resumes = 0;
    for (int i = 0; i < 20; ++i)
        r->StartCoroutine(r->Counts(&resumes));
    h.Step(10); // lists reach their size
    const int before = resumes;
    AllocationCounter::Scope scope;
    for (int i = 0; i < 120; ++i)
        CoroutineScheduler::RunFrame();
    h.Step(120);
    // A pass takes three or four frames for the 0.05 s and one more for the frame wait. At five
    // frames a pass, the 120 steps alone give each of the 20 routines 24 resumes, above the 20
    // asked for.
    EXPECT_GT(resumes, before + 20 * 20);
    EXPECT_EQ(scope.Allocations(), 0u);
}

} // namespace
