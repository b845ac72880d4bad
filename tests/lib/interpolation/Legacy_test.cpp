/*
 * Checks chained interpolation: a factory makes a head, Interpolate adds or reuses the segment
 * that follows, and At samples the chain up to the segment it is called on. Tables drive the cases
 * for walking a chain and for one segment's options, and typed cases repeat the basics for each
 * listed value type. Segments belong to their head, so the head must outlive the references that
 * Interpolate returns. The heads behind the static Interpolator::Interpolate are shared between
 * calls, so cases that need undisturbed segments make their own.
 */
#include "lib/interpolation/LegacyInterpolator.h"

#include "engine/testing/alloc/AllocationCounter.h"
#include "tests/lib/interpolation/InterpolationTypes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace {

using Brindle::Interpolation::LoopMode;
using Brindle::Interpolation::Legacy::Interpolable;
using Brindle::Interpolation::Legacy::Interpolator;
using Brindle::Utilities::Ease;
using Brindle::Utilities::EasingUtility;

// --- Walking a chain ---

// (0 -> 10, 1 s) then (10 -> 20, 1 s after a 0.5 s delay): 2.5 s in all.
struct ChainSample {
    float seconds;
    // True takes the time modulo the chain's length; false holds the final value once the chain is
    // over.
    bool wrap;
    float expected;
};

// At 2.0 the first segment uses 1 s and the delay 0.5 s, which leaves 0.5 s of the second: halfway
// from 10 to 20, so 15.
const ChainSample CHAIN_SAMPLES[] = {
    {-1.0f, false, 0.0f},                       // negative time counts as 0
    {0.5f, false, 5.0f},                        //
    {1.0f, false, 10.0f},                       // the first segment's end answers for its boundary
    {1.25f, false, 10.0f},                      // the second segment's delay holds its source
    {2.0f, false, 15.0f},                       //
    {3.0f, false, 20.0f},                       // the last segment's end
    {100.0f, false, 20.0f}, {3.0f, true, 5.0f}, // 3 mod 2.5 = 0.5
    {5.0f, true, 0.0f},                         // exactly two laps
    {3.75f, true, 10.0f}                        // 1.25 into the lap
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// struct. It makes a failing row readable as the call it stands for.
void PrintTo(const ChainSample& s, std::ostream* os) {
    *os << "At(" << s.seconds << ", " << s.wrap << ")";
}

class LegacyChain : public ::testing::TestWithParam<ChainSample> {};

TEST_P(LegacyChain, SamplesTheSequenceOfSegments) {
    const ChainSample& sample = GetParam();
    auto head = Interpolator::Float();
    // The delay applies to the second segment alone, because each With call configures the segment
    // it is called on. Sampling goes through the last segment so that both are covered.
    auto& last = head.Interpolate(0.0f, 10.0f, 1.0f).Interpolate(10.0f, 20.0f, 1.0f).WithDelay(0.5f);
    EXPECT_FLOAT_EQ(last.At(sample.seconds, sample.wrap), sample.expected);
}

INSTANTIATE_TEST_SUITE_P(Samples, LegacyChain, ::testing::ValuesIn(CHAIN_SAMPLES));

// The chain length used for wrapping ends at the sampled segment: 1.5 modulo the first segment's 1
// s is 0.5, hence 5, although 2 s are linked in all.
TEST(LegacyInterpolable, SamplingAnEarlierSegmentIgnoresTheRest) {
    auto head = Interpolator::Float();
    auto& first = head.Interpolate(0.0f, 10.0f, 1.0f);
    first.Interpolate(10.0f, 20.0f, 1.0f);
    EXPECT_FLOAT_EQ(first.At(1.5f, false), 10.0f); // beyond it lands in first, finished
    EXPECT_FLOAT_EQ(first.At(1.5f, true), 5.0f);   // wraps over first alone
}

// A head carries no segment of its own, so sampling it throws whether or not segments follow it.
TEST(LegacyInterpolable, AtOnAHeadIsRefused) {
    auto empty = Interpolator::Float();
    EXPECT_THROW(empty.At(0.5f, false), std::runtime_error);

    auto head = Interpolator::Float();
    head.Interpolate(0.0f, 10.0f, 1.0f);
    EXPECT_THROW(head.At(0.5f, true), std::runtime_error);
    // Calling through the interface must reach the same refusal as calling on the concrete type.
    const Brindle::Interpolation::Legacy::IInterpolable<float>& asInterface = head;
    EXPECT_THROW(asInterface.At(0.5f, false), std::runtime_error);
}

TEST(LegacyInterpolable, RebuildingThroughTheHeadReusesNodesWithFreshOptions) {
    auto head = Interpolator::Float();
    auto& first = head.Interpolate(0.0f, 10.0f, 1.0f).WithDelay(1.0f).WithEase(Ease::EaseInQuad);
    auto& second = first.Interpolate(10.0f, 20.0f, 1.0f).WithLoops(3, LoopMode::PingPong);

    // The head already has a following node, so this call overwrites that node in place.
    // References taken earlier stay valid but now describe the new segment, and the old delay and
    // ease are reset.
    auto& again = head.Interpolate(0.0f, 100.0f, 2.0f);
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.Options().Delay(), 0.0f);
    EXPECT_EQ(again.Options().Ease(), Ease::Linear);
    EXPECT_FLOAT_EQ(again.At(1.0f, false), 50.0f);
    // The stale second node is still linked and sees the new first segment when sampled.
    EXPECT_EQ(&again.Interpolate(1.0f, 2.0f, 1.0f), &second);
    EXPECT_EQ(second.Options().Loops(), 1);
    EXPECT_EQ(second.Options().LoopMode(), LoopMode::Repeat);
    // The rebuilt first segment takes 2 s, so 0.5 s remain for the second: halfway from 1 to 2.
    EXPECT_FLOAT_EQ(second.At(2.5f, false), 1.5f);
}

