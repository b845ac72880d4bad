#pragma once

#include "engine/core/Color.h"
#include "engine/core/Color32.h"
#include "engine/core/Debug.h"
#include "engine/core/Event.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"
#include "lib/interpolation/IPlayable.h"
#include "lib/interpolation/IUpdatable.h"
#include "lib/interpolation/Interpolator.h"
#include "lib/interpolation/Remainder.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Brindle::Interpolation {

template <typename T = void>
class Tween;

/// An animation of one T: interpolators played one after another in ascending key order, driven by
/// the tween's own clock. Each Update while playing advances the clock and raises OnUpdate with the
/// new value, including the update on which the sequence ends, so handlers always see the final value.
///
///    Tween<Engine::Vector3> _pop = Tween<>::Vector3();      // in the owner; movable, not copyable
///    _pop.OnUpdate.Subscribe(this, &Stair::ApplyScale);
///    _pop[0].SetFrom(Engine::Vector3::zero()).SetTo(Engine::Vector3::one()).SetDuration(0.2f);
///    _pop.Stop();
///    _pop.Play();
///    _pop.Update(Engine::Time::deltaTime());                 // every frame
///
/// Contracts:
/// - Keys need not be contiguous. Each interpolator's Delay counts from the end of the one before
///   it; they never overlap and nothing chains one's To to the next one's From. At a time equal to an
///   interpolator's end, that (earlier) interpolator answers.
/// - operator[] creates the interpolator of a new key; the reference stays valid as long as the tween.
/// - Update allocates nothing once the interpolators exist, and does nothing unless playing.
/// - At clock 0 the value is the first interpolator's From and the sequence counts as ended, so an
///   Update that leaves the clock at 0 stops the tween. Play on a finished tween replays nothing: its
///   next Update raises the final value again and stops. Stop then Play restarts from the beginning.
/// - A looping tween wraps its clock over the whole sequence and never ends by itself. A sequence of
///   total length 0 (or less) cannot loop and ends like a non-looping one.
/// - The ended value is the last interpolator's FinishedValue(), exactly. Where float rounding puts a
///   time a hair past the last interpolator inside the sequence, the last interpolator's
///   FinishedValue() answers too, and the tween keeps playing.
/// - Moving a tween takes its interpolators, clock and OnUpdate subscriptions along (references from
///   operator[] stay valid) and leaves the source without interpolators; a copy would run the
///   handlers twice, so there is none.
/// - A tween without interpolators logs the warning "Trying to interpolate an empty Tween." and yields
///   T{}; from Update this also stops it.
template <typename T>
class Tween : public IUpdatable, public IPlayable {
public:
    using LerpFunction = typename Interpolator<T>::LerpFunction;

    /// An empty, stopped tween; each interpolator operator[] creates uses `lerp`. The factories of
    /// Tween<> pass the type's LerpUnclamped.
    explicit Tween(LerpFunction lerp) : _lerp(lerp) {}

    /// Raised by Update with each new value.
    Engine::Event<T> OnUpdate;

    /// The interpolator under index, created with the tween's interpolation function if new.
    Interpolator<T>& operator[](int index) {
        auto at = std::lower_bound(_interps.begin(), _interps.end(), index,
                                   [](const Entry& entry, int key) { return entry.key < key; });
        if (at == _interps.end() || at->key != index)
            at = _interps.insert(at, Entry{index, std::make_unique<Interpolator<T>>(_lerp)});
        _single.interp = _interps.size() == 1 ? _interps.front().interp.get() : nullptr;
        return *at->interp;
    }

    /// Endless repetition of the whole sequence; off by default.
    bool Loop() const { return _loop; }
    /// Takes effect at the next Update.
    void SetLoop(bool loop) { _loop = loop; }

    ///@{
    /// The clock, in seconds since the start of the sequence; a negative value is stored as 0.
    float SecondsPassed() const { return _secondsPassed; }
    void SetSecondsPassed(float seconds) { _secondsPassed = seconds > 0.0f ? seconds : 0.0f; }
    ///@}

    /// True between Play and the next Pause, Stop or end of the sequence.
    bool IsPlaying() const { return _isPlaying; }

    ///@{
    /// Play and Pause keep the clock; Stop pauses and rewinds it to 0.
    void Play() override { _isPlaying = true; }
    void Pause() override { _isPlaying = false; }
    void Stop() override {
        Pause();
        _secondsPassed = 0.0f;
    }
    ///@}

    /// Advances the clock by deltaTime while playing and raises OnUpdate with the new value; stops
    /// at the end of a non-looping sequence, after raising its final value.
    void Update(float deltaTime) override {
        if (!_isPlaying) return;
        SetSecondsPassed(_secondsPassed + deltaTime);
        // Most updates land inside a one-step tween: its value goes straight to the handlers and the
        // tween plays on, with no result passed through memory and no play state written. The ends,
        // sequences and loops take the whole evaluation.
        if (_single.interp && !_loop) {
            const Interpolator<T>& only = *_single.interp;
            if (_secondsPassed > 0.0f && _secondsPassed < only.TotalDuration()) {
                OnUpdate.Invoke(only.Interpolate(_secondsPassed));
                return;
            }
        }
        T value;
        _isPlaying = TryEvaluate(_secondsPassed, value);
        OnUpdate.Invoke(value);
    }

