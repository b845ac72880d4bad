/*
 * Checks how the frame loop turns time, pauses, signals and a backend's services into frames that
 * game code can rely on. Some tests drive frames through a Harness alone. The others give an
 * Application a scripted backend and watch it through a reference kept from before ownership
 * moved. That backend counts polls and ended frames, and its public fields let a test pause or
 * close it between steps. Time, the lifecycle journal, the analytics sink and the sharing handler
 * are reached through static calls, so tests clear or reset them where an earlier pass could leak
 * into a later one.
 */
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlatformBackend.h"
#include "engine/scene/Object.h"
#include "engine/services/Analytics.h"
#include "engine/services/AppLifecycle.h"
#include "engine/services/BackgroundWriter.h"
#include "engine/services/PersistentData.h"
#include "engine/services/ScreenCapture.h"
#include "engine/services/Sharing.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LifecycleRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>

using namespace Engine;

TEST(Application, FrameTimeIsRefusedWhenNotFiniteAndCutWhenTooLong) {
    Harness h;
    h.StepWith(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 1);
    h.StepWith(-1.0f);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    // Too long a frame is shortened to the maximum rather than refused, so the game still moves on
    // after a stall.
    h.StepWith(5.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime());
    h.StepWith(0.0f);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    // All four steps count as frames, the two refused ones included; a refused time only makes the
    // delta zero.
    EXPECT_EQ(Time::frameCount(), 4);
    // A NaN added to the running time even once would stay in it for good, since NaN plus any
    // number is NaN.
    EXPECT_TRUE(std::isfinite(Time::time()));
}

// With a scale of 0.5 a frame of 0.1 s gives a delta of 0.05 s, while the unscaled delta keeps the
// 0.1 s. A negative scale is refused with a warning and the earlier 0.5 stays in force.
TEST(Application, TimeScaleScalesDeltaButNotUnscaledDelta) {
    Harness h;
    Time::SetTimeScale(0.5f);
    h.StepWith(0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    Time::SetTimeScale(-1.0f); // refused
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 1);
}

namespace {

// A backend whose frames, closing and pausing the test sets, and which notes in which frames a
// screen capture was pending when the frame ended.
class ScriptedBackend : public PlatformBackend {
public:
    const char* name() const override { return "scripted"; }
    bool Open() override { return true; }
    void PollEvents() override { ++polls; }
    // A quarter is exact in binary, so the tests can compare the seconds handed to the hook with
    // plain equality.
    float NextFrameSeconds() override { return 0.25f; }
    void EndFrame() override {
        // Counted before the capture check, so the frame numbers noted below start at 1.
        ++framesEnded;
        if (ScreenCapture::hasPending()) {
            capturedInFrames.push_back(framesEnded);
            // The request is dropped once noted; left pending, it would be noted again at the next
            // frame's end.
            ScreenCapture::DiscardPending("the test backend draws nothing");
        }
    }
    // Zero means never. Otherwise this turns true at the given poll and stays true, as polls only
    // grows.
    bool ShouldClose() const override { return closeAtPoll > 0 && polls >= closeAtPoll; }
    bool paused() const override { return pausedNow; }

    int polls = 0;
    int framesEnded = 0;
    int closeAtPoll = 0;
    bool pausedNow = false;
    std::vector<int> capturedInFrames;
};

} // namespace

