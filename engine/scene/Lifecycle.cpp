#include "engine/scene/Lifecycle.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/CoroutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <unordered_set>
#include <utility>

namespace Engine {

namespace {

struct FrameList {
    std::vector<Component*> items;
    bool dirty = false;
};

struct DelayedDestroy {
    Ref<Object> target;
    float remaining;
};

struct LifecycleState {
    FrameList update, lateUpdate, fixedUpdate;
    std::vector<Component*> pendingStart;
    // Components woken from an Update sleep, waiting to be merged back in wake order; the merge
    // builds into `scratch` and swaps, so neither list allocates once grown.
    std::vector<Component*> woken;
    std::vector<Component*> scratch;
    std::uint64_t wakeSerial = 0;
    std::vector<Ref<Object>> destroyQueue;
    std::vector<Ref<Object>> destroyBatch;
    std::vector<DelayedDestroy> delayed;
    // What an activation walk is to visit, taken before the first callback of each level: the walk
    // follows these lists, not the live ones the callbacks may change. Shared stacks, so that a
    // walk allocates nothing once they have grown; nested walks push above and pop back.
    std::vector<Ref<Component>> walkComponents;
    std::vector<Ref<GameObject>> walkChildren;
    int callbackDepth = 0;

    // Room for the walks of ordinary trees from the start: switching an object on or off in a
    // frame allocates nothing.
    LifecycleState() {
        walkComponents.reserve(256);
        walkChildren.reserve(256);
        woken.reserve(256);
    }
};

LifecycleState g_lifecycle;

// Rounds of OnDisable and OnDestroy one destroy runs for children its callbacks add; a component
// that makes a child in its own OnDestroy would otherwise never let the destroy end.
constexpr int kMaxDestroyRounds = 100;

// What the frame has learnt of each component type: which of Update, LateUpdate and FixedUpdate
// it lacks (its base version ran once; that holds for every component of the type). A component
// of a known type is not listed for those methods at all, and learning it takes every component
// of the type out of the LateUpdate and FixedUpdate lists at once, the switched-off ones too.
// Without this, a pool's idle copies, which run no frame method before they are first lent, would
// stay listed and be stepped over every frame. Types are facts of the program, so this outlives
// Lifecycle::Reset. A fixed table: learning allocates nothing, and a program with more types
// than slots only learns the first ones. Types are told apart by the address of their type_info,
// one per type in a program (comparing names would cost a string compare per listed component);
// a type with two of them would only be learnt twice.
enum TypeFact : std::uint8_t { NoUpdate = 1, NoLateUpdate = 2, NoFixedUpdate = 4 };

class TypeFacts {
public:
    std::uint8_t Of(const Component& c) const {
        const Slot* slot = Find(typeid(c));
        return slot && slot->type ? slot->facts : 0;
    }
    void Learn(const Component& c, TypeFact fact) {
        const std::type_info& type = typeid(c);
        if (Slot* slot = Find(type)) {
            slot->type = &type;
            slot->facts = static_cast<std::uint8_t>(slot->facts | fact);
        }
    }

private:
    struct Slot {
        const std::type_info* type = nullptr;
        std::uint8_t facts = 0;
    };
    static constexpr std::size_t SLOTS = 512;

    // The type's slot, or the empty one it would take; nullptr when the table is full.
    Slot* Find(const std::type_info& type) const {
        auto at = (reinterpret_cast<std::uintptr_t>(&type) >> 4) % SLOTS;
        for (std::size_t probe = 0; probe < SLOTS; ++probe, at = (at + 1) % SLOTS) {
            Slot& slot = _slots[at];
            if (!slot.type || slot.type == &type) return &slot;
        }
        return nullptr;
    }

