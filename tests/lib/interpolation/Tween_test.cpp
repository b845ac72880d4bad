#include "lib/interpolation/Tween.h"

#include "engine/core/LogCapture.h"
#include "engine/testing/alloc/AllocationCounter.h"
#include "tests/lib/interpolation/InterpolationTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>
#include <vector>

namespace {

using Brindle::Interpolation::Interpolator;
using Brindle::Interpolation::Tween;
using Brindle::Utilities::Ease;

// Records what OnUpdate delivered.
template <typename T>
struct Updates {
    explicit Updates(Tween<T>& tween) {
        tween.OnUpdate.Subscribe([this](T value) { values.push_back(value); });
    }
    std::vector<T> values;
};

// Keys 0 and 5: 0 to 10 over 1 second, then 100 to 200 over 2 seconds; 3 seconds in all.
class TwoKeyTween : public ::testing::Test {
protected:
    TwoKeyTween() {
        tween[5].SetFrom(100.0f).SetTo(200.0f).SetDuration(2.0f);
        tween[0].SetFrom(0.0f).SetTo(10.0f).SetDuration(1.0f);
    }
    // The value and play state after an Update that puts the clock at `clock`.
    std::pair<float, bool> UpdateAt(float clock) {
        tween.SetSecondsPassed(clock);
        tween.Play();
        tween.Update(0.0f);
        return {updates.values.back(), tween.IsPlaying()};
    }

    Tween<float> tween = Tween<>::Float();
    Updates<float> updates{tween};
};

TEST_F(TwoKeyTween, KeysPlayInOrderAndTheEarlierAnswersAtABoundary) {
    struct Case {
        bool loop;
        float clock;
        float value;
        bool playing;
    };
    const Case cases[] = {
        {false, 0.5f, 5.0f, true},
        {false, 1.0f, 10.0f, true},
        {false, 1.5f, 125.0f, true},
        {false, 3.0f, 200.0f, false},
        {false, 7.0f, 200.0f, false},
        // Looping wraps the clock over the whole 3 seconds.
        {true, 4.0f, 10.0f, true},
        {true, 5.5f, 175.0f, true},
        {true, 6.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        tween.SetLoop(c.loop);
        const auto [value, playing] = UpdateAt(c.clock);
        EXPECT_FLOAT_EQ(value, c.value) << (c.loop ? "looping" : "once") << " at " << c.clock;
        EXPECT_EQ(playing, c.playing) << (c.loop ? "looping" : "once") << " at " << c.clock;
        EXPECT_FLOAT_EQ(tween.Evaluate(c.clock), c.value) << "Evaluate at " << c.clock;
    }
}

TEST_F(TwoKeyTween, LoopFollowsALengthChangedBetweenUpdates) {
    tween.SetLoop(true);
    EXPECT_FLOAT_EQ(UpdateAt(4.0f).first, 10.0f);
    tween[5].SetDuration(0.5f);
    // 10.25 wraps over the new length of 1.5 to 1.25: a quarter into key 5's half second.
    EXPECT_FLOAT_EQ(UpdateAt(10.25f).first, 150.0f);
}

TEST_F(TwoKeyTween, UpdateAtClockZeroShowsTheFirstFromAndStops) {
    tween.Play();
    tween.Update(0.0f);
    ASSERT_EQ(updates.values.size(), 1u);
    EXPECT_EQ(updates.values[0], 0.0f);
    EXPECT_FALSE(tween.IsPlaying());
}

TEST_F(TwoKeyTween, PlayAfterTheEndOnlyRepeatsTheFinalValue) {
    tween.Play();
    for (int i = 0; i < 5; ++i)
        tween.Update(1.0f);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_EQ(updates.values.size(), 3u);
    EXPECT_EQ(updates.values.back(), 200.0f);

    tween.Play();
    tween.Update(0.1f);
    tween.Update(0.1f);
    EXPECT_FALSE(tween.IsPlaying());
    ASSERT_EQ(updates.values.size(), 4u);
    EXPECT_EQ(updates.values.back(), 200.0f);

    tween.Stop();
    EXPECT_EQ(tween.SecondsPassed(), 0.0f);
    tween.Play();
    tween.Update(0.5f);
    EXPECT_FLOAT_EQ(updates.values.back(), 5.0f);
}

TEST_F(TwoKeyTween, PauseKeepsTheClockAndUpdatesNothing) {
    tween.Play();
    tween.Update(0.25f);
    tween.Pause();
    tween.Update(1.0f);
    EXPECT_EQ(updates.values.size(), 1u);
    EXPECT_EQ(tween.SecondsPassed(), 0.25f);
    tween.Play();
    tween.Update(0.25f);
    EXPECT_FLOAT_EQ(updates.values.back(), 5.0f);
}

TEST_F(TwoKeyTween, ClockNeverGoesNegative) {
    tween.SetSecondsPassed(-3.0f);
    EXPECT_EQ(tween.SecondsPassed(), 0.0f);
    tween.SetSecondsPassed(1.0f);
    tween.Play();
    tween.Update(-5.0f);
    EXPECT_EQ(tween.SecondsPassed(), 0.0f);
}

TEST_F(TwoKeyTween, IndexerKeepsOneInterpolatorPerKey) {
    EXPECT_EQ(&tween[5], &tween[5]);
    tween[2].SetFrom(50.0f).SetTo(60.0f).SetDuration(1.0f);
    EXPECT_FLOAT_EQ(tween.Evaluate(1.5f), 55.0f);
    EXPECT_FLOAT_EQ(tween.Evaluate(2.5f), 125.0f);
}

TEST(Tween, DelayOfTheOnlyInterpolatorShowsItsFrom) {
    Tween<float> tween = Tween<>::Float();
    Updates<float> updates(tween);
    tween[0].SetFrom(3.0f).SetTo(4.0f).SetDuration(1.0f).SetDelay(0.2f);
    tween.Play();
    tween.Update(0.1f);
    tween.Update(0.1f);
    tween.Update(0.6f);
    ASSERT_EQ(updates.values.size(), 3u);
    EXPECT_EQ(updates.values[0], 3.0f);
    EXPECT_EQ(updates.values[1], 3.0f);
    EXPECT_FLOAT_EQ(updates.values[2], 3.6f);
}

TEST(Tween, EmptyTweenWarnsOnceAndStops) {
    Engine::LogCapture log;
    Tween<Engine::Vector3> tween = Tween<>::Vector3();
    Updates<Engine::Vector3> updates(tween);
    tween.Play();
    tween.Update(0.1f);
    tween.Update(0.1f);
    EXPECT_FALSE(tween.IsPlaying());
    ASSERT_EQ(updates.values.size(), 1u);
    EXPECT_EQ(updates.values[0], Engine::Vector3::zero());
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "Trying to interpolate an empty Tween."), 1) << log.Dump();
}