// Each row ends the run in one way: the frame limit, the after-frame hook or the backend closing.
// A limit or a close is known before the last frame ends, so the picture comes from that frame.
// The hook answers only after its frame, so a capture then costs one more: done at 3 gives 4
// frames with the picture in the fourth.
TEST(Application, RunEndsWhereAskedAndCapturesTheLastFrame) {
    struct Case {
        const char* what;
        long maxFrames;
        int afterSaysDoneAt; // 0: never
        int closeAtPoll;     // 0: never
        bool capture;
        long frames;
        std::vector<int> capturedInFrames;
    };
    const Case cases[] = {
        {"frame count", 5, 0, 0, true, 5, {5}},
        {"frame count, no capture", 5, 0, 0, false, 5, {}},
        {"after-frame hook, one more frame for the picture", 0, 3, 0, true, 4, {4}},
        {"after-frame hook, no capture", 0, 3, 0, false, 3, {}},
        {"backend closes", 10, 0, 2, true, 2, {2}},
        {"first frame of one", 1, 0, 0, true, 1, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        auto owned = std::make_unique<ScriptedBackend>();
        // Taken before the move below. The Application then owns the backend, so this reference is
        // good only while app lives.
        ScriptedBackend& backend = *owned;
        backend.closeAtPoll = c.closeAtPoll;
        Application app(std::move(owned));
        std::vector<float> before;
        int after = 0;
        app.SetBeforeFrame([&](float seconds) {
            // The size is the number of earlier calls, so the first call expects a frame count of
            // 0, the second 1 and so on.
            EXPECT_EQ(Time::frameCount(), static_cast<int>(before.size())); // the frame has not run yet
            before.push_back(seconds);
        });
        // The count is raised before it is compared, so it starts at 1 and a row with 0 never ends
        // the run here.
        app.SetAfterFrame([&]() { return ++after == c.afterSaysDoneAt; });
        if (c.capture) app.SetLastFrameCapture("last.png");
        EXPECT_EQ(app.Run(c.maxFrames), c.frames);
        EXPECT_EQ(backend.framesEnded, c.frames);
        EXPECT_EQ(backend.capturedInFrames, c.capturedInFrames);
        // The extra frame for the picture runs without the hooks.
        const long hooked = c.afterSaysDoneAt > 0 ? c.afterSaysDoneAt : c.frames;
        // For the row done at 3 with a capture, Run returns 4 but both hooks were called 3 times.
        EXPECT_EQ(static_cast<long>(before.size()), hooked);
        EXPECT_EQ(after, hooked);
        for (float seconds : before)
            EXPECT_EQ(seconds, 0.25f);
    }
}

// Two steps run, two are held back by the pause and one more runs after it. The three frames that
// ran are the only ones that move the frame count, the hooks and the clock.
TEST(Application, StepRunsNoFrameWhilePausedAndTellsEachChangeOnce) {
    Harness h;
    auto owned = std::make_unique<ScriptedBackend>();
    ScriptedBackend& backend = *owned;
    Application app(std::move(owned));
    std::vector<bool> changes;
    int before = 0, after = 0;
    app.SetPauseChanged([&](bool paused) { changes.push_back(paused); });
    app.SetBeforeFrame([&](float) { ++before; });
    app.SetAfterFrame([&]() {
        ++after;
        return true; // ends Run, means nothing to Step
    });

    EXPECT_TRUE(app.Step());
    EXPECT_TRUE(app.Step());
    backend.pausedNow = true;
    EXPECT_FALSE(app.Step());
    EXPECT_FALSE(app.Step());
    EXPECT_EQ(Time::frameCount(), 2);
    EXPECT_EQ(backend.polls, 2); // no input is taken while paused
    backend.pausedNow = false;
    EXPECT_TRUE(app.Step());

    // Two paused steps in a row give a single true, and the unpaused steps at the start give no
    // call at all.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_EQ(before, 3);
    EXPECT_EQ(after, 3);
    // Three frames of 0.25 s; the paused steps add nothing, not even to the unscaled time.
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.75f);
}

// An exception out of a component ends that step of the frame with one error; the frame and the
// next ones go on (a failed allocation in a component must not end the game).
TEST(Application, AnExceptionFromAComponentEndsOnlyThatStepOfTheFrame) {
    Harness h;
    h.LoadSceneText(R"({"objects": [
        {"id": "a", "components": [{"type": "LifecycleRecorder", "_label": "a"}]},
        {"id": "b", "components": [{"type": "LifecycleRecorder", "_label": "b"}]}]})");
    auto recorders = Object::FindObjectsOfType<LifecycleRecorder>();
    ASSERT_EQ(recorders.size(), 2u);
    struct Case {
        // The Start row has only a here: b's Start was held back by the exception, and a component
        // not yet started gets no LateUpdate. The component that threw counts as started.
        const char* step;
        std::vector<std::string> lateUpdates; // those started by then
    };
    // Start has to be the first row, since it is called once per component and this loop runs the
    // scene's first frame.
    for (const Case& c : {Case{"Start", {"a"}}, Case{"Update", {"a", "b"}}}) {
        const std::string step = c.step;
        SCOPED_TRACE(step);
        LifecycleRecorder::Journal().clear();
        // Set on a, the first in order, so that b is the one whose call is skipped.
        recorders[0]->OnNext(step, [] { throw std::bad_alloc(); });
        EXPECT_NO_THROW(h.Step());
        EXPECT_EQ(h.log().Count(LogLevel::Error), 1);
        EXPECT_TRUE(h.log().Contains(step + " stopped by an exception"));
        EXPECT_EQ(LifecycleRecorder::Who(step), std::vector<std::string>{"a"})
            << "the rest of the step waits";
        EXPECT_EQ(LifecycleRecorder::Who("LateUpdate"), c.lateUpdates);
        // Journal and log are emptied so that the checks below see the next frame alone.
        LifecycleRecorder::Journal().clear();
        h.log().Clear();
        h.Step();
        EXPECT_EQ(LifecycleRecorder::Who("Update"), (std::vector<std::string>{"a", "b"})) << "all run again";
        EXPECT_EQ(h.log().Count(LogLevel::Error), 0);
    }
}