    /// The value at that clock time; the clock, the play state and OnUpdate are left alone.
    T Evaluate(float seconds) const {
        T value;
        TryEvaluate(seconds, value);
        return value;
    }

private:
    /// True while secondsPassed lies inside the sequence (always, once past 0, when looping).
    bool TryEvaluate(float secondsPassed, T& result) const {
        result = T{};
        if (_interps.empty()) {
            Engine::Debug::LogWarning("Trying to interpolate an empty Tween.");
            return false;
        }
        float s = secondsPassed > 0.0f ? secondsPassed : 0.0f;
        if (_single.interp && !_loop) {
            // The common one-step tween, without the walks over the sequence.
            const Interpolator<T>& only = *_single.interp;
            if (s <= 0.0f) {
                result = only.From();
                return false;
            }
            if (s >= only.TotalDuration()) {
                result = only.FinishedValue();
                return false;
            }
            result = only.Interpolate(s);
            return true;
        }
        const float total = TotalTweenDuration();
        if (s <= 0.0f) {
            result = _interps.front().interp->From();
            return false;
        }
        const bool looping = _loop && total > 0.0f;
        if (s >= total && !looping) {
            result = _interps.back().interp->FinishedValue();
            return false;
        }
        if (looping && s >= total) {
            if (total != _wrapLength) {
                _wrapLength = total;
                _inverseWrapLength = 1.0f / total;
            }
            std::int32_t laps = 0;
            s = Detail::SplitLaps(s, total, _inverseWrapLength, laps);
        }
        for (const Entry& entry : _interps) {
            const float length = entry.interp->TotalDuration();
            if (s <= length) {
                result = entry.interp->Interpolate(s);
                return true;
            }
            s -= length;
        }
        result = _interps.back().interp->FinishedValue();
        return true;
    }

    float TotalTweenDuration() const {
        float total = 0.0f;
        for (const Entry& entry : _interps)
            total += entry.interp->TotalDuration();
        return total;
    }

    struct Entry {
        int key;
        std::unique_ptr<Interpolator<T>> interp;
    };

    bool _loop = false;
    bool _isPlaying = false;
    float _secondsPassed = 0.0f;
    LerpFunction _lerp;
    /// 1 / the sequence's length, kept while the length stays the same: a looping update then
    /// wraps its clock without a division.
    mutable float _wrapLength = 0.0f;
    mutable float _inverseWrapLength = 0.0f;
    /// Ascending by key. Flat, because every update walks it twice; the interpolators themselves sit
    /// on the heap so that references handed out by operator[] survive later insertions.
    std::vector<Entry> _interps;
    /// The interpolator while there is exactly one, read without going through the list. It stays
    /// valid when the tween moves (the interpolator does not), and a moved-from tween has none.
    struct Single {
        Interpolator<T>* interp = nullptr;
        Single() = default;
        Single(Single&& other) noexcept : interp(std::exchange(other.interp, nullptr)) {}
        Single& operator=(Single&& other) noexcept {
            interp = std::exchange(other.interp, nullptr);
            return *this;
        }
    };
    Single _single;
};

/// Creates tweens of the supported value types, each with the type's unclamped interpolation, so
/// eases that overshoot (Back, Elastic, Spring) carry the value beyond To. Every call returns a
/// new, empty, stopped tween.
template <>
class Tween<void> {
public:
    ///@{
    /// A tween of that type, interpolated by its LerpUnclamped.
    static Tween<float> Float() { return Tween<float>(&Engine::Mathf::LerpUnclamped); }
    static Tween<Engine::Vector2> Vector2() {
        return Tween<Engine::Vector2>(&Engine::Vector2::LerpUnclamped);
    }
    static Tween<Engine::Vector3> Vector3() {
        return Tween<Engine::Vector3>(&Engine::Vector3::LerpUnclamped);
    }
    static Tween<Engine::Vector4> Vector4() {
        return Tween<Engine::Vector4>(&Engine::Vector4::LerpUnclamped);
    }
    ///@}
    /// Normalised linear interpolation along the shorter arc.
    static Tween<Engine::Quaternion> Quaternion() {
        return Tween<Engine::Quaternion>(&Engine::Quaternion::LerpUnclamped);
    }
    /// Linear interpolation of each channel, unclamped.
    static Tween<Engine::Color> Color() { return Tween<Engine::Color>(&Engine::Color::LerpUnclamped); }
    /// Rounds each channel to the nearest byte and saturates at 0 and 255 rather than wrapping.
    static Tween<Engine::Color32> Color32() {
        return Tween<Engine::Color32>(&Engine::Color32::LerpUnclamped);
    }

    Tween() = delete;
};

} // namespace Brindle::Interpolation
