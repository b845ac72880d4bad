#include "lib/interpolation/Timer.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace Brindle::Interpolation {

namespace {

float ClampPeriod(float seconds) {
    return seconds >= Timer::MIN_SECONDS ? seconds : Timer::MIN_SECONDS;
}
// NaN counts as no delay, like a negative one.
float ClampDelay(float delay) {
    return delay > 0.0f ? delay : 0.0f;
}

void RequireCallback(const Timer::Callback& action) {
    if (!action) throw std::invalid_argument("Timer: the callback is empty");
}

// Geometric growth, so that reserving room for one more record stays amortised constant.
void ReserveFor(std::vector<Timer::TimedAction*>& list, std::size_t count) {
    if (list.capacity() < count) list.reserve(std::max(count, 2 * list.capacity()));
}

} // namespace

// --- TimedAction ---

void Timer::TimedAction::Initialize(Callback action, float seconds, int loops, float delay) {
    RequireCallback(action);
    _action = std::move(action);
    _seconds = ClampPeriod(seconds);
    _delay = ClampDelay(delay);
    _periodic = false;
    _loops = std::max(1, loops);
    _remainingLoops = _loops;
    _previousSecondsPassed = -_delay;
}

void Timer::TimedAction::Initialize(Callback action, float seconds, float delay) {
    RequireCallback(action);
    _action = std::move(action);
    _seconds = ClampPeriod(seconds);
    _delay = ClampDelay(delay);
    _periodic = true;
    _loops = 1;
    _remainingLoops = 0;
    _previousSecondsPassed = -_delay;
}

void Timer::TimedAction::ResetTime() {
    _previousSecondsPassed = -_delay;
    if (!_periodic) _remainingLoops = _loops;
}

void Timer::TimedAction::Evaluate(float deltaTime) {
    int firings = Advance(deltaTime);
    if (!_action) return;
    for (; firings > 0; --firings)
        _action();
}

int Timer::TimedAction::Advance(float deltaTime) {
    if (!(deltaTime > 0.0f)) return 0;
    const float now = _previousSecondsPassed + deltaTime;
    const bool due = _periodic || _remainingLoops > 0;
    // A due schedule's phase is always below the period (negative in the delay, else wrapped), so it
    // crosses the period exactly when now reaches it. A finished one keeps counting up, never wrapped.
    if (!due || now < _seconds) {
        _previousSecondsPassed = now;
        return 0;
    }

    // The count is now / _seconds truncated, which may round up to a whole number just short of it
    // (1.0f / 0.1f gives 10 while 10 * 0.1f > 1.0f). The phase is what is left after the periods
    // counted, at least 0, so a period counted that way is not fired again on the next update.
    const double quotient = static_cast<double>(now / _seconds);
    const int count =
        quotient >= static_cast<double>(INT_MAX) ? INT_MAX : std::max(1, static_cast<int>(quotient));
    double rest = static_cast<double>(now) - static_cast<double>(count) * static_cast<double>(_seconds);
    rest = std::clamp(rest, 0.0, static_cast<double>(std::nextafter(_seconds, 0.0f)));

    int firings = count;
    if (!_periodic) {
        firings = std::min(count, _remainingLoops);
        _remainingLoops -= firings;
    }
    _previousSecondsPassed = (_periodic || _remainingLoops > 0) ? static_cast<float>(rest) : now;
    return firings;
}

// --- Timer ---

Timer::TimedAction& Timer::GetTimedAction() {
    if (_poolHead < _pool.size()) {
        TimedAction* record = _pool[_poolHead++];
        if (_poolHead == _pool.size()) {
            _pool.clear();
            _poolHead = 0;
        }
        return *record;
    }
    // Room in every list for every record first, so that nothing after this point allocates.
    const std::size_t count = _records.size() + 1;
    ReserveFor(_callbacks, count);
    ReserveFor(_pool, count);
    ReserveFor(_pending, count);
    return _records.emplace_back();
}