// --- One segment's options ---

// 0 -> 10 over 1 s per pass; the options of the case.
struct SegmentSample {
    const char* what;
    float seconds; // as given to Interpolate
    int loops;
    LoopMode mode;
    Ease ease;
    float delay;
    float at;
    float expected;
};

// Rows are chosen so that a wrong rule gives another number. With loops 0, a second ping-pong pass
// would read 5 at 1.5 instead of 10. At 1.25 the second pass is a quarter done: Rewind eases the
// mirrored 0.75 to 0.5625, hence 5.625, while PingPong eases 0.25 to 0.0625 and runs back from 10,
// hence 9.375.
const SegmentSample SEGMENT_SAMPLES[] = {
    {"duration 0 becomes 0.001 s", 0.0f, 1, LoopMode::Repeat, Ease::Linear, 0.0f, 0.0005f, 5.0f},
    {"duration 0, well after", 0.0f, 1, LoopMode::Repeat, Ease::Linear, 0.0f, 1.0f, 10.0f},
    {"negative duration", -3.0f, 1, LoopMode::Repeat, Ease::Linear, 0.0f, 0.01f, 10.0f},
    {"loops 0 is one pass", 1.0f, 0, LoopMode::PingPong, Ease::Linear, 0.0f, 1.5f, 10.0f},
    {"negative delay is none", 1.0f, 1, LoopMode::Repeat, Ease::Linear, -1.0f, 0.5f, 5.0f},
    {"delay holds the source", 1.0f, 1, LoopMode::Repeat, Ease::Linear, 0.5f, 0.5f, 0.0f},
    {"repeat restarts", 1.0f, 2, LoopMode::Repeat, Ease::Linear, 0.0f, 1.5f, 5.0f},
    {"repeat ends on target", 1.0f, 2, LoopMode::Repeat, Ease::Linear, 0.0f, 2.0f, 10.0f},
    {"ping-pong returns", 1.0f, 2, LoopMode::PingPong, Ease::Linear, 0.0f, 1.25f, 7.5f},
    {"ping-pong of two ends on source", 1.0f, 2, LoopMode::PingPong, Ease::Linear, 0.0f, 2.0f, 0.0f},
    {"ping-pong of three ends on target", 1.0f, 3, LoopMode::PingPong, Ease::Linear, 0.0f, 3.0f, 10.0f},
    {"rewind mirrors the eased pass in time", 1.0f, 2, LoopMode::Rewind, Ease::EaseInQuad, 0.0f, 1.25f,
     5.625f},
    {"ping-pong eases the return forwards", 1.0f, 2, LoopMode::PingPong, Ease::EaseInQuad, 0.0f, 1.25f,
     9.375f},
    {"overshoot is kept", 1.0f, 1, LoopMode::Repeat, Ease::EaseOutBack, 0.0f, 0.5f,
     10.0f * EasingUtility::Evaluate01(Ease::EaseOutBack, 0.5f)},
    {"elastic ends exactly on target", 1.0f, 1, LoopMode::Repeat, Ease::EaseOutElastic, 0.3f, 1.3f, 10.0f},
};

