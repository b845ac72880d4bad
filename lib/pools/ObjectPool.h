#pragma once

#include "engine/core/Debug.h"
#include "engine/core/Event.h"
#include "lib/pools/IObjectPool.h"
#include "lib/pools/IdentitySet.h"
#include "lib/pools/RingQueue.h"

#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Brindle::Pools {

/// A pool of plain objects made by a creation function. It grows by one item each time Get finds
/// nothing waiting and never shrinks; handed-back items are lent again first in, first out.
///
///    ObjectPool<Bullet> bullets([] { return std::make_unique<Bullet>(); }, false);
///    Bullet* b = bullets.Get();   ...   bullets.Return(b);
///
/// Ownership follows the creation function's result: std::unique_ptr<T> gives the items to the
/// pool, which frees them when it goes (never earlier); T* leaves them with whoever made them
/// (scene objects belong to their scene).
///
/// Once the pool has grown to the most items lent at once, Get and Return allocate nothing and
/// cost O(1) per item; Return of a sequence that is one of the pool's own views (ReturnAllPooled)
/// walks a copy, in a buffer that grows with the pool.
///
/// Items that are engine objects are checked for destruction: an item destroyed while waiting is
/// dropped instead of lent, one destroyed while lent is dropped by ReturnAllPooled without an
/// OnReturned, and the views leave destroyed items out each time they are asked for.
///
/// Handlers may call into the pool. An exception from the creation function or a handler reaches
/// the caller with the sets consistent: an OnPooled handler that throws leaves the item lent, an
/// OnReturned handler that throws leaves it waiting (and ends a sequence's walk there).
template <typename T>
class ObjectPool final : public IObjectPool<T> {
public:
    /// `constructor` makes one item: a std::unique_ptr<T> gives it to the pool, a T* leaves it with
    /// its maker. `displayWarnings` logs the misuse the pool tolerates.
    template <typename F>
    requires std::is_invocable_v<F&> ObjectPool(F constructor, bool displayWarnings)
        : _displayWarnings(displayWarnings) {
        using Made = std::invoke_result_t<F&>;
        if constexpr (std::is_convertible_v<Made, std::unique_ptr<T>>) {
            _constructor = [this, make = std::move(constructor)]() mutable {
                std::unique_ptr<T> item = make();
                T* raw = item.get();
                if (raw) _owned.push_back(std::move(item));
                return raw;
            };
        } else {
            static_assert(std::is_convertible_v<Made, T*>,
                          "the creation function returns T* or std::unique_ptr<T>");
            _constructor = std::move(constructor);
        }
    }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    Engine::Event<T*>& OnPooled() override { return _onPooled; }
    Engine::Event<T*>& OnReturned() override { return _onReturned; }

    const IdentitySet<T>& Pooled() const override {
        _pooled.RemoveDestroyed();
        return _pooled;
    }
    const IdentitySet<T>& Returned() const override {
        _returned.RemoveDestroyed();
        return _returned;
    }

    /// The earliest handed-back item, or a new one; raises OnPooled with it. Throws
    /// std::runtime_error if the creation function returns nullptr.
    T* Get() override { return Lend(TakeWaiting()); }

    /// A new item even while others wait, lent like Get's: a pool filled ahead a few at a time
    /// grows by each batch instead of lending the last batch again. The waiting order is kept.
    T* GetNew() { return Lend(nullptr); }

    void Return(T* item) override { ReturnItem(item); }

    void Return(std::span<T* const> items) override {
        if (!Overlaps(items, _pooled) && !Overlaps(items, _returned)) {
            for (T* item : items)
                ReturnItem(item);
            return;
        }
        // Returning changes the set being walked; walk a copy. The buffer is taken out while in
        // use, so a handler that does the same gets a buffer of its own.
        std::vector<T*> copy = std::move(_scratch);
        copy.assign(items.begin(), items.end());
        struct Restore {
            ObjectPool& pool;
            std::vector<T*>& buffer;
            ~Restore() {
                buffer.clear();
                if (buffer.capacity() > pool._scratch.capacity()) pool._scratch = std::move(buffer);
            }
        } restore{*this, copy};
        for (T* item : copy)
            ReturnItem(item);
    }

    void ReturnAllPooled() override {
        const IdentitySet<T>& pooled = Pooled();
        Return(std::span<T* const>(pooled.data(), pooled.size()));
    }

    using IObjectPool<T>::Return;

private:
    /// Engine objects wait with a weak reference, which tells whether they still exist.
    struct NoRef {
        NoRef() = default;
        explicit NoRef(T*) {}
    };
    using Waiting = std::conditional_t<IdentitySet<T>::TracksDestruction, Engine::Ref<T>, NoRef>;

    /// Lends `item`, or a new one when it is null.
    T* Lend(T* item) {
        const bool made = !item;
        if (made) {
            item = _constructor();
            if (!item) throw std::runtime_error("The pool's creation function returned null.");
        }
        _pooled.Add(item);
        // Grown with the pool, so that returning a view later allocates nothing.
        if (made && _scratch.capacity() < _pooled.size() + _returned.size())
            _scratch.reserve(2 * (_pooled.size() + _returned.size()));
        _onPooled.Invoke(item);
        return item;
    }

    /// Pops the waiting queue up to the first item that still exists.
    T* TakeWaiting() {
        while (!_poolable.empty()) {
            const Entry entry = _poolable.front();
            _poolable.pop_front();
            if constexpr (IdentitySet<T>::TracksDestruction) {
                if (!entry.waiting) {
                    _returned.RemoveIfSame(entry.item, entry.waiting);
                    continue;
                }
            }
            _returned.Remove(entry.item);
            return entry.item;
        }
        return nullptr;
    }

    void ReturnItem(T* item) {
        if (!item) {
            DisplayWarning("Returning a null object.");
            return;
        }
        if (!_returned.Add(item)) {
            DisplayWarning("Object already returned.");
            return;
        }
        _poolable.push_back(Entry{item, Waiting(item)});
        if (!_pooled.Remove(item)) DisplayWarning("Returned item wasn't generated by this pool.");
        _onReturned.Invoke(item);
    }

    void DisplayWarning(std::string_view message) const {
        if (_displayWarnings) Engine::Debug::LogWarning(message);
    }

    static bool Overlaps(std::span<T* const> items, const IdentitySet<T>& set) {
        if (items.empty() || set.empty()) return false;
        const std::less<T* const*> before;
        return before(items.data(), set.end()) && before(set.begin(), items.data() + items.size());
    }

    struct Entry {
        T* item = nullptr;
        [[no_unique_address]] Waiting waiting{};
    };

    Engine::Event<T*> _onPooled;
    Engine::Event<T*> _onReturned;
    /// Sets drop destroyed entries when viewed, hence mutable.
    mutable IdentitySet<T> _pooled;   // lent and not yet handed back
    mutable IdentitySet<T> _returned; // waiting to be lent again; the same items as _poolable
    RingQueue<Entry> _poolable;       // waiting items, earliest handed back first
    std::function<T*()> _constructor;
    std::vector<std::unique_ptr<T>> _owned;
    std::vector<T*> _scratch;
    bool _displayWarnings;
};

} // namespace Brindle::Pools
