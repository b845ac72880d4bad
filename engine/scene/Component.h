#pragma once

#include "engine/scene/Object.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

namespace Engine {

class GameObject;
class Transform;

// Base of every scene component. The lifecycle methods are called by the engine in the order the
// handbook's frame gives:
//   Awake        once, when the component first wakes (its object active in the hierarchy);
//   OnEnable     each time it becomes active and enabled;
//   Start        once, before its first Update, at the start of the next frame that reaches it;
//   FixedUpdate  each physics step;  Update, LateUpdate  each frame;
//   OnDisable    each time it stops being active and enabled;
//   OnDestroy    once, when it goes away, if it ever woke;
//   OnApplicationQuit  when the program ends.
// Overrides need not call these base versions; the frame methods' base versions tell the engine
// that a type has no such method, so never call Component::Update() and its siblings yourself.
class Component : public Object {
public:
    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;

    const std::string& name() const override;
    void SetName(std::string name) override;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    // Behaviours switch; other components are always enabled.
    virtual bool enabled() const { return true; }
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // A component with nothing to do for a while leaves the Update list and comes back when told,
    // so idle ones cost the frame nothing. Asleep, Update is not called; everything else (the other
    // frame methods, coroutines, enable and disable) goes on as before. WakeUpdate puts it back at
    // its place in the wake order: in this frame's Update pass when called before it, from the
    // next frame on when called during it. Being enabled again wakes it too, so a pooled object
    // switched back on never stays frozen.
    void SleepUpdate();
    void WakeUpdate();
    bool updateAsleep() const { return _updateAsleep; }

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

    // Components are made in ComponentStorage's slots, next to the ones made before them.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* memory, std::size_t bytes) noexcept;
    static void* operator new(std::size_t bytes, std::align_val_t alignment) {
        return ::operator new(bytes, alignment);
    }
    static void operator delete(void* memory, std::size_t, std::align_val_t alignment) noexcept {
        ::operator delete(memory, alignment);
    }

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Lifecycle;
    friend class Behaviour;

    GameObject* _gameObject = nullptr;

    // Lifecycle state, owned by Lifecycle. Bits, not bools: the frame walks components one after
    // another in their slots, and the smaller a component the more of them the caches hold.
    bool _awoken : 1 = false;
    bool _live : 1 = false; // OnEnable ran and OnDisable has not since
    bool _started : 1 = false;
    bool _startQueued : 1 = false; // in the pending-start list, at _startIndex
    bool _destroyed : 1 = false;   // OnDestroy ran
    bool _noUpdate : 1 = false, _noLateUpdate : 1 = false, _noFixedUpdate : 1 = false;
    bool _updateAsleep : 1 = false;
    std::int32_t _updateIndex = -1, _lateUpdateIndex = -1, _fixedUpdateIndex = -1, _startIndex = -1;
    std::int32_t _wakingIndex = -1; // in the list of woken components waiting to rejoin Update
    std::uint64_t _wakeSerial = 0;  // the wake order, which the Update list keeps
};

} // namespace Engine

// Component's lookup templates are defined there, once GameObject is complete.
#include "engine/scene/GameObject.h"
