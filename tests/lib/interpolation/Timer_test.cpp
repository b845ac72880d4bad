/*
 * Drives a Timer by hand with chosen time steps and counts what its schedules and OnUpdate
 * handlers do. A schedule is made with Call, either counted (period, loops, delay) or endless
 * (period, delay), and advances only while the timer plays, so a test goes through Call and Play
 * before Update. A parameterized test runs one callback through a table of steps and checks the
 * running total after each. Other tests cover moving, the clock and play state, changes made from
 * inside an update, and allocations. Callbacks write to locals captured by reference, so counters
 * and log strings show how often and in what order they ran.
 */
#include "lib/interpolation/Timer.h"

#include "engine/core/LogCapture.h"
#include "engine/testing/Harness.h"
#include "engine/testing/alloc/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

using Brindle::Interpolation::Timer;

// --- Firing schedule of one callback ---

namespace {

enum class Op { Update, Play, Pause, Stop };

// One action on the timer and the total expected right after it. dt matters for Op::Update alone;
// the other operations carry 0 and the test ignores it.
struct Step {
    Op op;
    float dt;
    int firedTotal; // firings counted since the schedule was made, after this step
};

// One row of the table. When endless is set the test uses the three-argument Call and never passes
// loops on, so those rows simply hold 0 there.
struct ScheduleCase {
    const char* name;
    bool endless;
    float seconds;
    int loops;
    float delay;
    std::vector<Step> steps;
};

// GoogleTest prints a parameter through operator<< when there is one, so a failure shows the row's
// name instead of the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ScheduleCase& c) {
    return out << c.name;
}

Step U(float dt, int fired) {
    return {Op::Update, dt, fired};
}
Step Do(Op op, int fired) {
    return {op, 0.0f, fired};
}

// Twelve quarter-second updates, then four more, for Call(cb, 1, 3, 0).
std::vector<Step> QuarterSteps() {
    std::vector<Step> steps;
    // Integer division gives the whole seconds elapsed: i = 3 gives 0, i = 4 gives 1, i = 12 gives
    // 3, and min holds the total at the three loops for i = 13 to 16. A quarter is exact in
    // binary, so the steps add up without rounding error.
    for (int i = 1; i <= 16; ++i)
        steps.push_back(U(0.25f, std::min(i / 4, 3)));
    return steps;
}

class TimerSchedule : public ::testing::TestWithParam<ScheduleCase> {};

TEST(TimerMove, TheSchedulesClockAndHandlersMoveAndTheSourceStartsOverEmpty) {
    // A copy would share or duplicate handlers and schedules, so the type has to be move-only; the
    // vector below then has no choice but to move its elements when it grows.
    static_assert(!std::is_copy_constructible_v<Timer>);
    int fired = 0;
    int updates = 0;
    std::vector<Timer> timers(1);
    timers[0].OnUpdate.Subscribe([&](float) { ++updates; });
    timers[0].Call([&] { ++fired; }, 1.0f, 3, 0.0f);
    // Adds 100 so that a cleared schedule which still fired could not be mistaken for the counted
    // one.
    timers[0].Call([&] { fired += 100; }, 0.5f, 0.0f);
    timers[0].ClearCallbacks(); // two records to reuse
    timers[0].Call([&] { ++fired; }, 1.0f, 3, 0.0f);
    timers[0].Play();
    timers[0].Update(1.0f);
    for (int i = 0; i < 10; ++i) // growth moves the first timer
        timers.emplace_back();
    // The second whole second lands on the relocated timer: one more firing and one more handler
    // call show that phase, loop count and subscription all came along.
    timers[0].Update(1.0f);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(updates, 2);

    Timer moved = std::move(timers[0]);
    EXPECT_FLOAT_EQ(moved.SecondsPassed(), 2.0f);
    // Five periods elapse but only one of the three loops is left, so fired goes from 2 to 3. The
    // handler runs once per update, not once per period.
    moved.Update(5.0f);
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(updates, 3);

    // The source is a stopped timer without schedules that works like a new one.
    Timer& source = timers[0];
    EXPECT_EQ(source.CallbackCount(), 0u);
    EXPECT_FALSE(source.IsPlaying());
    int again = 0;
    // Two schedules of two loops each at half a second give 4 firings in the one-second update.
    // updates stays at 3 because the handler left with the move.
    source.Call([&] { ++again; }, 0.5f, 2, 0.0f);
    source.Call([&] { ++again; }, 0.5f, 2, 0.0f);
    source.Play();
    source.Update(1.0f);
    EXPECT_EQ(again, 4);
    EXPECT_EQ(updates, 3);

    timers[1] = std::move(moved);
    // The schedule had used up its loops before the move, so Play alone would fire nothing. Stop
    // rewinds it, and Play is then needed because Stop also ends playing.
    timers[1].Stop();
    timers[1].Play();
    timers[1].Update(1.0f);
    EXPECT_EQ(fired, 4);
}

} // namespace

