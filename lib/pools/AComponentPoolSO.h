#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/scene/Ref.h"
#include "lib/pools/ComponentPool.h"
#include "lib/pools/IObjectPool.h"

#include <memory>
#include <span>

namespace Engine {
template <typename T>
struct Fields;
}

namespace Brindle::Pools {

/// A component pool as a data asset: the settings live in an asset file and every member forwards
/// to a ComponentPool<T> made on first use (subscribing to an event counts) from the settings as
/// they are then; later edits do not reach it. The pool lives as long as the asset, that is across
/// scene loads: copies that went with their scene are dropped, never lent (see ObjectPool).
///
/// Derive one asset type per item type and reflect it:
///
///    class StairPoolSO final : public AComponentPoolSO<AStair> {
///    public:
///        static void Reflect(Engine::Fields<StairPoolSO>& fields);   // in the .cpp:
///    };                                        //   fields.Name("StairPoolSO");
///                                              //   fields.Inherit<AComponentPoolSO<AStair>>();
///
///    {"type": "StairPoolSO", "_prefab": {"asset": "prefabs/stair.json", "component": "FloatingStair"}}
template <typename T>
class AComponentPoolSO : public Engine::DataAsset, public IObjectPool<T> {
public:
    /// Settings: _prefab, _disableReturnedObjects, _enablePooledObjects, _displayWarnings.
    /// Needs engine/reflect/FieldCodec.h where it is instantiated (the derived type's .cpp).
    static void Reflect(Engine::Fields<AComponentPoolSO>& fields) {
        fields.Field("_prefab", &AComponentPoolSO::_prefab).Template();
        fields.Field("_disableReturnedObjects", &AComponentPoolSO::_disableReturnedObjects);
        fields.Field("_enablePooledObjects", &AComponentPoolSO::_enablePooledObjects);
        fields.Field("_displayWarnings", &AComponentPoolSO::_displayWarnings);
    }

    Engine::Event<T*>& OnPooled() override { return _poolProxy().OnPooled(); }
    Engine::Event<T*>& OnReturned() override { return _poolProxy().OnReturned(); }
    const IdentitySet<T>& Pooled() const override { return _poolProxy().Pooled(); }
    const IdentitySet<T>& Returned() const override { return _poolProxy().Returned(); }
    T* Get() override { return _poolProxy().Get(); }
    void Return(T* item) override { _poolProxy().Return(item); }
    void Return(std::span<T* const> items) override { _poolProxy().Return(items); }
    void ReturnAllPooled() override { _poolProxy().ReturnAllPooled(); }
    using IObjectPool<T>::Return;

protected:
    AComponentPoolSO() = default;

    Engine::Ref<T> _prefab;

private:
    /// The first call makes the pool; throws std::invalid_argument then if _prefab is not set.
    ComponentPool<T>& _poolProxy() const {
        if (!_pool)
            _pool = std::make_unique<ComponentPool<T>>(
                _prefab, ComponentPoolOptions{.disableReturnedObjects = _disableReturnedObjects,
                                              .enablePooledObjects = _enablePooledObjects,
                                              .displayWarnings = _displayWarnings});
        return *_pool;
    }

    bool _disableReturnedObjects = true;
    bool _enablePooledObjects = true;
    bool _displayWarnings = false;
    mutable std::unique_ptr<ComponentPool<T>> _pool;
};

} // namespace Brindle::Pools