    mutable std::array<Slot, SLOTS> _slots{};
};

TypeFacts g_types;

// Marks a lifecycle method as running for as long as it is on the stack.
struct CallbackScope {
    CallbackScope() { ++g_lifecycle.callbackDepth; }
    ~CallbackScope() { --g_lifecycle.callbackDepth; }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;
};

// Pushes the object's components and children on the walk stacks; returns where they begin.
std::pair<std::size_t, std::size_t> Snapshot(GameObject& object,
                                             const std::vector<std::unique_ptr<Component>>& components) {
    const std::pair<std::size_t, std::size_t> base{g_lifecycle.walkComponents.size(),
                                                   g_lifecycle.walkChildren.size()};
    for (const auto& c : components)
        g_lifecycle.walkComponents.emplace_back(c.get());
    Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i)
        g_lifecycle.walkChildren.emplace_back(&t.GetChild(i)->gameObject());
    return base;
}

bool InRunningScene(const Component& c) {
    const Scene* scene = c.gameObject().scene();
    return scene && scene->isRunning();
}

void Append(FrameList& list, Component& c, std::int32_t& index) {
    index = static_cast<std::int32_t>(list.items.size());
    list.items.push_back(&c);
    // The Update list's merge builds into the scratch list: it grows here, with the list, so that
    // waking a sleeper allocates nothing.
    if (&list == &g_lifecycle.update && g_lifecycle.scratch.capacity() < list.items.capacity())
        g_lifecycle.scratch.reserve(list.items.capacity());
}

void Blank(FrameList& list, std::int32_t& index) {
    if (index < 0) return;
    list.items[static_cast<std::size_t>(index)] = nullptr;
    list.dirty = true;
    index = -1;
}

template <typename IndexOf>
void Compact(FrameList& list, IndexOf indexOf) {
    if (!list.dirty) return;
    std::size_t out = 0;
    for (Component* c : list.items) {
        if (!c) continue;
        indexOf(*c) = static_cast<std::int32_t>(out);
        list.items[out++] = c;
    }
    list.items.resize(out);
    list.dirty = false;
}

} // namespace

// Component's default frame methods: reaching one means the type has no such method, so the
// component leaves that list for good (for LateUpdate and FixedUpdate, every component of the type
// at once). The leaving is done here, not by the walk after each call: a test of the component
// after every call it makes cost the Update pass over many small components a tenth of its time.
void Component::Update() {
    _noUpdate = true;
    Blank(g_lifecycle.update, _updateIndex);
    g_types.Learn(*this, NoUpdate);
}

namespace {
template <typename Mark, typename IndexOf>
void LeaveForGood(FrameList& list, const Component& c, TypeFact fact, Mark mark, IndexOf indexOf) {
    g_types.Learn(c, fact);
    const std::type_info& type = typeid(c);
    for (Component* other : list.items) {
        if (!other || &typeid(*other) != &type) continue;
        mark(*other);
        Blank(list, indexOf(*other));
    }
}
} // namespace

void Component::LateUpdate() {
    LeaveForGood(
        g_lifecycle.lateUpdate, *this, NoLateUpdate, [](Component& c) { c._noLateUpdate = true; },
        [](Component& c) -> std::int32_t& { return c._lateUpdateIndex; });
}
void Component::FixedUpdate() {
    LeaveForGood(
        g_lifecycle.fixedUpdate, *this, NoFixedUpdate, [](Component& c) { c._noFixedUpdate = true; },
        [](Component& c) -> std::int32_t& { return c._fixedUpdateIndex; });
}

void Lifecycle::Wake(Component& c) {
    if (c._awoken) return;
    c._awoken = true;
    c._wakeSerial = ++g_lifecycle.wakeSerial;
    const std::uint8_t facts = g_types.Of(c);
    c._noUpdate = c._noUpdate || (facts & NoUpdate);
    c._noLateUpdate = c._noLateUpdate || (facts & NoLateUpdate);
    c._noFixedUpdate = c._noFixedUpdate || (facts & NoFixedUpdate);
    // Listed at wake so that the frame order is the wake order (the scene file's order). The Update
    // list takes it once it has started (Rejoin), in the same order by its wake serial.
    if (!c._noLateUpdate) Append(g_lifecycle.lateUpdate, c, c._lateUpdateIndex);
    if (!c._noFixedUpdate) Append(g_lifecycle.fixedUpdate, c, c._fixedUpdateIndex);
    CallbackScope scope;
    c.Awake();
}

void Lifecycle::Enable(Component& c) {
    if (c._live || c._destroyed || !c.enabled() || !c.gameObject().activeInHierarchy()) return;
    c._live = true;
    c._updateAsleep = false;
    Rejoin(c);
    if (!c._started && !c._startQueued) {
        c._startQueued = true;
        c._startIndex = static_cast<std::int32_t>(g_lifecycle.pendingStart.size());
        g_lifecycle.pendingStart.push_back(&c);
    }
    CallbackScope scope;
    c.OnEnable();
}