void PrintTo(const SegmentSample& s, std::ostream* os) {
    *os << s.what;
}

class LegacySegment : public ::testing::TestWithParam<SegmentSample> {};

TEST_P(LegacySegment, FollowsItsOptions) {
    const SegmentSample& s = GetParam();
    auto head = Interpolator::Float();
    auto& segment = head.Interpolate(0.0f, 10.0f, s.seconds)
                        .WithLoops(s.loops, s.mode)
                        .WithEase(s.ease)
                        .WithDelay(s.delay);
    // The tolerance absorbs float rounding in the time arithmetic, such as 1.3 less a delay of
    // 0.3.
    EXPECT_NEAR(segment.At(s.at, false), s.expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Samples, LegacySegment, ::testing::ValuesIn(SEGMENT_SAMPLES));

// A set curve takes precedence over the ease: 0.5 cubed is 0.125, so the value is 1.25.
TEST(LegacyInterpolable, CurveReplacesTheEase) {
    auto head = Interpolator::Float();
    auto& segment = head.Interpolate(0.0f, 10.0f, 1.0f).WithEase(Ease::EaseOutBack).WithCurve([](float p) {
        return p * p * p;
    });
    EXPECT_FLOAT_EQ(segment.At(0.5f, false), 1.25f);
    // An empty curve removes the override, and the ease chosen earlier applies again, so setting a
    // curve must not discard it.
    segment.WithCurve({});
    EXPECT_FLOAT_EQ(segment.At(0.5f, false), 10.0f * EasingUtility::Evaluate01(Ease::EaseOutBack, 0.5f));
}

TEST(LegacyInterpolable, AtAllocatesNothing) {
    auto head = Interpolator::Vector3();
    auto& last = head.Interpolate({0, 0, 0}, {1, 2, 3}, 1.0f)
                     .WithEase(Ease::EaseInOutCubic)
                     .Interpolate({1, 2, 3}, {0, 0, 0}, 2.0f)
                     .WithLoops(3, LoopMode::PingPong);
    // Counting starts once the chain is built, so only the sampling is measured.
    Engine::AllocationCounter::Scope allocations;
    float sum = 0.0f;
    // The times run from 0 to 6.93 s of a 7 s chain, so both segments and all three ping-pong
    // passes are sampled, with wrap on and off.
    for (int i = 0; i < 100; ++i)
        sum += last.At(0.07f * static_cast<float>(i), i % 2 == 0).y;
    EXPECT_EQ(allocations.Allocations(), 0u);
    EXPECT_GT(sum, 0.0f);
}

TEST(LegacyInterpolableData, WritesRaiseValuesToTheirMinimumAndCopyFromCopiesAll) {
    Brindle::Interpolation::Legacy::InterpolableData source;
    source.SetDelay(-2.0f);
    source.SetLoops(-4);
    EXPECT_EQ(source.Delay(), 0.0f);
    EXPECT_EQ(source.Loops(), 1);

    source.SetDelay(0.25f);
    source.SetLoops(3);
    source.SetLoopMode(LoopMode::Rewind);
    source.SetEase(Ease::EaseInSine);
    source.SetCurve([](float p) { return 1.0f - p; });
    Brindle::Interpolation::Legacy::InterpolableData copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.Delay(), 0.25f);
    EXPECT_EQ(copy.Loops(), 3);
    EXPECT_EQ(copy.LoopMode(), LoopMode::Rewind);
    EXPECT_EQ(copy.Ease(), Ease::EaseInSine);
    // Stops the test here if the curve was not copied, since the next line calls it.
    ASSERT_TRUE(copy.Curve());
    EXPECT_EQ(copy.Curve()(0.25f), 0.75f);
}

// --- The seven value types and the shared heads ---

template <typename T>
Interpolable<T> FreshHead() {
    // Heads cannot be copied, so each branch returns the factory's result directly. The final else
    // takes whatever type is left, so a type added to ValueTypes needs its own branch before it.
    if constexpr (std::is_same_v<T, float>)
        return Interpolator::Float();
    else if constexpr (std::is_same_v<T, Engine::Vector2>)
        return Interpolator::Vector2();
    else if constexpr (std::is_same_v<T, Engine::Vector3>)
        return Interpolator::Vector3();
    else if constexpr (std::is_same_v<T, Engine::Vector4>)
        return Interpolator::Vector4();
    else if constexpr (std::is_same_v<T, Engine::Quaternion>)
        return Interpolator::Quaternion();
    else if constexpr (std::is_same_v<T, Engine::Color>)
        return Interpolator::Color();
    else
        return Interpolator::Color32();
}

