#pragma once

#include "engine/core/Event.h"
#include "lib/interpolation/IPlayable.h"
#include "lib/interpolation/IUpdatable.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <type_traits>
#include <vector>

namespace Brindle::Interpolation {

/// Runs callbacks after delays and at fixed periods, driven by the seconds its owner feeds to Update.
///
///    Timer timer;
///    timer.Call([this] { Blink(); }, 0.2f, 3, 1.0f);   // three times, 0.2 s apart, after 1 s
///    timer.Call([this] { Spawn(); }, 1.25f, 0.0f);     // every 1.25 s, without end
///    timer.Play();
///    timer.Update(deltaTime);                          // every frame
///
/// Timing: a schedule of period P and delay D fires for the n-th time on the first update at which the
/// timer has run at least D + n * P seconds since the schedule was made or since the last Stop. Periods
/// that elapse within one long update all fire in that update, back to back. Schedules fire in the
/// order they were made. The phase carried into the next period is what is left after the periods
/// fired, never below 0, so a period that float rounding counts a hair early is not fired again.
///
/// Memory: finished schedules stay until ClearCallbacks, which keeps their records for the next Call.
/// A timer that has once held N schedules at a time can be cleared and refilled up to N without
/// allocating records, and Update itself never allocates.
///
/// Changing the timer from inside Update (from an OnUpdate handler or a callback) is safe and deferred
/// to the end of that update:
/// - Call: the new schedule is added when the update ends and first advances on the next update.
/// - ClearCallbacks, Stop: no further callback fires in this update (a schedule that was cleared or
///   rewound never fires after the call); removal and rewind are applied when the update ends.
///   SecondsPassed and IsPlaying change at once. A Call made after ClearCallbacks in the same update
///   survives the clear; one made before it is cleared.
/// - Play, Pause: take effect at once and decide whether the next update runs; the current one finishes.
/// - Update: ignored, with a warning. A timer's callbacks cannot advance its own clock.
/// If a callback throws, the exception leaves Update with the deferred changes applied; the firings
/// still due in that update are dropped.
class Timer final : public IPlayable, public IUpdatable {
public:
    using Callback = std::function<void()>;

    /// The shortest period accepted; shorter ones, zero and negative ones are raised to it.
    static constexpr float MIN_SECONDS = 0.0001f;

    /// One schedule. Records are owned and recycled by their timer; a record made on its own can be
    /// driven with Evaluate. A default record has no callback and never fires; Initialize refuses an
    /// empty callback with std::invalid_argument.
    class TimedAction {
    public:
        /// Counted: fires max(1, loops) times, every max(MIN_SECONDS, seconds), after max(0, delay).
        void Initialize(Callback action, float seconds, int loops, float delay);
        /// Endless: fires every max(MIN_SECONDS, seconds), after max(0, delay).
        void Initialize(Callback action, float seconds, float delay);
        /// An integer third argument reads like a firing count; use the four-argument form for that,
        /// or pass the delay as a float.
        template <typename Int, typename = std::enable_if_t<std::is_integral_v<Int>>>
        void Initialize(Callback action, float seconds, Int delay) = delete;

        /// Back to the start: the delay runs again and a counted schedule gets all its firings back.
        void ResetTime();
        /// Advances the phase by deltaTime and runs the callback once per period completed.
        void Evaluate(float deltaTime);

        /// True for an endless schedule, false for a counted one.
        bool Periodic() const { return _periodic; }
        /// The firings a counted schedule was made with (at least 1).
        int Loops() const { return _loops; }
        /// Firings a counted schedule has left; 0 once finished.
        int RemainingLoops() const { return _remainingLoops; }
        /// Seconds into the current period; negative while the delay runs.
        float Phase() const { return _previousSecondsPassed; }

    private:
        friend class Timer;

        /// Moves the phase on and returns how many firings are due now, without running them.
        int Advance(float deltaTime);

        Callback _action;
        float _seconds = MIN_SECONDS;
        float _delay = 0.0f;
        bool _periodic = false;
        int _loops = 1;
        int _remainingLoops = 0;
        float _previousSecondsPassed = 0.0f;
    };

    Timer() = default;
    /// Records hold callbacks bound to the owner; a copy would run them twice.
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    /// Moving takes the schedules, the clock, the play state and the OnUpdate subscriptions along and
    /// leaves the source an empty stopped timer; assigning drops the target's own first. Not from
    /// inside either timer's Update.
    Timer(Timer&& other);
    /// Drops this timer's own schedules and takes `other`'s, as the move constructor does.
    Timer& operator=(Timer&& other);

    /// Raised once per effective update with its elapsed seconds, before any callback.
    Engine::Event<float> OnUpdate;

    /// Scheduling. An empty callback is refused with std::invalid_argument and schedules nothing.
    /// Counted: fires max(1, loops) times, every max(MIN_SECONDS, seconds), after max(0, delay).
    void Call(Callback callback, float seconds, int loops, float delay);
    /// Endless: fires every max(MIN_SECONDS, seconds), after max(0, delay).
    void Call(Callback callback, float seconds, float delay);
    /// Call(cb, 0.5f, 3) would silently mean "endless after a 3 s delay"; refused at compile time.
    template <typename Int, typename = std::enable_if_t<std::is_integral_v<Int>>>
    void Call(Callback callback, float seconds, Int delay) = delete;

    /// Removes every schedule and keeps the records for reuse; the clock and play state stay.
    void ClearCallbacks();

    ///@{
    /// Play state. The timer starts stopped. Stop sets the clock to 0 and rewinds every schedule,
    /// finished ones included; it removes none.
    void Play() override;
    void Pause() override;
    void Stop() override;
    ///@}

    /// Advances by the frame's scaled elapsed seconds.
    void Update();
    /// Advances by deltaTime. Does nothing while not playing, or for a deltaTime that is not positive
    /// and finite.
    void Update(float deltaTime) override;

    /// Seconds run since construction or the last Stop.
    float SecondsPassed() const { return _secondsPassed; }
    /// True between Play and the next Pause or Stop.
    bool IsPlaying() const { return _isPlaying; }
    /// Schedules held, finished ones included (not counting those added during the running update).
    std::size_t CallbackCount() const { return _callbacks.size(); }

private:
    TimedAction& GetTimedAction();
    void FinishUpdate() noexcept;

    float _secondsPassed = 0.0f;
    bool _isPlaying = false;

    /// Every record this timer made; a deque so that records never move.
    std::deque<TimedAction> _records;
    /// The active schedules, oldest first.
    std::vector<TimedAction*> _callbacks;
    /// Recycled records, taken oldest first from _poolHead on.
    std::vector<TimedAction*> _pool;
    std::size_t _poolHead = 0;

    /// State of a running update and the changes it defers. Every vector above has room for all
    /// records, so applying the changes never allocates.
    bool _updating = false;
    bool _halted = false;
    bool _clearRequested = false;
    bool _rewindRequested = false;
    std::vector<TimedAction*> _pending;
};

} // namespace Brindle::Interpolation