void Timer::Call(Callback callback, float seconds, int loops, float delay) {
    RequireCallback(callback);
    TimedAction& record = GetTimedAction();
    record.Initialize(std::move(callback), seconds, loops, delay);
    (_updating ? _pending : _callbacks).push_back(&record);
}

void Timer::Call(Callback callback, float seconds, float delay) {
    RequireCallback(callback);
    TimedAction& record = GetTimedAction();
    record.Initialize(std::move(callback), seconds, delay);
    (_updating ? _pending : _callbacks).push_back(&record);
}

Timer::Timer(Timer&& other) {
    *this = std::move(other);
}

Timer& Timer::operator=(Timer&& other) {
    assert(!_updating && !other._updating && "a timer cannot be moved from inside its Update");
    if (this == &other) return *this;
    OnUpdate = std::move(other.OnUpdate);
    _secondsPassed = std::exchange(other._secondsPassed, 0.0f);
    _isPlaying = std::exchange(other._isPlaying, false);
    // A moved deque keeps its elements where they are, so the pointers below stay valid.
    _records = std::move(other._records);
    _callbacks = std::move(other._callbacks);
    _pool = std::move(other._pool);
    _poolHead = std::exchange(other._poolHead, 0);
    _pending = std::move(other._pending);
    other._records.clear();
    other._callbacks.clear();
    other._pool.clear();
    other._pending.clear();
    _halted = _clearRequested = _rewindRequested = false;
    return *this;
}

void Timer::ClearCallbacks() {
    if (_poolHead > 0) {
        _pool.erase(_pool.begin(), _pool.begin() + static_cast<std::ptrdiff_t>(_poolHead));
        _poolHead = 0;
    }
    if (_updating) {
        // Schedules made earlier in this update were never walked; they can go back at once.
        _pool.insert(_pool.end(), _pending.begin(), _pending.end());
        _pending.clear();
        _clearRequested = true;
        _halted = true;
        return;
    }
    _pool.insert(_pool.end(), _callbacks.begin(), _callbacks.end());
    _callbacks.clear();
}

void Timer::Play() {
    _isPlaying = true;
}

void Timer::Pause() {
    _isPlaying = false;
}

void Timer::Stop() {
    _isPlaying = false;
    _secondsPassed = 0.0f;
    if (_updating) {
        _rewindRequested = true;
        _halted = true;
        return;
    }
    for (TimedAction* record : _callbacks)
        record->ResetTime();
}

void Timer::Update() {
    Update(Engine::Time::deltaTime());
}

void Timer::Update(float deltaTime) {
    if (!_isPlaying || !(deltaTime > 0.0f) || !std::isfinite(deltaTime)) return;
    if (_updating) {
        Engine::Debug::LogWarning("Timer.Update called from inside its own update; ignored.");
        return;
    }

    struct Finish {
        Timer& timer;
        ~Finish() { timer.FinishUpdate(); }
    } finish{*this};
    _updating = true;

    _secondsPassed += deltaTime;
    OnUpdate.Invoke(deltaTime);

    // _callbacks does not change shape while _updating is set, so the walk may hold indices.
    const std::size_t count = _callbacks.size();
    for (std::size_t i = 0; i < count && !_halted; ++i) {
        TimedAction& record = *_callbacks[i];
        // The phase moves on before the callbacks run, so a Stop inside one is not overwritten.
        for (int firings = record.Advance(deltaTime); firings > 0 && !_halted; --firings)
            record._action();
    }
}

void Timer::FinishUpdate() noexcept {
    if (_clearRequested) {
        _pool.insert(_pool.end(), _callbacks.begin(), _callbacks.end());
        _callbacks.clear();
    }
    _callbacks.insert(_callbacks.end(), _pending.begin(), _pending.end());
    _pending.clear();
    if (_rewindRequested) {
        for (TimedAction* record : _callbacks)
            record->ResetTime();
    }
    _updating = false;
    _halted = false;
    _clearRequested = false;
    _rewindRequested = false;
}

} // namespace Brindle::Interpolation