void Lifecycle::WakeAndEnable(Component& c) {
    if (!InRunningScene(c) || !c.gameObject().activeInHierarchy() || c._destroyed) return;
    Wake(c);
    // Awake may have switched the object or the component off.
    if (c.gameObject().activeInHierarchy() && c.enabled()) Enable(c);
}

void Lifecycle::Disable(Component& c) {
    if (!c._live) return;
    c._live = false;
    // Switched-off components wait outside the Update list: a pool's idle copies cost no frame.
    LeaveUpdate(c);
    CallbackScope scope;
    c.OnDisable();
    CoroutineScheduler::StopAll(c);
}

// Callbacks may re-parent, add, switch off or (deferred) destroy objects of the tree being walked,
// so the walk follows the components and children the object had when it was reached, skips those
// that are gone or no longer active, and leaves newcomers to their own activation. Wake, Enable
// and Disable are once-only, so an object reached twice (moved under a sibling still to come, say)
// gets its calls once.
void Lifecycle::Activate(GameObject& object) {
    if (!object.scene() || !object.scene()->isRunning()) return;
    const Ref<GameObject> self(&object);
    const auto [components, children] = Snapshot(object, object._components);
    const std::size_t componentsEnd = g_lifecycle.walkComponents.size();
    const std::size_t childrenEnd = g_lifecycle.walkChildren.size();
    for (std::size_t i = components; i < componentsEnd; ++i) {
        const GameObject* go = self.Get();
        if (!go || !go->activeInHierarchy()) break;
        if (Component* c = g_lifecycle.walkComponents[i].Get()) WakeAndEnable(*c);
    }
    const GameObject* go = self.Get();
    for (std::size_t i = children; go && go->activeInHierarchy() && i < childrenEnd; ++i) {
        if (GameObject* child = g_lifecycle.walkChildren[i].Get(); child && child->activeInHierarchy())
            Activate(*child);
    }
    g_lifecycle.walkComponents.resize(components);
    g_lifecycle.walkChildren.resize(children);
}

void Lifecycle::Deactivate(GameObject& object) {
    const Ref<GameObject> self(&object);
    const auto [components, children] = Snapshot(object, object._components);
    const std::size_t componentsEnd = g_lifecycle.walkComponents.size();
    const std::size_t childrenEnd = g_lifecycle.walkChildren.size();
    for (std::size_t i = components; i < componentsEnd; ++i) {
        const GameObject* go = self.Get();
        // Switched back on by an OnDisable: the activation has enabled what is left.
        if (!go || go->activeInHierarchy()) break;
        if (Component* c = g_lifecycle.walkComponents[i].Get()) Disable(*c);
    }
    const GameObject* go = self.Get();
    for (std::size_t i = children; go && !go->activeInHierarchy() && i < childrenEnd; ++i) {
        if (GameObject* child = g_lifecycle.walkChildren[i].Get(); child && !child->activeInHierarchy())
            Deactivate(*child);
    }
    g_lifecycle.walkComponents.resize(components);
    g_lifecycle.walkChildren.resize(children);
}

void Lifecycle::SleepUpdate(Component& c) {
    if (c._updateAsleep || c._destroyed) return;
    c._updateAsleep = true;
    LeaveUpdate(c);
}

void Lifecycle::WakeUpdate(Component& c) {
    if (!c._updateAsleep) return;
    c._updateAsleep = false;
    // One not live rejoins when it is enabled.
    if (c._live) Rejoin(c);
}

void Lifecycle::Rejoin(Component& c) {
    if (g_types.Of(c) & NoUpdate) c._noUpdate = true;
    // The Update list holds only components the pass is to call (live, started, awake), so that it
    // skips nobody by looking at the component: on a large scene that look is a cache miss each.
    // Not yet started: RunStart lists it. A type without Update has left the list for good.
    if (!c._awoken || !c._live || !c._started || c._noUpdate || c._destroyed || c._updateAsleep ||
        c._updateIndex >= 0 || c._wakingIndex >= 0)
        return;
    c._wakingIndex = static_cast<std::int32_t>(g_lifecycle.woken.size());
    g_lifecycle.woken.push_back(&c);
}

