#pragma once

#include "lib/interpolation/EasingUtility.h"
#include "lib/interpolation/IInterpolable.h"
#include "lib/interpolation/InterpolableData.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>

namespace Brindle::Interpolation::Legacy {

/// The legacy chain of eased segments. A head node anchors the chain; each Interpolate call
/// configures the segment after the node it is called on, so a chain reads as a sentence:
///
///    auto head = Legacy::Interpolator::Float();
///    auto& last = head.Interpolate(0.0f, 10.0f, 1.0f).WithEase(Ease::EaseOutQuad)
///                     .Interpolate(10.0f, 20.0f, 2.0f).WithDelay(0.5f);
///    float v = last.At(t, false);
///
/// Contracts:
/// - A segment lasts Delay + Duration * Loops seconds, Duration at least 0.001. Within it the value
///   is that of Interpolator<T>::Interpolate with the segment's options; a Curve, when set, replaces
///   the ease. Every segment keeps its own source and target: nothing joins one to the next.
/// - At(seconds, wrap) walks from the first segment to the node it is called on, which is the chain's
///   last segment for that call: later nodes are ignored, and time beyond the end lands in it and
///   gives its finished value. Negative time counts as 0; with wrap, time wraps over that length.
/// - At on a head node throws std::runtime_error: a head is no segment and nothing precedes it.
/// - Nodes are reused: calling Interpolate again through the same node overwrites the segment after
///   it in place, options reset (Delay 0, Loops 1, Repeat, Linear, no curve). References to segments
///   stay valid as long as the head lives.
/// - The head owns its segments. It moves with them (they are pointed at the new head, references to
///   them stay valid) and leaves the source an empty head; it is not copyable. Only heads move:
///   segments are reached by reference.
/// - At allocates nothing.
template <typename T>
class Interpolable final : public IInterpolable<T> {
public:
    using LerpFunction = std::function<T(const T&, const T&, float)>;

    /// A head node, with the interpolation the whole chain uses.
    explicit Interpolable(LerpFunction lerp) : _lerp(std::move(lerp)), _root(this) {}

    ~Interpolable() override {
        // One node at a time, so that a long chain does not unwind recursively.
        std::unique_ptr<Interpolable> node = std::move(_next);
        while (node)
            node = std::move(node->_next);
    }

    Interpolable(const Interpolable&) = delete;
    Interpolable& operator=(const Interpolable&) = delete;

    /// Moving takes the whole chain along; the source is left a head with no segments.
    Interpolable(Interpolable&& other) : _lerp(other._lerp), _root(this) { TakeChain(other); }
    /// Frees this chain's segments and takes `other`'s, as the move constructor does.
    Interpolable& operator=(Interpolable&& other) {
        if (this != &other) {
            std::unique_ptr<Interpolable> node = std::move(_next);
            while (node)
                node = std::move(node->_next);
            _lerp = other._lerp;
            TakeChain(other);
        }
        return *this;
    }

    ///@{
    /// Configuration; each returns the node it configured.
    Interpolable& Interpolate(const T& source, const T& target, float seconds) override {
        if (!_next) _next.reset(new Interpolable(_lerp, _root));
        Interpolable& segment = *_next;
        segment._source = source;
        segment._target = target;
        segment._duration = seconds > MIN_DURATION ? seconds : MIN_DURATION;
        segment._options = InterpolableData{};
        return segment;
    }
    Interpolable& WithDelay(float seconds) override {
        _options.SetDelay(seconds);
        return *this;
    }
    Interpolable& WithEase(Utilities::Ease ease) override {
        _options.SetEase(ease);
        return *this;
    }
    Interpolable& WithLoops(std::int32_t loops, LoopMode mode) override {
        _options.SetLoops(loops);
        _options.SetLoopMode(mode);
        return *this;
    }
    ///@}
    /// Shapes each pass by curve instead of the ease; an empty function returns to the ease.
    Interpolable& WithCurve(InterpolableData::CurveFunction curve) {
        _options.SetCurve(std::move(curve));
        return *this;
    }

    T At(float seconds, bool wrapSeconds) const override {
        if (IsHead()) {
            throw std::runtime_error("Interpolable.At was called on the head of a chain; call it on a "
                                     "segment returned by Interpolate");
        }
        float a = seconds > 0.0f ? seconds : 0.0f;
        if (wrapSeconds) {
            float total = 0.0f;
            for (const Interpolable* node = _root->_next.get();; node = node->_next.get()) {
                total += node->Span();
                if (node == this) break;
            }
            a = std::fmod(a, total);
        }
        // Every segment is linked behind its head, so the walk meets this node before the chain ends.
        const Interpolable* node = _root->_next.get();
        while (node != this) {
            const float span = node->Span();
            if (a <= span) break;
            a -= span;
            node = node->_next.get();
        }
        return node->ValueAt(a);
    }

    ///@{
    /// Inspection.
    bool IsHead() const { return _root == this; }
    const T& Source() const { return _source; }
    const T& Target() const { return _target; }
    float Duration() const { return _duration; }
    const InterpolableData& Options() const { return _options; }
    ///@}
    /// Delay + Duration * Loops.
    float Span() const { return _options.Delay() + _duration * static_cast<float>(_options.Loops()); }

private:
    static constexpr float MIN_DURATION = 0.001f;

    /// A segment of the chain headed by root.
    Interpolable(LerpFunction lerp, Interpolable* root) : _lerp(std::move(lerp)), _root(root) {}

    void TakeChain(Interpolable& other) {
        assert(IsHead() && other.IsHead() && "only the head of a chain can be moved");
        _next = std::move(other._next);
        for (Interpolable* node = _next.get(); node; node = node->_next.get())
            node->_root = this;
    }

    /// The same steps as Interpolator<T>::Interpolate.
    T ValueAt(float s) const {
        const float delay = _options.Delay();
        if (s <= delay) return _source;
        const float t = s - delay;
        const std::int32_t loops = _options.Loops();
        const LoopMode mode = _options.LoopMode();
        const bool reverses = mode == LoopMode::Rewind || mode == LoopMode::PingPong;
        const std::int32_t completed = CompletedPasses(t);
        // From the span on the value is the finished one exactly, though t may round a hair short.
        if (completed >= loops || s >= Span()) return (loops & 1) != 0 || !reverses ? _target : _source;

        float p = std::fmod(t, _duration) / _duration;
        p = p < 0.0f ? 0.0f : (p > 1.0f ? 1.0f : p);
        if ((completed & 1) == 0 || !reverses) return _lerp(_source, _target, Shape(p));
        if (mode == LoopMode::Rewind) return _lerp(_source, _target, Shape(1.0f - p));
        return _lerp(_target, _source, Shape(p));
    }

    float Shape(float p) const {
        const auto& curve = _options.Curve();
        return curve ? curve(p) : Utilities::EasingUtility::Evaluate01(_options.Ease(), p);
    }

    /// Passes completed after t > 0 seconds; the largest int when the count does not fit.
    std::int32_t CompletedPasses(float t) const {
        const float quotient = t / _duration;
        if (!(quotient < 2147483648.0f)) return std::numeric_limits<std::int32_t>::max();
        return static_cast<std::int32_t>(quotient);
    }

    T _source{};
    T _target{};
    float _duration = MIN_DURATION;
    LerpFunction _lerp;
    InterpolableData _options;
    std::unique_ptr<Interpolable> _next;
    Interpolable* _root;
};

} // namespace Brindle::Interpolation::Legacy