TEST_P(TimerSchedule, FiresOnTheExpectedUpdates) {
    const ScheduleCase& c = GetParam();
    Timer timer;
    int fired = 0;
    // The two overloads differ in their third argument: a float delay makes the schedule endless,
    // an integer count followed by a delay makes it finite.
    if (c.endless) {
        timer.Call([&] { ++fired; }, c.seconds, c.delay);
    } else {
        timer.Call([&] { ++fired; }, c.seconds, c.loops, c.delay);
    }
    timer.Play();
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        switch (step.op) {
        case Op::Update:
            timer.Update(step.dt);
            break;
        case Op::Play:
            timer.Play();
            break;
        case Op::Pause:
            timer.Pause();
            break;
        case Op::Stop:
            timer.Stop();
            break;
        }
        // Totals are cumulative, so one wrong step would make the later ones fail too; ASSERT ends
        // the row at the first mismatch and the message gives its index.
        ASSERT_EQ(fired, step.firedTotal) << "after step " << i;
    }
}

// Each row gives period, loops, delay and steps. In the long-step row, 2.5 s over a period of 1
// fires twice and leaves a phase of 0.5, the next 0.5 s completes the third loop, and the last 10
// s add nothing. Where a step crosses the delay, 1.5 s less 0.5 s leaves 1.0 s, which is four
// periods of 0.25. The names become test names through the lambda at the end, so they must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimerSchedule,
    ::testing::Values(
        ScheduleCase{"CountedFiresAtEachWholePeriod", false, 1.0f, 3, 0.0f, QuarterSteps()},
        ScheduleCase{"LongStepFiresEveryElapsedPeriodAtOnce",
                     false,
                     1.0f,
                     3,
                     0.0f,
                     {U(2.5f, 2), U(0.5f, 3), U(10.0f, 3)}},
        ScheduleCase{"DelayThenOnePeriod",
                     false,
                     0.5f,
                     1,
                     2.0f,
                     {U(1.0f, 0), U(1.0f, 0), U(0.25f, 0), U(0.25f, 1), U(5.0f, 1)}},
        ScheduleCase{"DelayLongerThanThePeriodIsWaitedInFull",
                     true,
                     0.25f,
                     0,
                     1.0f,
                     {U(0.5f, 0), U(0.5f, 0), U(0.25f, 1), U(0.25f, 2)}},
        ScheduleCase{"StepAcrossTheDelayCountsPeriodsFromItsEnd", false, 0.25f, 10, 0.5f, {U(1.5f, 4)}},
        ScheduleCase{"EndlessFiresEveryPeriodOfALongStep", true, 0.25f, 0, 0.0f, {U(1.0f, 4), U(0.25f, 5)}},
        ScheduleCase{"ZeroNegativeAndNonFiniteStepsDoNothing",
                     false,
                     1.0f,
                     3,
                     0.0f,
                     {U(0.0f, 0), U(-5.0f, 0), U(std::numeric_limits<float>::quiet_NaN(), 0),
                      U(std::numeric_limits<float>::infinity(), 0), U(1.0f, 1)}},
        ScheduleCase{"PauseFreezesThePhase",
                     false,
                     1.0f,
                     3,
                     0.0f,
                     {U(0.5f, 0), Do(Op::Pause, 0), U(5.0f, 0), Do(Op::Play, 0), U(0.25f, 0), U(0.25f, 1)}},
        ScheduleCase{"StopRearmsAFinishedSchedule",
                     false,
                     1.0f,
                     3,
                     0.0f,
                     {U(3.0f, 3), U(1.0f, 3), Do(Op::Stop, 3), U(1.0f, 3), Do(Op::Play, 3), U(1.0f, 4),
                      U(1.0f, 5), U(1.0f, 6), U(1.0f, 6)}},
        ScheduleCase{"StopRestartsTheDelay",
                     false,
                     0.5f,
                     1,
                     2.0f,
                     {U(2.25f, 0), Do(Op::Stop, 0), Do(Op::Play, 0), U(2.25f, 0), U(0.25f, 1)}},
        ScheduleCase{"PeriodBelowMinimumUsesMinimum", false, 0.0f, 1, 0.0f, {U(0.016f, 1), U(1.0f, 1)}},
        ScheduleCase{"NegativePeriodUsesMinimum", false, -1.0f, 2, 0.0f, {U(0.016f, 2)}},
        ScheduleCase{"LoopsBelowOneFireOnce", false, 1.0f, -3, 0.0f, {U(5.0f, 1), U(5.0f, 1)}},
        // A negative delay counts as none; taken as a phase it would start past the period and
        // never fire.
        ScheduleCase{"NegativeDelayCountsAsNone", false, 1.0f, 2, -2.0f, {U(1.0f, 1), U(1.0f, 2)}},
        // 1.0f / 0.1f rounds to 10 though 10 * 0.1f is just above 1.0f; the tenth firing happens
        // once and the phase restarts at 0 rather than just short of the period.
        ScheduleCase{"RoundedUpPeriodIsNotFiredTwice",
                     true,
                     0.1f,
                     0,
                     0.0f,
                     {U(1.0f, 10), U(1e-6f, 10), U(0.05f, 10), U(0.05f, 11)}}),
    [](const ::testing::TestParamInfo<ScheduleCase>& info) { return std::string(info.param.name); });

