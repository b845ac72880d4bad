#include "engine/core/Time.h"
#include "engine/scene/Object.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LifecycleRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <string>
#include <vector>
#include <limits>

using namespace Engine;

TEST(Application, FrameTimeIsRefusedWhenNotFiniteAndCutWhenTooLong) {
    Harness h;
    h.StepWith(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 1);
    h.StepWith(-1.0f);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    h.StepWith(5.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime());
    h.StepWith(0.0f);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(Time::frameCount(), 4);
    EXPECT_TRUE(std::isfinite(Time::time()));
}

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
        const char* step;
        std::vector<std::string> lateUpdates; // those started by then
    };
    for (const Case& c : {Case{"Start", {"a"}}, Case{"Update", {"a", "b"}}}) {
        const std::string step = c.step;
        SCOPED_TRACE(step);
        LifecycleRecorder::Journal().clear();
        recorders[0]->OnNext(step, [] { throw std::bad_alloc(); });
        EXPECT_NO_THROW(h.Step());
        EXPECT_EQ(h.log().Count(LogLevel::Error), 1);
        EXPECT_TRUE(h.log().Contains(step + " stopped by an exception"));
        EXPECT_EQ(LifecycleRecorder::Who(step), std::vector<std::string>{"a"}) << "the rest of the step waits";
        EXPECT_EQ(LifecycleRecorder::Who("LateUpdate"), c.lateUpdates);
        LifecycleRecorder::Journal().clear();
        h.log().Clear();
        h.Step();
        EXPECT_EQ(LifecycleRecorder::Who("Update"), (std::vector<std::string>{"a", "b"})) << "all run again";
        EXPECT_EQ(h.log().Count(LogLevel::Error), 0);
    }
}