void Lifecycle::LeaveUpdate(Component& c) {
    Blank(g_lifecycle.update, c._updateIndex);
    if (c._wakingIndex >= 0) {
        // Blanks at the end go at once, so switching on and off in a loop keeps the list short.
        g_lifecycle.woken[static_cast<std::size_t>(c._wakingIndex)] = nullptr;
        while (!g_lifecycle.woken.empty() && !g_lifecycle.woken.back())
            g_lifecycle.woken.pop_back();
        c._wakingIndex = -1;
    }
}

// One merge of the woken components into the Update list by wake serial, dropping the blanks on
// the way: the others keep their order and a woken one is back where it was.
void Lifecycle::RejoinWoken() {
    auto bySerial = [](const Component* a, const Component* b) { return a->_wakeSerial < b->_wakeSerial; };
    std::size_t live = 0;
    for (Component* c : g_lifecycle.woken) {
        if (!c) continue;
        c->_wakingIndex = -1;
        g_lifecycle.woken[live++] = c;
    }
    g_lifecycle.woken.resize(live);
    std::sort(g_lifecycle.woken.begin(), g_lifecycle.woken.end(), bySerial);
    // Components that started since the last pass woke after every listed one, most often: they go
    // at the end, without a walk over the list (a read of each listed component).
    auto last = std::find_if(g_lifecycle.update.items.rbegin(), g_lifecycle.update.items.rend(),
                             [](const Component* c) { return c != nullptr; });
    if (live == 0 || last == g_lifecycle.update.items.rend() || bySerial(*last, g_lifecycle.woken.front())) {
        for (Component* c : g_lifecycle.woken)
            Append(g_lifecycle.update, *c, c->_updateIndex);
        g_lifecycle.woken.clear();
        return;
    }
    auto& out = g_lifecycle.scratch;
    out.clear();
    out.reserve(g_lifecycle.update.items.size() + g_lifecycle.woken.size());
    auto next = g_lifecycle.woken.begin();
    for (Component* c : g_lifecycle.update.items) {
        if (!c) continue;
        for (; next != g_lifecycle.woken.end() && bySerial(*next, c); ++next) {
            (*next)->_updateIndex = static_cast<std::int32_t>(out.size());
            out.push_back(*next);
        }
        c->_updateIndex = static_cast<std::int32_t>(out.size());
        out.push_back(c);
    }
    for (; next != g_lifecycle.woken.end(); ++next) {
        (*next)->_updateIndex = static_cast<std::int32_t>(out.size());
        out.push_back(*next);
    }
    g_lifecycle.update.items.swap(out);
    g_lifecycle.update.dirty = false;
    g_lifecycle.woken.clear();
}

bool Lifecycle::InCallback() {
    return g_lifecycle.callbackDepth > 0;
}

void Lifecycle::RunStart() {
    CallbackScope scope;
    // Starts may wake more components; those start in this same pass.
    for (std::size_t i = 0; i < g_lifecycle.pendingStart.size(); ++i) {
        Component* c = g_lifecycle.pendingStart[i];
        if (!c) continue;
        // Only queued components stay listed, so a destroyed one is blanked in O(1) (Unlink).
        g_lifecycle.pendingStart[i] = nullptr;
        c->_startQueued = false;
        if (c->_started || !c->_live) continue;
        c->_started = true;
        Rejoin(*c);
        c->Start();
    }
    g_lifecycle.pendingStart.clear();
}

// One frame phase over its list as it stood when the phase began: components that join during it
// wait for the next frame, and the slots of those that leave (null, or no longer live) are skipped.
template <void (Component::*Phase)()>
void Lifecycle::RunPhase(const std::vector<Component*>& items) {
    const std::size_t count = items.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = items[i];
        if (!c || !c->_live || !c->_started) continue;
        (c->*Phase)();
    }
}

// The Update list holds only components to call (Rejoin), and one that stops being so during the
// pass is blanked, so the pass reads nothing of a component but what its call reads. Nothing joins
// the list during the pass (joiners wait in the woken list), so it is walked by pointer, and the
// walk starts on a cache line of its own so that its few instructions sit in one fetch window
// whatever the rest of the program's layout.
[[gnu::aligned(64)]] void Lifecycle::RunUpdatePass(Component* const* item, Component* const* end) {
    for (; item != end; ++item) {
        if (Component* c = *item) c->Update();
    }
}