// --- The timer around the schedules ---

TEST(Timer, StartsStoppedAndCountsOnlyEffectiveUpdates) {
    Timer timer;
    std::vector<float> raised;
    timer.OnUpdate.Subscribe([&](float dt) { raised.push_back(dt); });

    // Not playing yet, so this second is neither added to the clock nor raised to the handler.
    timer.Update(1.0f);
    EXPECT_FALSE(timer.IsPlaying());
    EXPECT_EQ(timer.SecondsPassed(), 0.0f);

    timer.Play();
    timer.Update(0.5f);
    timer.Update(0.0f);
    timer.Update(0.25f);
    // The zero step raises nothing. All values here are exact in binary, which is why the clock
    // can be compared with EXPECT_EQ.
    EXPECT_EQ(raised, (std::vector<float>{0.5f, 0.25f}));
    EXPECT_EQ(timer.SecondsPassed(), 0.75f);

    timer.Pause();
    timer.Update(1.0f);
    EXPECT_EQ(timer.SecondsPassed(), 0.75f);
    timer.Stop();
    EXPECT_EQ(timer.SecondsPassed(), 0.0f);
    EXPECT_EQ(raised.size(), 2u);
}

TEST(Timer, FiresInScheduleOrderAfterOnUpdateWithRepeatsBackToBack) {
    Timer timer;
    std::string log;
    timer.OnUpdate.Subscribe([&](float) { log += 'U'; });
    timer.Call([&] { log += 'A'; }, 0.25f, 0.0f);
    timer.Call([&] { log += 'B'; }, 0.5f, 2, 0.0f);
    timer.Call([&] { log += 'C'; }, 2.0f, 1, 0.0f);
    timer.Play();
    // One second holds four periods of A and two of B. Each schedule runs all its due repeats
    // before the next one starts, so the letters come in blocks and not interleaved by time.
    timer.Update(1.0f);
    EXPECT_EQ(log, "UAAAABB");
    timer.Update(1.0f);
    // B has used its two loops and stays silent, while C reaches its 2 s period only now and fires
    // last, as it was scheduled last.
    EXPECT_EQ(log, "UAAAABBUAAAAC");
}

TEST(Timer, ClearCallbacksKeepsClockAndPlayStateAndRecordsAreReused) {
    Timer timer;
    int a = 0, b = 0;
    timer.Call([&] { ++a; }, 1.0f, 1, 0.0f);
    timer.Play();
    timer.Update(1.5f);
    EXPECT_EQ(timer.CallbackCount(), 1u); // finished, still held

    timer.ClearCallbacks();
    EXPECT_EQ(timer.CallbackCount(), 0u);
    EXPECT_TRUE(timer.IsPlaying());
    EXPECT_EQ(timer.SecondsPassed(), 1.5f);

    // The reused record must not carry the old schedule's finished state or phase.
    timer.Call([&] { ++b; }, 1.0f, 2, 0.5f);
    // Half of this second goes to the delay and half into the first period, so nothing is due. The
    // next 0.5 s completes that period and the last 1.0 s the second one.
    timer.Update(1.0f);
    EXPECT_EQ(b, 0);
    timer.Update(0.5f);
    timer.Update(1.0f);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(a, 1);
}