// Ctrl-C or a stop from the system in the middle of a race: the loop ends after its frame and a
// save still waiting in the background queue reaches the disk before the program ends.
TEST(Application, SigintAndSigtermEndTheRunAfterTheQueuedWritesAreDone) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        // The process id and the signal number keep test runs side by side, and the two passes,
        // out of each other's folder.
        const auto folder = std::filesystem::temp_directory_path() /
                            ("wordrace-signal-" + std::to_string(::getpid()) + "-" + std::to_string(signal));
        // A file left by an earlier run would let the read below succeed without any write.
        std::filesystem::remove_all(folder);
        // The block runs in a child process, so the signal and the exits leave the test program
        // itself running. Codes 5, 6 and 7 tell which check failed. The child leaves by _Exit,
        // which skips static destructors and exit handlers, so the file must have been written by
        // the time the inner scope closes.
        EXPECT_EXIT(
            {
                long frames = 0;
                {
                    Harness h;
                    PersistentData::SetPath(folder.string());
                    Application app(std::make_unique<ScriptedBackend>());
                    Application::StopOnSignals();
                    app.SetAfterFrame([&] {
                        if (++frames == 3) {
                            PersistentData::WriteFileInBackground("best.txt", "kept\n");
                            if (BackgroundWriter::Pending() == 0) std::_Exit(5); // not waiting
                            std::raise(signal);
                        }
                        // The hook never ends the run, so a return after 3 frames out of 1000 can
                        // only come from the signal.
                        return false;
                    });
                    if (app.Run(1000) != 3) std::_Exit(6);
                }
                std::_Exit(Application::stopSignal() == signal ? 0 : 7);
            },
            ::testing::ExitedWithCode(0), "");
        // Read by the parent after the child is gone, so only what reached the file system counts.
        std::ifstream in(folder / "best.txt");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept\n");
        std::filesystem::remove_all(folder);
    }
}

namespace {

// A backend with a clipboard and an analytics endpoint, or with neither.
class ServicesBackend : public ScriptedBackend {
public:
    explicit ServicesBackend(bool offers) : offers(offers) {}
    PlatformServices TakeServices() override {
        ++taken;
        PlatformServices services;
        if (offers) {
            services.sharing = [](const Sharing::Item&) { return Sharing::Outcome::Copied; };
            // The sink points back at this backend, which the Application owns, so it must be
            // taken out before the backend goes.
            services.analytics = [this](const Analytics::Call&) { ++analyticsCalls; };
        }
        return services;
    }
    bool offers;
    int taken = 0;
    int analyticsCalls = 0;
};

} // namespace

// Runs once with a backend that offers services and once with one that does not. An offered sink
// takes the place of the earlier one, and an absent one leaves it working during and after the
// Application's life.
TEST(Application, InstallsTheBackendsServicesForItsLifeAndLeavesOthersAlone) {
    for (const bool offers : {true, false}) {
        SCOPED_TRACE(offers ? "backend offers services" : "backend offers none");
        int earlierSinkCalls = 0;
        Analytics::SetSink([&](const Analytics::Call&) { ++earlierSinkCalls; });
        Sharing::SetHandler(nullptr);
        auto owned = std::make_unique<ServicesBackend>(offers);
        ServicesBackend& backend = *owned;
        {
            Application app(std::move(owned));
            EXPECT_EQ(backend.taken, 1);
            EXPECT_EQ(Sharing::Share({}), offers ? Sharing::Outcome::Copied : Sharing::Outcome::None);
            Analytics::GameStarted();
            EXPECT_EQ(backend.analyticsCalls, offers ? 1 : 0);
            EXPECT_EQ(earlierSinkCalls, offers ? 0 : 1);
        }
        // Taken down with the application only when it put them there.
        EXPECT_EQ(Sharing::Share({}), Sharing::Outcome::None);
        Analytics::GameStarted();
        // With services offered the earlier sink was replaced and is not put back, so it stays at
        // 0. Without them it took both events, one during the Application's life and one after.
        EXPECT_EQ(earlierSinkCalls, offers ? 0 : 2);
    }
    // The sink set in the loop refers to a counter that ended with its pass, so it is removed
    // before anything else can send an event.
    Analytics::SetSink(nullptr);
    Sharing::Reset();
}

namespace {
class TabBackend : public ScriptedBackend {
public:
    bool canQuit() const override { return false; }
};
} // namespace

// Game code sees the running program through AppLifecycle alone: its pause, its quit and whether
// it may offer one. A tab cannot end itself; once its Application goes, the default is back.
TEST(Application, GameCodeSeesPauseQuitAndCanQuitThroughTheAppLifecycle) {
    Harness h;
    std::vector<bool> told;
    const auto id =
        AppLifecycle::OnApplicationPause().Subscribe([&](bool paused) { told.push_back(paused); });
    {
        auto owned = std::make_unique<TabBackend>();
        TabBackend& backend = *owned;
        Application app(std::move(owned));
        EXPECT_FALSE(AppLifecycle::canQuit());
        backend.pausedNow = true;
        app.Step();
        backend.pausedNow = false;
        app.Step();
        // The request is taken even though canQuit is false; that answer only tells the game
        // whether to offer quitting.
        AppLifecycle::Quit();
        EXPECT_TRUE(Application::quitRequested());
        EXPECT_EQ(app.Run(10), 0L); // stops before its first frame
    }
    EXPECT_TRUE(AppLifecycle::canQuit());
    // The subscriber writes to the local vector, so it is taken off before that vector goes.
    AppLifecycle::OnApplicationPause().Unsubscribe(id);
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    Application fresh(std::make_unique<ScriptedBackend>());
    EXPECT_FALSE(AppLifecycle::quitAsked()); // a new run starts unasked
}
