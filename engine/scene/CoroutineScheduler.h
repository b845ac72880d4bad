#pragma once

#include "engine/scene/Coroutine.h"
#include "engine/scene/Ref.h"

#include <cstddef>
#include <vector>

namespace Engine {

class Behaviour;
class Component;

// Keeps the running coroutines of every behaviour and resumes those whose wait is over, once a
// frame, after Update and before LateUpdate, in the order they were started. Behaviour's
// StartCoroutine / StopCoroutine / StopAllCoroutines are the interface for game code.
class CoroutineScheduler {
public:
    // Runs `routine` up to its first wait. Refused, with a warning, when `owner` is not active and
    // enabled (its routines would be stopped at once anyway).
    static CoroutineHandle Start(Behaviour& owner, Coroutine routine);
    // Ends the routine if it is still running; a routine may stop itself (it ends at its next
    // suspension, which is immediately after the call when it is the one running).
    static void Stop(const Component& owner, CoroutineHandle handle);
    static void StopAll(const Component& owner);

    // The frame's resume step (the application loop calls it).
    static void RunFrame();
    // Destroys every routine without running it (a fresh engine for tests).
    static void Reset();
    static std::size_t RunningCount();

private:
    struct Entry {
        Coroutine::Handle handle; // null once the routine is over
        Ref<Component> owner;
        const Component* ownerAddress; // matched by StopAll while the owner is being torn down
        std::uint64_t id;
        bool running;       // on the call stack: it cannot be destroyed until it suspends
        bool stopRequested; // asked to stop while running
    };
    static std::vector<Entry>& List();
    // Resumes the entry at `index`; true when it is still waiting afterwards.
    static bool ResumeAt(std::size_t index);
    static void End(std::size_t index);
};

} // namespace Engine