TEST(Timer, UpdateWithoutArgumentsUsesTheFrameTime) {
    Engine::Harness h;
    // The step sets the frame time to 0.25 s before the timer exists; Update without an argument
    // then takes that value as its step.
    h.StepWith(0.25f);
    Timer timer;
    timer.Play();
    timer.Update();
    EXPECT_EQ(timer.SecondsPassed(), 0.25f);
}

TEST(Timer, EmptyCallbackIsRefusedAndSchedulesNothing) {
    Timer timer;
    EXPECT_THROW(timer.Call(Timer::Callback{}, 1.0f, 1, 0.0f), std::invalid_argument);
    // nullptr converts to an empty Callback, so this covers the endless overload as the line above
    // covers the counted one. Neither may leave a record behind.
    EXPECT_THROW(timer.Call(nullptr, 1.0f, 0.0f), std::invalid_argument);
    EXPECT_EQ(timer.CallbackCount(), 0u);
}

// The three-argument Call is endless with a delay; an integer third argument would read as a count.
template <typename T>
concept CallsWithIntThird = requires(T t, Timer::Callback c) {
    // The call depends on T, so a rejected overload makes the concept false instead of stopping
    // compilation. That lets the static_assert below demand that this form does not compile.
    t.Call(c, 0.5f, 3);
};
template <typename T>
concept CallsWithFloatThird = requires(T t, Timer::Callback c) {
    t.Call(c, 0.5f, 3.0f);
};
template <typename T>
concept CallsCounted = requires(T t, Timer::Callback c) {
    t.Call(c, 0.5f, 3, 0.0f);
};
static_assert(CallsCounted<Timer> && CallsWithFloatThird<Timer> && !CallsWithIntThird<Timer>);

// --- Changing the timer from inside its update ---

TEST(TimerReentry, CallFromACallbackStartsOnTheNextUpdate) {
    Timer timer;
    std::string log;
    // A is endless and would add another B at each firing; the flag limits it to one.
    bool scheduled = false;
    timer.Call(
        [&] {
            log += 'A';
            if (!scheduled) {
                scheduled = true;
                timer.Call([&] { log += 'B'; }, 0.5f, 1, 0.0f);
            }
        },
        1.0f, 0.0f);
    timer.Play();
    timer.Update(1.0f); // B would fire at once if this update advanced it
    EXPECT_EQ(log, "A");
    EXPECT_EQ(timer.CallbackCount(), 2u);
    // A is only halfway through its second period here, so B's 0.5 s period is the one thing due.
    timer.Update(0.5f);
    EXPECT_EQ(log, "AB");
}

TEST(TimerReentry, ClearFromACallbackStopsTheRestOfTheUpdate) {
    Timer timer;
    std::string log;
    timer.Call(
        [&] {
            log += 'A';
            timer.ClearCallbacks();
        },
        0.25f, 0.0f);
    timer.Call([&] { log += 'B'; }, 0.25f, 0.0f);
    timer.Play();
    timer.Update(1.0f); // A is due four times and B four times; the clear stops both
    EXPECT_EQ(log, "A");
    EXPECT_EQ(timer.CallbackCount(), 0u);
    timer.Update(1.0f);
    EXPECT_EQ(log, "A");
}

TEST(TimerReentry, ClearThenCallKeepsTheNewScheduleAndCallThenClearDropsIt) {
    Timer timer;
    std::string log;
    timer.Call(
        [&] {
            // The order inside the callback decides: x is dropped by the clear after it, along
            // with the running schedule, and y survives because it comes later. That leaves one
            // callback after the update.
            timer.Call([&] { log += 'x'; }, 1.0f, 1, 0.0f);
            timer.ClearCallbacks();
            timer.Call([&] { log += 'y'; }, 1.0f, 1, 0.0f);
        },
        1.0f, 1, 0.0f);
    timer.Play();
    timer.Update(1.0f);
    EXPECT_EQ(timer.CallbackCount(), 1u);
    timer.Update(1.0f);
    EXPECT_EQ(log, "y");
}

