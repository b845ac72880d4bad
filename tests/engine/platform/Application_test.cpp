#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LifecycleRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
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