// 0.04 + 0.01 rounds so that the last pass would end a hair short; the final value must be exact.
TEST(Tween, FinalValueIsExactlyTheLastInterpolatorsEnd) {
    Tween<float> tween = Tween<>::Float();
    Updates<float> updates(tween);
    tween[0].SetFrom(0.0f).SetTo(1.0f).SetDuration(0.01f).SetDelay(0.04f).SetEase(Ease::EaseOutElastic);
    tween.Play();
    tween.Update(1.0f);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_EQ(updates.values.back(), 1.0f);
}

// The sum of the lengths and the walk that subtracts them round differently: at the last float before
// the end the walk overshoots the last interpolator. That is still the sequence's end, not a gap.
TEST(Tween, LoopingTweenKeepsPlayingWhereRoundingOvershootsTheWalk) {
    Tween<float> tween = Tween<>::Float();
    Updates<float> updates(tween);
    tween[0].SetFrom(1.0f).SetTo(2.0f).SetDuration(0.169f);
    tween[1].SetFrom(3.0f).SetTo(4.0f).SetDuration(0.49f);
    tween[2].SetFrom(5.0f).SetTo(6.0f).SetDuration(0.11f);
    tween.SetLoop(true);
    const float total = 0.169f + 0.49f + 0.11f;
    tween.SetSecondsPassed(std::nextafter(total, 0.0f));
    tween.Play();
    tween.Update(0.0f);
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_EQ(updates.values.back(), 6.0f);
}

// A loop of nothing cannot wrap; it ends like a tween that does not loop.
TEST(Tween, LoopOfZeroLengthEndsOnItsFinalValue) {
    Tween<float> tween = Tween<>::Float();
    Updates<float> updates(tween);
    tween[0].SetFrom(1.0f).SetTo(2.0f);
    tween.SetLoop(true);
    tween.Play();
    tween.Update(0.1f);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_EQ(updates.values.back(), 2.0f);
}

template <typename T>
class TweenTyped : public ::testing::Test {
protected:
    using V = InterpolationTesting::Values<T>;

    Tween<T> tween = V::Make();
    Updates<T> updates{tween};
};
TYPED_TEST_SUITE(TweenTyped, InterpolationTesting::ValueTypes);

