#include "lib/interpolation/Interpolator.h"

#include "engine/testing/alloc/AllocationCounter.h"
#include "tests/lib/interpolation/InterpolationTypes.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>

namespace {

using Brindle::Interpolation::Interpolator;
using Brindle::Interpolation::LoopMode;
using Brindle::Utilities::Ease;

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// 0 to 10, linear unless the case says otherwise.
struct Sample {
    LoopMode mode;
    int loops;
    float duration;
    float delay;
    Ease ease;
    float seconds;
    float expected;
};

const Sample SAMPLES[] = {
    // Delay: the value holds at From up to and including the delay.
    {LoopMode::Repeat, 1, 1.0f, 0.5f, Ease::Linear, 0.25f, 0.0f},
    {LoopMode::Repeat, 1, 1.0f, 0.5f, Ease::Linear, 0.5f, 0.0f},
    {LoopMode::Repeat, 1, 1.0f, 0.5f, Ease::Linear, 1.0f, 5.0f},
    {LoopMode::Repeat, 1, 1.0f, 0.5f, Ease::Linear, 1.5f, 10.0f},
    {LoopMode::Repeat, 1, 1.0f, 0.5f, Ease::Linear, 100.0f, 10.0f},
    {LoopMode::Repeat, 1, 1.0f, -0.5f, Ease::Linear, 0.0f, 5.0f},
    // Repeat jumps back to From at each pass boundary.
    {LoopMode::Repeat, 2, 1.0f, 0.0f, Ease::Linear, 1.0f, 0.0f},
    {LoopMode::Repeat, 2, 1.0f, 0.0f, Ease::Linear, 1.001f, 0.01f},
    {LoopMode::Repeat, 2, 1.0f, 0.0f, Ease::Linear, 1.5f, 5.0f},
    {LoopMode::Repeat, 2, 1.0f, 0.0f, Ease::Linear, 1.999f, 9.99f},
    {LoopMode::Repeat, 2, 1.0f, 0.0f, Ease::Linear, 2.0f, 10.0f},
    {LoopMode::Repeat, 3, 1.0f, 0.0f, Ease::Linear, 2.5f, 5.0f},
    // PingPong and Rewind are continuous and end on From after an even number of passes.
    {LoopMode::PingPong, 2, 1.0f, 0.0f, Ease::Linear, 1.0f, 10.0f},
    {LoopMode::PingPong, 2, 1.0f, 0.0f, Ease::Linear, 1.25f, 7.5f},
    {LoopMode::PingPong, 2, 1.0f, 0.0f, Ease::Linear, 2.0f, 0.0f},
    {LoopMode::PingPong, 3, 1.0f, 0.0f, Ease::Linear, 2.25f, 2.5f},
    {LoopMode::PingPong, 3, 1.0f, 0.0f, Ease::Linear, 3.0f, 10.0f},
    {LoopMode::Rewind, 2, 1.0f, 0.0f, Ease::Linear, 1.25f, 7.5f},
    {LoopMode::Rewind, 2, 1.0f, 0.0f, Ease::Linear, 2.0f, 0.0f},
    {LoopMode::Rewind, 3, 1.0f, 0.0f, Ease::Linear, 3.0f, 10.0f},
    // 0.007f / 0.001f rounds up to 7 though 0.007f lies a hair before seven durations: the end of the
    // seventh pass (To), not the start of the eighth.
    {LoopMode::PingPong, 8, 0.001f, 0.0f, Ease::Linear, 0.007f, 10.0f},
    {LoopMode::Rewind, 8, 0.001f, 0.0f, Ease::Linear, 0.007f, 10.0f},
    {LoopMode::Repeat, 8, 0.001f, 0.0f, Ease::Linear, 0.007f, 10.0f},
    // Exactly one duration in, the next pass begins, though 0.007f * (1 / 0.007f) falls short of 1.
    {LoopMode::Repeat, 3, 0.007f, 0.0f, Ease::Linear, 0.007f, 0.0f},
    // Pass counts beyond what the fast split handles: 2^21 + 1.5 passes, an odd one.
    {LoopMode::PingPong, 2000000000, 0.5f, 0.0f, Ease::EaseInQuad, 1048576.75f, 7.5f},
    // An asymmetric ease tells Rewind (time mirrored) from PingPong (ends swapped).
    {LoopMode::Rewind, 2, 1.0f, 0.0f, Ease::EaseInQuad, 0.5f, 2.5f},
    {LoopMode::Rewind, 2, 1.0f, 0.0f, Ease::EaseInQuad, 1.25f, 5.625f},
    {LoopMode::PingPong, 2, 1.0f, 0.0f, Ease::EaseInQuad, 0.5f, 2.5f},
    {LoopMode::PingPong, 2, 1.0f, 0.0f, Ease::EaseInQuad, 1.25f, 9.375f},
    // The interpolation is unclamped, so Back overshoots To.
    {LoopMode::Repeat, 1, 1.0f, 0.0f, Ease::EaseOutBack, 0.5f, 10.87697f},
    // A zero duration finishes every pass as soon as the delay is over.
    {LoopMode::Repeat, 1, 0.0f, 0.5f, Ease::Linear, 0.5f, 0.0f},
    {LoopMode::Repeat, 1, 0.0f, 0.5f, Ease::Linear, 0.5001f, 10.0f},
    {LoopMode::PingPong, 2, 0.0f, 0.0f, Ease::Linear, 0.001f, 0.0f},
    // One pass: just under the end (delay + duration rounds to 2), seconds - delay rounds up onto
    // the duration. That is the end (To), not the pass at 1 (EaseOutExpo would give 9.99 there).
    {LoopMode::Repeat, 1, 1.3f, 0.7f, Ease::EaseOutExpo, 0x1.fffffep+0f, 10.0f},
    {LoopMode::Repeat, 1, 1.0f, 0.0f, Ease::Linear, std::numeric_limits<float>::quiet_NaN(), 10.0f},
};

TEST(Interpolator, DelayLoopsAndModes) {
    for (const Sample& s : SAMPLES) {
        Interpolator<float> interp(&Lerp);
        interp.SetFrom(0.0f).SetTo(10.0f).SetDuration(s.duration).SetDelay(s.delay).SetLoops(s.loops);
        interp.SetEase(s.ease).SetLoopMode(s.mode);
        EXPECT_NEAR(interp.Interpolate(s.seconds), s.expected, 1e-4f)
            << ReflectEnum(s.mode).NameOf(s.mode) << " x" << s.loops << ", duration " << s.duration
            << ", delay " << s.delay << ", " << ReflectEnum(s.ease).NameOf(s.ease) << ", at " << s.seconds;
    }
}

TEST(Interpolator, LoopsStayAtLeastOneAndCountInTheTotal) {
    Interpolator<float> interp(&Lerp);
    EXPECT_EQ(interp.Loops(), 1);
    EXPECT_EQ(interp.SetLoops(0).Loops(), 1);
    EXPECT_EQ(interp.SetLoops(-1).Loops(), 1);
    interp.SetDuration(2.0f).SetLoops(3).SetDelay(0.5f);
    EXPECT_FLOAT_EQ(interp.TotalDuration(), 6.5f);
}

// 0.04 + 0.01 rounds so that the time since the delay falls a hair short of the pass; the end must
// still be the finished value, not the elastic wave's 10.0049 just before it.
TEST(Interpolator, EndOfTheLastPassIsExactlyTheFinishedValue) {
    Interpolator<float> interp(&Lerp);
    interp.SetFrom(0.0f).SetTo(10.0f).SetDuration(0.01f).SetDelay(0.04f).SetEase(Ease::EaseOutElastic);
    EXPECT_EQ(interp.Interpolate(interp.TotalDuration()), 10.0f);
}

// The interpolation function and the ease are only consulted inside a pass.
TEST(Interpolator, FunctionAndEaseAreOnlyUsedInsideAPass) {
    Interpolator<float> noFunction(nullptr);
    noFunction.SetFrom(1.0f).SetTo(2.0f).SetDuration(1.0f).SetDelay(0.5f);
    EXPECT_EQ(noFunction.Interpolate(0.5f), 1.0f);
    EXPECT_EQ(noFunction.Interpolate(1.5f), 2.0f);
    EXPECT_THROW(noFunction.Interpolate(1.0f), std::bad_function_call);

    Interpolator<float> badEase(&Lerp);
    badEase.SetFrom(1.0f).SetTo(2.0f).SetDuration(1.0f).SetEase(static_cast<Ease>(40));
    EXPECT_EQ(badEase.Interpolate(0.0f), 1.0f);
    EXPECT_EQ(badEase.Interpolate(1.0f), 2.0f);
    EXPECT_THROW(badEase.Interpolate(0.5f), std::out_of_range);
}

// A Vector3 interpolator keeps the function it was given, even where the Tween factory's own
// function would be called directly.
TEST(Interpolator, AnyVectorFunctionGivenIsTheOneCalled) {
    using Engine::Vector3;
    Interpolator<Vector3> own([](Vector3, Vector3, float t) { return Vector3(7.0f, t, 0.0f); });
    own.SetFrom(Vector3::zero()).SetTo(Vector3::one()).SetDuration(1.0f);
    EXPECT_EQ(own.Interpolate(0.25f), Vector3(7.0f, 0.25f, 0.0f));
    Interpolator<Vector3> usual(&Vector3::LerpUnclamped);
    usual.SetFrom(Vector3::zero()).SetTo(Vector3(4.0f, 8.0f, -4.0f)).SetDuration(1.0f);
    EXPECT_EQ(usual.Interpolate(0.25f), Vector3(1.0f, 2.0f, -1.0f));
}

template <typename T>
class InterpolatorTyped : public ::testing::Test {
protected:
    using V = InterpolationTesting::Values<T>;