TEST(TimerReentry, StopAndPlayFromACallbackRestartsEverySchedule) {
    Timer timer;
    std::string log;
    timer.Call([&] { log += 'A'; }, 1.0f, 2, 0.0f);
    timer.Call(
        [&] {
            log += 'S';
            timer.Stop();
            timer.Play();
        },
        2.0f, 1, 0.0f);
    timer.Call([&] { log += 'Z'; }, 2.0f, 1, 0.0f);
    timer.Play();
    timer.Update(1.0f);
    timer.Update(1.0f); // A's second firing, then S restarts: Z must not fire after it
    EXPECT_EQ(log, "AAS");
    EXPECT_TRUE(timer.IsPlaying());
    // The restart happens inside the update, and the step that was being processed is not added
    // back to the clock afterwards.
    EXPECT_EQ(timer.SecondsPassed(), 0.0f);
    // S restarts the timer again before Z is reached, so Z stays silent although its 2 s have
    // elapsed twice.
    timer.Update(2.0f); // everything rewound: A twice more, S again
    EXPECT_EQ(log, "AASAAS");
}

TEST(TimerReentry, StopFromOnUpdateSkipsTheCallbacks) {
    Timer timer;
    int fired = 0;
    timer.Call([&] { ++fired; }, 1.0f, 0.0f);
    // OnUpdate is raised before the schedules are advanced, so a Stop in the handler comes in time
    // to hold back the callback due in this same update.
    timer.OnUpdate.Subscribe([&](float) { timer.Stop(); });
    timer.Play();
    timer.Update(1.0f);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(timer.IsPlaying());
}

TEST(TimerReentry, PauseFromACallbackLetsTheUpdateFinish) {
    Timer timer;
    std::string log;
    timer.Call(
        [&] {
            log += 'A';
            timer.Pause();
        },
        1.0f, 0.0f);
    timer.Call([&] { log += 'B'; }, 1.0f, 0.0f);
    timer.Play();
    timer.Update(1.0f);
    // Pause lets B finish in the first update but takes effect from the next, so this second adds
    // no letters.
    timer.Update(1.0f);
    EXPECT_EQ(log, "AB");
}

TEST(TimerReentry, NestedUpdateIsIgnoredWithAWarning) {
    Engine::LogCapture log;
    Timer timer;
    int fired = 0;
    timer.Call(
        [&] {
            ++fired;
            // If it were carried out, the inner update would put the clock at 6 and fire five more
            // times; both the count and the clock must show the outer step alone.
            timer.Update(5.0f);
        },
        1.0f, 0.0f);
    timer.Play();
    timer.Update(1.0f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(timer.SecondsPassed(), 1.0f);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
}

TEST(TimerReentry, ThrowingCallbackLeavesTheTimerUsable) {
    Timer timer;
    std::string log;
    bool thrown = false;
    timer.Call(
        [&] {
            if (thrown) return;
            thrown = true;
            timer.Call([&] { log += 'B'; }, 1.0f, 1, 0.0f);
            throw std::runtime_error("boom");
        },
        1.0f, 0.0f);
    timer.Play();
    EXPECT_THROW(timer.Update(1.0f), std::runtime_error);
    EXPECT_EQ(timer.CallbackCount(), 2u); // the Call made before the throw was applied
    // The exception must not leave the timer marked as updating, or this call would be ignored as
    // a nested one. A returns early now, so B alone writes to the log.
    timer.Update(1.0f);
    EXPECT_EQ(log, "B");
}

// --- Allocations ---

TEST(TimerAllocations, UpdateAndRefillingClearedRecordsAllocateNothing) {
    Timer timer;
    int fired = 0;
    // Even indexes make endless schedules with periods from 0.01 to 0.99 s, odd ones counted
    // schedules with i loops after a 0.1 s delay, so both kinds of record are reused.
    auto schedule = [&] {
        for (int i = 0; i < 100; ++i) {
            if (i % 2 == 0) {
                timer.Call([&fired] { ++fired; }, 0.01f * static_cast<float>(i + 1), 0.0f);
            } else {
                timer.Call([&fired] { ++fired; }, 0.02f, i, 0.1f);
            }
        }
    };
    schedule();
    timer.Play();
    timer.Update(0.016f);

    // Counting starts only after the first fill and one update, so storage obtained while warming
    // up is left out.
    Engine::AllocationCounter::Scope updates;
    for (int i = 0; i < 200; ++i)
        timer.Update(0.016f);
    EXPECT_EQ(updates.Allocations(), 0u);
    // Guards against an empty result: 200 updates cover 3.2 s, longer than every endless period,
    // so the counted loop did run callbacks.
    EXPECT_GT(fired, 0);

    Engine::AllocationCounter::Scope refill;
    // Each round clears and makes the same 100 schedules again, so the records of the first fill
    // are enough and Call has no need to grow anything.
    for (int round = 0; round < 3; ++round) {
        timer.ClearCallbacks();
        schedule();
        timer.Update(0.016f);
    }
    EXPECT_EQ(refill.Allocations(), 0u);
}