TYPED_TEST(TweenTyped, FactoryTweenPlaysFromToAndOvershootsUnclamped) {
    using V = typename TestFixture::V;
    auto& tween = this->tween;
    tween[0].SetFrom(V::A()).SetTo(V::B()).SetDuration(1.0f).SetEase(Ease::EaseOutBack);
    EXPECT_FALSE(tween.IsPlaying());
    tween.Play();
    tween.Update(0.5f);
    const float overshoot = Brindle::Utilities::EasingUtility::Evaluate01(Ease::EaseOutBack, 0.5f);
    EXPECT_EQ(this->updates.values.back(), V::Lerp(V::A(), V::B(), overshoot));
    EXPECT_NE(this->updates.values.back(), V::B());
    tween.Update(0.5f);
    EXPECT_EQ(this->updates.values.back(), V::B());
    EXPECT_FALSE(tween.IsPlaying());
}

TYPED_TEST(TweenTyped, EmptyTweenYieldsTheZeroValue) {
    Engine::LogCapture log;
    EXPECT_EQ(this->tween.Evaluate(1.0f), TypeParam{});
}

TYPED_TEST(TweenTyped, UpdateAllocatesNothing) {
    using V = typename TestFixture::V;
    auto& tween = this->tween;
    tween[0].SetFrom(V::A()).SetTo(V::B()).SetDuration(0.5f).SetEase(Ease::EaseInOutQuad);
    tween[1].SetFrom(V::B()).SetTo(V::A()).SetDuration(0.5f).SetDelay(0.1f);
    tween.SetLoop(true);
    tween.Play();
    tween.Update(0.01f);
    this->updates.values.reserve(2000);
    Engine::AllocationCounter::Scope scope;
    for (int i = 0; i < 1000; ++i)
        tween.Update(0.01f);
    EXPECT_EQ(scope.Allocations(), 0u);
    EXPECT_TRUE(tween.IsPlaying());
}

// --- Moving ---

static_assert(!std::is_copy_constructible_v<Tween<float>> && !std::is_copy_assignable_v<Tween<float>>,
              "a copied tween would raise its handlers twice");

// 0 to 10 over 1 s, with a handler that sums what it is given.
Tween<float> Ramp(float& sum) {
    Tween<float> tween = Tween<>::Float();
    tween[0].SetFrom(0.0f).SetTo(10.0f).SetDuration(1.0f);
    tween.OnUpdate.Subscribe([&sum](float v) { sum += v; });
    return tween;
}

TEST(TweenMove, AssignedReturnedAndKeptInAVectorTweensKeepTheirInterpolatorsAndHandlers) {
    float sum = 0.0f;
    Tween<float> assigned = Tween<>::Float();
    assigned[0].SetFrom(5.0f).SetTo(6.0f);
    assigned = Ramp(sum); // the old interpolator and handlers go, the helper's come
    assigned.Play();
    assigned.Update(0.5f);
    EXPECT_FLOAT_EQ(sum, 5.0f);

    std::vector<Tween<float>> tweens;
    std::vector<float> sums(20, 0.0f);
    for (int i = 0; i < 20; ++i) { // growing moves the earlier ones
        tweens.push_back(Ramp(sums[static_cast<std::size_t>(i)]));
        tweens.back().Play();
        tweens.back().Update(0.1f * static_cast<float>(i % 10 + 1));
    }
    Interpolator<float>& first = tweens[0][0]; // references survive later moves
    tweens.erase(tweens.begin() + 1);          // move-assigns every later tween down
    first.SetTo(20.0f);
    for (Tween<float>& t : tweens)
        t.Update(0.05f);
    EXPECT_FLOAT_EQ(sums[0], 1.0f + 3.0f); // 0.1 s of 0..10, then 0.15 s of 0..20
    EXPECT_FLOAT_EQ(sums[2], 3.0f + 3.5f); // index 2 moved to 1 and kept its handler
    EXPECT_FLOAT_EQ(sums[19], 10.0f);      // it ended on its first update and stays stopped
    EXPECT_FALSE(tweens.back().IsPlaying());

    // The moved-from tween is empty: nothing to evaluate, no handler to call.
    Tween<float> source = Ramp(sum);
    Tween<float> target = std::move(source);
    const float before = sum;
    Engine::LogCapture log;
    source.Play();
    source.Update(0.5f);
    EXPECT_EQ(sum, before);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "Trying to interpolate an empty Tween."), 1);
}

} // namespace
