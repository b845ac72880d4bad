#pragma once

#include "engine/scene/Ref.h"

#include <cstddef>
#include <vector>

namespace Engine {

class Component;
class GameObject;
class Object;

// Calls the components' lifecycle methods, in one documented order, and keeps the per-frame
// lists. The application loop calls the phases; GameObject, Behaviour and SceneManager call the
// wake/enable/disable entry points.
//
// Frame order: FixedUpdate (per physics step) -> Start (components not yet started, including
// ones that woke during this phase) -> Update -> LateUpdate -> [render] -> EndOfFrame (timed and
// queued destroys). Within a phase components run in the order they woke. Components switched
// off, or asleep (Component::SleepUpdate), leave the Update list and rejoin it at their place in
// that order when switched on or woken: before this frame's Update pass they run in it, during it
// from the next frame on. Components added
// during Update or LateUpdate start on the next frame. A walk never visits freed components:
// destroyed ones are blanked in place and the lists are compacted at the end of the frame.
//
// Callbacks may change the tree they are called from. An activation walk follows the components and
// children each object had when the walk reached it, skipping those gone or switched off meanwhile,
// and every component gets Awake, OnEnable and OnDisable once per change whatever the callbacks do.
// While any lifecycle method runs, Object::DestroyImmediate waits for the end of the frame like
// Object::Destroy, and an at-once scene load is built at once (a bad file still throws) but made
// active at the end of the frame: neither frees an object whose method is on the stack.
class Lifecycle {
public:
    // The object has become active in the hierarchy, or was just placed in a running scene:
    // wake (Awake once) and enable its components, in order, then its children's.
    static void Activate(GameObject& object);
    // The object has stopped being active in the hierarchy: OnDisable for live components.
    static void Deactivate(GameObject& object);
    // A component just added to an object, or a behaviour switched on.
    static void WakeAndEnable(Component& component);
    static void Disable(Component& component);
    // Component::SleepUpdate and WakeUpdate.
    static void SleepUpdate(Component& component);
    static void WakeUpdate(Component& component);

    static void RunFixedUpdate();
    static void RunStart();
    static void RunUpdate();
    static void RunLateUpdate();
    static void EndOfFrame();
    // OnApplicationQuit for every live component.
    static void RunApplicationQuit();

    static void QueueDestroy(Object& object, float delaySeconds);
    static void DestroyNow(Object& object);

    // Forgets every list without calling anything; the scenes are torn down separately.
    static void Reset();

    // True while a lifecycle method (Awake ... OnDestroy, OnApplicationQuit) is running.
    static bool InCallback();

    // Sizes of the per-frame lists (live entries), for tests and benchmarks.
    static std::size_t UpdateListSize();
    static std::size_t LateUpdateListSize();
    static std::size_t FixedUpdateListSize();

private:
    static void Wake(Component& component);
    static void Enable(Component& component);
    static void Unlink(Component& component);
    static void DestroyComponent(Component& component);
    static void DestroyGameObject(GameObject& object);
    static void RejoinWoken();
    template <void (Component::*Phase)()>
    static void RunPhase(const std::vector<Component*>& items);
    static void RunUpdatePass(Component* const* item, Component* const* end);
    static void Rejoin(Component& component);
    static void LeaveUpdate(Component& component);
};

} // namespace Engine