void Lifecycle::RunUpdate() {
    CallbackScope scope;
    if (!g_lifecycle.woken.empty()) RejoinWoken();
    const std::vector<Component*>& items = g_lifecycle.update.items;
    RunUpdatePass(items.data(), items.data() + items.size());
}

void Lifecycle::RunLateUpdate() {
    CallbackScope scope;
    RunPhase<&Component::LateUpdate>(g_lifecycle.lateUpdate.items);
}

void Lifecycle::RunFixedUpdate() {
    CallbackScope scope;
    RunPhase<&Component::FixedUpdate>(g_lifecycle.fixedUpdate.items);
}

void Lifecycle::RunApplicationQuit() {
    CallbackScope scope;
    SceneManager::ForEachLoadedScene([](Scene& scene) {
        for (std::size_t i = 0; i < scene.objectCount(); ++i) {
            GameObject* go = scene.objectAt(i);
            for (std::size_t k = 0; k < go->components().size(); ++k) {
                Component* c = go->components()[k].get();
                if (c->_live) c->OnApplicationQuit();
            }
        }
    });
}

void Lifecycle::QueueDestroy(Object& object, float delaySeconds) {
    if (delaySeconds > 0.0f) {
        g_lifecycle.delayed.push_back(DelayedDestroy{Ref<Object>(&object), delaySeconds});
        return;
    }
    if (object._destroyQueued) return;
    object._destroyQueued = true;
    g_lifecycle.destroyQueue.push_back(Ref<Object>(&object));
}

