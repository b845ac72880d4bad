#pragma once

#include "engine/core/Event.h"
#include "lib/pools/IdentitySet.h"

#include <concepts>
#include <ranges>
#include <span>

namespace Brindle::Pools {

/// What every pool offers: it lends items with Get, takes them back with Return and lends the
/// earliest handed-back item before it makes a new one. Items are T*; the pool never destroys one.
///
/// Misuse (returning nullptr, an item already returned, or one the pool never lent) is tolerated:
/// nothing throws and the pool stays consistent; pools made with warnings on log what happened.
template <typename T>
class IObjectPool {
public:
    virtual ~IObjectPool() = default;

    ///@{
    /// Raised with the item after Get has lent it / after a Return has taken it back.
    virtual Engine::Event<T*>& OnPooled() = 0;
    virtual Engine::Event<T*>& OnReturned() = 0;
    ///@}

    ///@{
    /// Live views: the items lent and not yet handed back, and the items waiting to be lent again.
    virtual const IdentitySet<T>& Pooled() const = 0;
    virtual const IdentitySet<T>& Returned() const = 0;
    ///@}

    /// Lends the earliest returned item, or a new one when none waits; raises OnPooled with it.
    virtual T* Get() = 0;
    /// Takes `item` back (it waits to be lent again) and raises OnReturned; misuse is tolerated as
    /// above.
    virtual void Return(T* item) = 0;
    /// Each item in order, as if returned one by one. The sequence may be Pooled() itself.
    virtual void Return(std::span<T* const> items) = 0;
    /// Hands back every lent item, in no particular order; Pooled() ends empty.
    virtual void ReturnAllPooled() = 0;

    /// Any other sequence of items (a std::list, a view, a vector of a derived type), item by item.
    template <std::ranges::input_range R>
    requires(!std::is_convertible_v<R&&, std::span<T* const>> &&
             std::convertible_to<std::ranges::range_reference_t<R>, T*>) void Return(R&& items) {
        for (T* item : items)
            Return(item);
    }

protected:
    IObjectPool() = default;
    IObjectPool(const IObjectPool&) = default;
    IObjectPool& operator=(const IObjectPool&) = default;
};

} // namespace Brindle::Pools
