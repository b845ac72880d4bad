#pragma once

#include "engine/scene/CoroutineSupport.h"

#include <cstdint>
#include <utility>

namespace Engine {

// A routine that resumes over frames, run by a behaviour:
//
//   Engine::Coroutine Blink() {
//       for (;;) {
//           _light->SetEnabled(!_light->enabled());
//           co_await Engine::WaitForSeconds{0.5f};   // scaled time
//       }
//   }
//   ...  _blink = StartCoroutine(Blink());  ...  StopCoroutine(_blink);
//
// A Coroutine is made suspended; StartCoroutine runs it at once up to its first co_await, then
// the engine resumes it after the Update of the frame its wait ends in. It ends when its body
// returns, when it is stopped, or when its behaviour is disabled or destroyed; ending destroys
// its frame (its locals' destructors run then). An exception leaving the body is logged as an
// error and ends that routine only. The frame is allocated once, when the routine is called;
// waiting and resuming allocate nothing.
class Coroutine {
public:
    struct promise_type {
        // Resume no earlier than this frame, and once `remainingSeconds` of scaled time counted
        // from that frame on have passed.
        int notBeforeFrame = 0;
        double remainingSeconds = 0.0;

        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Coroutine(Coroutine&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
    Coroutine& operator=(Coroutine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, nullptr);
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    // A routine that was never started is destroyed unrun.
    ~Coroutine() { Reset(); }

    // Hands the frame over (to the scheduler).
    Handle Release() { return std::exchange(_handle, nullptr); }

private:
    explicit Coroutine(Handle handle) : _handle(handle) {}
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = nullptr;
    }
    Handle _handle;
};

// co_await Engine::NextFrame{}: resume in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};

// co_await Engine::WaitForSeconds{s}: resume in the first frame after this one by which `s`
// seconds of scaled time have passed (Time::deltaTime of those frames). 0 or less waits one frame.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};

// Names one started routine for StopCoroutine; empty when the routine ended at once or was refused.
struct CoroutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

} // namespace Engine