void Lifecycle::EndOfFrame() {
    if (!g_lifecycle.delayed.empty()) {
        const float dt = Time::deltaTime();
        for (std::size_t i = 0; i < g_lifecycle.delayed.size();) {
            DelayedDestroy& d = g_lifecycle.delayed[i];
            d.remaining -= dt;
            if (d.remaining <= 0.0f || !d.target) {
                if (Object* target = d.target.Get()) QueueDestroy(*target, 0.0f);
                g_lifecycle.delayed.erase(g_lifecycle.delayed.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }
    // OnDestroy may destroy more; keep going until nothing is queued.
    while (!g_lifecycle.destroyQueue.empty()) {
        g_lifecycle.destroyBatch.swap(g_lifecycle.destroyQueue);
        for (const Ref<Object>& ref : g_lifecycle.destroyBatch) {
            if (Object* target = ref.Get()) DestroyNow(*target);
        }
        g_lifecycle.destroyBatch.clear();
    }
    Compact(g_lifecycle.update, [](Component& c) -> std::int32_t& { return c._updateIndex; });
    Compact(g_lifecycle.lateUpdate, [](Component& c) -> std::int32_t& { return c._lateUpdateIndex; });
    Compact(g_lifecycle.fixedUpdate, [](Component& c) -> std::int32_t& { return c._fixedUpdateIndex; });
}

void Lifecycle::Unlink(Component& c) {
    LeaveUpdate(c);
    Blank(g_lifecycle.lateUpdate, c._lateUpdateIndex);
    Blank(g_lifecycle.fixedUpdate, c._fixedUpdateIndex);
    if (c._startQueued) {
        const auto index = static_cast<std::size_t>(c._startIndex);
        if (index < g_lifecycle.pendingStart.size() && g_lifecycle.pendingStart[index] == &c)
            g_lifecycle.pendingStart[index] = nullptr;
        c._startQueued = false;
    }
}

void Lifecycle::DestroyComponent(Component& c) {
    GameObject& owner = c.gameObject();
    if (&c == &owner.transform()) {
        Debug::LogError("Cannot destroy the Transform of \"" + owner.name() +
                        "\"; destroy the object instead");
        return;
    }
    Disable(c);
    if (c._awoken && !c._destroyed) {
        c._destroyed = true;
        CallbackScope scope;
        c.OnDestroy();
    }
    Unlink(c);
    auto& list = owner._components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

// OnDisable and OnDestroy may add children to the objects going away (SetParent, Instantiate under
// them) or move some out. Whatever was ever part of the hierarchy goes with it, newcomers included:
// after each round of callbacks the tree is searched again and the new members get theirs, until a
// round adds nobody. Members moved out are cut from their new parent before they are freed, so no
// object is left pointing at a freed one either way.
void Lifecycle::DestroyGameObject(GameObject& object) {
    std::vector<GameObject*> hierarchy;
    std::unordered_set<const GameObject*> members;
    auto gather = [&](const GameObject& root) {
        root.Walk(true, [&](const GameObject& go) {
            if (members.insert(&go).second) hierarchy.push_back(const_cast<GameObject*>(&go));
        });
    };
    gather(object);
    std::size_t done = 0;
    for (int round = 0; done < hierarchy.size(); ++round) {
        if (round == kMaxDestroyRounds) {
            Debug::LogError("Destroy \"" + object.name() + "\": its callbacks kept adding children after " +
                            std::to_string(kMaxDestroyRounds) +
                            " rounds; the last ones are freed without OnDisable and OnDestroy");
            for (std::size_t k = done; k < hierarchy.size(); ++k) {
                for (const auto& c : hierarchy[k]->_components) {
                    c->_live = false;
                    CoroutineScheduler::StopAll(*c);
                }
            }
            break;
        }
        const std::size_t end = hierarchy.size();
        for (std::size_t k = done; k < end; ++k)
            hierarchy[k]->_destroyQueued = true;
        // Index loops: OnDisable and OnDestroy may add components (destroys they ask for wait).
        for (std::size_t k = done; k < end; ++k) {
            GameObject* go = hierarchy[k];
            for (std::size_t i = 0; i < go->_components.size(); ++i)
                Disable(*go->_components[i]);
        }
        for (std::size_t k = done; k < end; ++k) {
            GameObject* go = hierarchy[k];
            for (std::size_t i = 0; i < go->_components.size(); ++i) {
                Component* c = go->_components[i].get();
                if (c->_awoken && !c->_destroyed) {
                    c->_destroyed = true;
                    CallbackScope scope;
                    c->OnDestroy();
                }
            }
        }
        done = end;
        for (std::size_t k = 0; k < done; ++k) {
            const Transform& t = hierarchy[k]->transform();
            for (const Transform* child : t._children)
                if (!members.count(&child->gameObject())) gather(child->gameObject());
        }
    }
    for (GameObject* go : hierarchy) {
        for (const auto& c : go->_components)
            Unlink(*c);
    }
    // Cut loose from parents that stay, without the activation a re-parenting would bring: an
    // object that has had its OnDestroy is never woken again.
    for (GameObject* go : hierarchy) {
        Transform* parent = go->transform()._parent;
        if (parent && !members.count(&parent->gameObject())) {
            auto& siblings = parent->_children;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), &go->transform()), siblings.end());
        }
    }
    for (GameObject* go : hierarchy) {
        go->transform()._children.clear();
        go->transform()._parent = nullptr;
    }
    for (auto it = hierarchy.rbegin(); it != hierarchy.rend(); ++it) {
        if (Scene* scene = (*it)->scene()) scene->Release(**it).reset();
    }
}

void Lifecycle::DestroyNow(Object& object) {
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        DestroyGameObject(*go);
    } else if (auto* c = dynamic_cast<Component*>(&object)) {
        DestroyComponent(*c);
    } else if (SceneSource* assets = SceneManager::source(); !assets || !assets->ReleaseAsset(object)) {
        Debug::LogWarning("Destroy: \"" + object.name() +
                          "\" is an asset loaded from a file and stays loaded");
        object._destroyQueued = false;
    }
}

void Lifecycle::Reset() {
    CoroutineScheduler::Reset();
    g_lifecycle = LifecycleState{};
}

namespace {
std::size_t LiveEntries(const FrameList& list) {
    std::size_t n = 0;
    for (Component* c : list.items)
        n += c != nullptr;
    return n;
}
} // namespace

std::size_t Lifecycle::UpdateListSize() {
    return LiveEntries(g_lifecycle.update);
}
std::size_t Lifecycle::LateUpdateListSize() {
    return LiveEntries(g_lifecycle.lateUpdate);
}
std::size_t Lifecycle::FixedUpdateListSize() {
    return LiveEntries(g_lifecycle.fixedUpdate);
}

} // namespace Engine