    // Two passes of 2 seconds after a delay of 1, eased in: at 3.5 the second pass is a quarter done.
    Interpolator<T> Make(LoopMode mode) const {
        Interpolator<T> interp(&V::Lerp);
        interp.SetFrom(V::A()).SetTo(V::B()).SetDuration(2.0f).SetDelay(1.0f).SetLoops(2);
        interp.SetEase(Ease::EaseInQuad).SetLoopMode(mode);
        return interp;
    }
};
TYPED_TEST_SUITE(InterpolatorTyped, InterpolationTesting::ValueTypes);

TYPED_TEST(InterpolatorTyped, StartsAtTheZeroValue) {
    const Interpolator<TypeParam> interp(&TestFixture::V::Lerp);
    EXPECT_EQ(interp.From(), TypeParam{});
    EXPECT_EQ(interp.To(), TypeParam{});
    EXPECT_EQ(interp.Ease(), Ease::Linear);
    EXPECT_EQ(interp.WrapMode(), LoopMode::Repeat);
}

TYPED_TEST(InterpolatorTyped, EachModeShapesTheSecondPass) {
    using V = typename TestFixture::V;
    const TypeParam a = V::A();
    const TypeParam b = V::B();
    const auto repeat = this->Make(LoopMode::Repeat);
    const auto rewind = this->Make(LoopMode::Rewind);
    const auto pingPong = this->Make(LoopMode::PingPong);

    for (const auto* interp : {&repeat, &rewind, &pingPong}) {
        EXPECT_EQ(interp->Interpolate(1.0f), a);
        EXPECT_EQ(interp->Interpolate(2.0f), V::Lerp(a, b, 0.25f));
    }
    EXPECT_EQ(repeat.Interpolate(3.5f), V::Lerp(a, b, 0.0625f));
    EXPECT_EQ(rewind.Interpolate(3.5f), V::Lerp(a, b, 0.5625f));
    EXPECT_EQ(pingPong.Interpolate(3.5f), V::Lerp(b, a, 0.0625f));

    EXPECT_EQ(repeat.Interpolate(5.0f), b);
    EXPECT_EQ(rewind.Interpolate(5.0f), a);
    EXPECT_EQ(pingPong.Interpolate(5.0f), a);
}

TYPED_TEST(InterpolatorTyped, InterpolateAllocatesNothing) {
    const auto interp = this->Make(LoopMode::PingPong);
    TypeParam sink{};
    Engine::AllocationCounter::Scope scope;
    for (int i = 0; i < 1000; ++i)
        sink = interp.Interpolate(static_cast<float>(i) * 0.006f);
    EXPECT_EQ(scope.Allocations(), 0u);
    EXPECT_EQ(sink, interp.FinishedValue());
}

} // namespace