template <typename T>
class LegacyTyped : public ::testing::Test {};
TYPED_TEST_SUITE(LegacyTyped, InterpolationTesting::ValueTypes);

TYPED_TEST(LegacyTyped, HeadsInterpolateUnclamped) {
    using V = InterpolationTesting::Values<TypeParam>;
    // The expected values reuse this factor with the type's own Lerp, so a clamp anywhere in the
    // chain would make the comparison fail.
    const float eased = EasingUtility::Evaluate01(Ease::EaseOutBack, 0.5f); // beyond 1
    auto head = FreshHead<TypeParam>();
    auto& own = head.Interpolate(V::A(), V::B(), 1.0f).WithEase(Ease::EaseOutBack);
    EXPECT_EQ(own.At(0.5f, false), V::Lerp(V::A(), V::B(), eased));
    EXPECT_EQ(own.At(1.0f, false), V::B());

    // The static call picks the shared head from the value type and has to give the same result as
    // a private head.
    auto& shared = Interpolator::Interpolate(V::A(), V::B(), 1.0f).WithEase(Ease::EaseOutBack);
    EXPECT_EQ(shared.At(0.5f, false), V::Lerp(V::A(), V::B(), eased));
}

TYPED_TEST(LegacyTyped, SharedHeadIsOneChainForEveryCaller) {
    using V = InterpolationTesting::Values<TypeParam>;
    auto& first = Interpolator::Interpolate(V::A(), V::B(), 1.0f);
    // This reuses the node from the call above, so the first caller's reference now runs from B to
    // A and ends on A.
    auto& second = Interpolator::Interpolate(V::B(), V::A(), 1.0f);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.At(1.0f, false), V::A()); // the second caller's target

    auto own = FreshHead<TypeParam>();
    auto& mine = own.Interpolate(V::A(), V::B(), 1.0f);
    // Rewrites the shared segment only; the private head's segment must keep its own endpoints.
    Interpolator::Interpolate(V::B(), V::B(), 1.0f);
    EXPECT_EQ(mine.At(1.0f, false), V::B());
    EXPECT_EQ(mine.At(0.0f, false), V::A());
}

TEST(LegacyMove, AMovedHeadKeepsItsSegmentsAndTheSourceIsAnEmptyHead) {
    static_assert(!std::is_copy_constructible_v<Interpolable<float>>);
    std::vector<Interpolable<float>> heads;
    heads.push_back(Interpolator::Float());
    // These references point to segments, not to vector elements, so they must survive the
    // reallocations below.
    Interpolable<float>& first = heads[0].Interpolate(0.0f, 10.0f, 1.0f);
    Interpolable<float>& last = first.Interpolate(10.0f, 20.0f, 1.0f);
    for (int i = 0; i < 10; ++i) // growth moves the first head
        heads.push_back(Interpolator::Float());
    EXPECT_FLOAT_EQ(last.At(1.5f, false), 15.0f);

    Interpolable<float> moved = std::move(heads[0]);
    EXPECT_FLOAT_EQ(last.At(0.5f, false), 5.0f);
    // The segment's chain is the moved head's: configuring through it reaches the same segments.
    EXPECT_EQ(&moved.Interpolate(0.0f, 4.0f, 1.0f), &first);
    // The reconfigured first segment now runs from 0 to 4, so half a second gives 2 when read
    // through the last one.
    EXPECT_FLOAT_EQ(last.At(0.5f, false), 2.0f);

    // The source starts a chain of its own.
    Interpolable<float>& fresh = heads[0].Interpolate(1.0f, 3.0f, 2.0f);
    EXPECT_FLOAT_EQ(fresh.At(1.0f, false), 2.0f);
    // Building on the moved-from head must leave the chain it gave up unchanged.
    EXPECT_FLOAT_EQ(last.At(0.5f, false), 2.0f);

    heads[1] = std::move(moved); // assignment frees the target's chain and takes the new one
    EXPECT_FLOAT_EQ(last.At(1.5f, false), 15.0f);
    // After the move assignment the source is a head without segments, and sampling it throws like
    // any other head.
    EXPECT_THROW(moved.At(0.0f, false), std::runtime_error);
}

} // namespace
