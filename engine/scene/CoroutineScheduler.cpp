/*
 * Keeps started coroutines in one static list and resumes them until they finish, are stopped or
 * lose their owner. Start appends an entry and runs it to its first wait; the awaiters write that
 * wait into the promise, where RunFrame reads it. An ended entry is only blanked, so indices stay
 * valid while routines start or stop others, and RunFrame compacts the list after its walk.
 */
#include "engine/scene/CoroutineScheduler.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <exception>
#include <string>

namespace Engine {

namespace {
// Starts at 1 because id 0 marks an empty CoroutineHandle.
std::uint64_t g_nextId = 1;
// Compaction waits for this to return to zero, so a RunFrame entered from inside a coroutine
// cannot shift the entries an outer walk is indexing.
int g_walkDepth = 0;
bool g_coroutinesDirty = false; // some entry was blanked since the last compaction
} // namespace

void Coroutine::promise_type::unhandled_exception() noexcept {
    try {
        // Rethrows the exception in flight so that the handlers below can tell its type.
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("A coroutine ended with an exception: ") + e.what());
    } catch (...) {
        Debug::LogError("A coroutine ended with an exception that is not a std::exception");
    }
}

void NextFrame::await_suspend(Coroutine::Handle handle) const noexcept {
    handle.promise().notBeforeFrame = Time::frameCount() + 1;
    handle.promise().remainingSeconds = 0.0;
}

void WaitForSeconds::await_suspend(Coroutine::Handle handle) const noexcept {
    handle.promise().notBeforeFrame = Time::frameCount() + 1;
    handle.promise().remainingSeconds = seconds;
}

std::vector<CoroutineScheduler::Entry>& CoroutineScheduler::List() {
    static std::vector<Entry> entries;
    return entries;
}

void CoroutineScheduler::End(std::size_t index) {
    // Blank first: the frame's destructors may start or stop routines themselves.
    Coroutine::Handle handle = std::exchange(List()[index].handle, nullptr);
    g_coroutinesDirty = true;
    if (handle) handle.destroy();
}

bool CoroutineScheduler::ResumeAt(std::size_t index) {
    Coroutine::Handle handle = List()[index].handle;
    List()[index].running = true;
    handle.resume();
    // Re-read: the routine may have started others and grown the list.
    Entry& entry = List()[index];
    entry.running = false;
    // A stop requested during the run takes effect here, now that the frame is suspended and may
    // be destroyed. The final suspend keeps a finished frame alive, which is what allows done() to
    // be asked.
    if (handle.done() || entry.stopRequested) {
        End(index);
        return false;
    }
    return true;
}

CoroutineHandle CoroutineScheduler::Start(Behaviour& owner, Coroutine routine) {
    if (!owner.isActiveAndEnabled()) {
        Debug::LogWarning("StartCoroutine: \"" + owner.name() +
                          "\" is not active and enabled; the coroutine was not started");
        return {};
    }
    Coroutine::Handle handle = routine.Release();
    if (!handle) return {};
    const std::uint64_t id = g_nextId++;
    List().push_back(Entry{handle, Ref<Component>(&owner), &owner, id, false, false});
    return ResumeAt(List().size() - 1) ? CoroutineHandle{id} : CoroutineHandle{};
}

void CoroutineScheduler::Stop(const Component& owner, CoroutineHandle which) {
    if (!which) return;
    auto& list = List();
    for (std::size_t i = 0; i < list.size(); ++i) {
        Entry& e = list[i];
        // The owner must match as well as the id, so one behaviour cannot stop another's routine
        // with its handle.
        if (e.id != which.id || !e.handle || e.ownerAddress != &owner) continue;
        if (e.running) {
            e.stopRequested = true;
        } else {
            End(i);
        }
        return;
    }
}

void CoroutineScheduler::StopAll(const Component& owner) {
    auto& list = List();
    // The size is read again on each pass, so a routine started for this owner by a destroyed
    // frame's locals is ended too.
    for (std::size_t i = 0; i < list.size(); ++i) {
        Entry& e = list[i];
        if (!e.handle || e.ownerAddress != &owner) continue;
        if (e.running) {
            e.stopRequested = true;
        } else {
            End(i);
        }
    }
}

void CoroutineScheduler::RunFrame() {
    ++g_walkDepth;
    const int frame = Time::frameCount();
    const double dt = Time::deltaTime();
    // Routines started during the walk ran to their first wait already; they wait for next frame.
    const std::size_t count = List().size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = List()[i];
        if (!e.handle || e.running) continue;
        if (!e.owner) { // freed without being disabled first: never resume into it
            End(i);
            continue;
        }
        Coroutine::promise_type& p = e.handle.promise();
        if (frame < p.notBeforeFrame) continue;
        // With frames of 0.2 s, a 0.5 s wait begun in frame 10 has 0.3 left after frame 11 and 0.1
        // after frame 12, and resumes in frame 13. A wait of zero or less skips the countdown.
        if (p.remainingSeconds > 0.0) {
            p.remainingSeconds -= dt;
            if (p.remainingSeconds > 0.0) continue;
        }
        ResumeAt(i);
    }
    --g_walkDepth;
    if (g_walkDepth == 0 && g_coroutinesDirty) {
        auto& list = List();
        list.erase(std::remove_if(list.begin(), list.end(), [](const Entry& e) { return !e.handle; }),
                   list.end());
        g_coroutinesDirty = false;
    }
}

// The id counter keeps its value, so a handle from before the reset matches no later routine.
void CoroutineScheduler::Reset() {
    auto& list = List();
    for (std::size_t i = 0; i < list.size(); ++i)
        End(i);
    list.clear();
    g_coroutinesDirty = false;
}

std::size_t CoroutineScheduler::RunningCount() {
    // Blanked entries may linger until compaction, so the list's size could be too high.
    return static_cast<std::size_t>(
        std::count_if(List().begin(), List().end(), [](const Entry& e) { return e.handle != nullptr; }));
}

} // namespace Engine
