#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "lib/pools/IObjectPool.h"
#include "lib/pools/ObjectPool.h"

#include <span>
#include <stdexcept>

namespace Brindle::Pools {

/// The pool's switches by name, so that a call reads ComponentPool(prefab, {.displayWarnings = true});
/// the defaults are the game's pools.
struct ComponentPoolOptions {
    bool disableReturnedObjects = true;
    bool enablePooledObjects = true;
    bool displayWarnings = false;
};

/// A pool of scene components copied from one template. Each new item is a fresh copy of the
/// template's whole scene object (Engine::Object::Instantiate), made at the root of the active
/// scene at the template's own world position and rotation; the pool never parents, places or
/// names its items (their owners do, after Get). The copies belong to their scene.
///
/// The pool switches an item's scene object on when lending it (enablePooledObjects true; off
/// when false) and off when taking it back (disableReturnedObjects true; on when false), before
/// any handler added to OnPooled / OnReturned runs. The game's pools use (true, true, false).
///
/// Every member forwards to the inner ObjectPool<T>, with its steady-state cost and its handling
/// of destroyed items: a copy destroyed while waiting is never lent again; the pool makes a new one.
template <typename T>
class ComponentPool final : public IObjectPool<T> {
public:
    /// Throws std::invalid_argument when `prefab` is empty. Get throws std::runtime_error once the
    /// template has been destroyed and a new copy is needed.
    ComponentPool(const Engine::Ref<T>& prefab, bool disableReturnedObjects, bool enablePooledObjects,
                  bool displayWarnings)
        : _pool(MakeCopier(prefab), displayWarnings) {
        _pool.OnPooled().Subscribe(
            [enablePooledObjects](T* item) { item->gameObject().SetActive(enablePooledObjects); });
        _pool.OnReturned().Subscribe(
            [disableReturnedObjects](T* item) { item->gameObject().SetActive(!disableReturnedObjects); });
    }

    /// The same with the switches by name; ComponentPoolOptions{} gives the game's pools.
    explicit ComponentPool(const Engine::Ref<T>& prefab, const ComponentPoolOptions& options = {})
        : ComponentPool(prefab, options.disableReturnedObjects, options.enablePooledObjects,
                        options.displayWarnings) {}

    Engine::Event<T*>& OnPooled() override { return _pool.OnPooled(); }
    Engine::Event<T*>& OnReturned() override { return _pool.OnReturned(); }
    const IdentitySet<T>& Pooled() const override { return _pool.Pooled(); }
    const IdentitySet<T>& Returned() const override { return _pool.Returned(); }
    T* Get() override { return _pool.Get(); }
    /// A new copy even while others wait (ObjectPool::GetNew), for a pool filled ahead a few a frame.
    T* GetNew() { return _pool.GetNew(); }
    void Return(T* item) override { _pool.Return(item); }
    void Return(std::span<T* const> items) override { _pool.Return(items); }
    void ReturnAllPooled() override { _pool.ReturnAllPooled(); }
    using IObjectPool<T>::Return;

private:
    static auto MakeCopier(const Engine::Ref<T>& prefab) {
        if (!prefab) throw std::invalid_argument("A component pool needs a template component.");
        return [prefab]() -> T* {
            const T* original = prefab.Get();
            if (!original) throw std::runtime_error("The component pool's template was destroyed.");
            const Engine::Transform& placement = original->transform();
            T* copy = Engine::Object::Instantiate(*original, placement.position(), placement.rotation());
            if (!copy) throw std::runtime_error("Copying the component pool's template gave no component.");
            return copy;
        };
    }

    ObjectPool<T> _pool;
};

} // namespace Brindle::Pools
