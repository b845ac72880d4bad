#pragma once

#include "engine/scene/Ref.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace Brindle::Pools {

/// A set of T* compared by address, the one the pools keep their items in. Items sit in one
/// contiguous array (begin()/end()/data() walk it, in no promised order), indexed by an
/// open-addressing table, so Add, Remove and Contains cost O(1) and allocate only when the set
/// grows past its largest size so far; removing never frees.
///
/// For engine objects (T derived from Engine::Object) each entry also keeps a weak reference, so
/// the set can tell a live item from one destroyed since it was added, even if a new object now
/// lives at the same address: Contains answers only for live entries, and Add over a destroyed
/// entry re-uses its place for the new object.
template <typename T>
class IdentitySet {
public:
    static constexpr bool TracksDestruction = std::is_base_of_v<Engine::Object, T>;

    ///@{
    /// Read-only view.
    std::size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    T* const* data() const { return _items.data(); }
    T* const* begin() const { return _items.data(); }
    T* const* end() const { return _items.data() + _items.size(); }
    bool Contains(const T* item) const {
        const std::int32_t index = IndexOf(item);
        return index >= 0 && IsAlive(static_cast<std::size_t>(index));
    }
    ///@}

    /// Adds `item`; false when it is already in the set (and alive).
    bool Add(T* item) {
        const std::int32_t found = IndexOf(item);
        if (found >= 0) {
            if (IsAlive(static_cast<std::size_t>(found))) return false;
            if constexpr (TracksDestruction) _refs[static_cast<std::size_t>(found)] = Engine::Ref<T>(item);
            return true;
        }
        if ((_items.size() + 1) * 2 > _slots.size()) Rehash(_slots.empty() ? 16 : _slots.size() * 2);
        const auto index = static_cast<std::int32_t>(_items.size());
        _items.push_back(item);
        if constexpr (TracksDestruction) _refs.emplace_back(item);
        std::size_t slot = Home(item);
        while (_slots[slot] >= 0)
            slot = (slot + 1) & Mask();
        _slots[slot] = index;
        return true;
    }

    /// Removes the entry for `item`, live or destroyed; true when it was there and alive.
    bool Remove(const T* item) {
        const std::size_t slot = SlotOf(item);
        if (slot == kNone) return false;
        const bool alive = IsAlive(static_cast<std::size_t>(_slots[slot]));
        EraseAt(slot);
        return alive;
    }

    /// Removes the entry for `item` only while it still names the object `ref` named: a new object
    /// at a destroyed one's address keeps its place.
    bool RemoveIfSame(const T* item, const Engine::Ref<T>& ref) requires TracksDestruction {
        const std::size_t slot = SlotOf(item);
        if (slot == kNone || !(_refs[static_cast<std::size_t>(_slots[slot])] == ref)) return false;
        EraseAt(slot);
        return true;
    }

    /// Drops every entry whose object was destroyed; O(size). A no-op for other types.
    void RemoveDestroyed() {
        if constexpr (TracksDestruction) {
            for (std::size_t i = _items.size(); i-- > 0;) {
                if (!_refs[i]) EraseAt(SlotOf(_items[i]));
            }
        }
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    std::size_t Mask() const { return _slots.size() - 1; }

    static std::size_t Hash(const T* item) {
        // fmix64 of the address: pointers share their low bits, a plain mask would cluster them.
        auto x = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(item));
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        return static_cast<std::size_t>(x);
    }
    std::size_t Home(const T* item) const { return Hash(item) & Mask(); }

    bool IsAlive(std::size_t index) const {
        if constexpr (TracksDestruction) {
            return static_cast<bool>(_refs[index]);
        } else {
            (void)index;
            return true;
        }
    }

    std::size_t SlotOf(const T* item) const {
        if (_slots.empty()) return kNone;
        for (std::size_t slot = Home(item);; slot = (slot + 1) & Mask()) {
            const std::int32_t index = _slots[slot];
            if (index < 0) return kNone;
            if (_items[static_cast<std::size_t>(index)] == item) return slot;
        }
    }

    std::int32_t IndexOf(const T* item) const {
        const std::size_t slot = SlotOf(item);
        return slot == kNone ? -1 : _slots[slot];
    }

    /// Frees the table slot by backward shifting (no tombstones, so probes stay short), then
    /// fills the array hole with the last item.
    void EraseAt(std::size_t slot) {
        const auto index = static_cast<std::size_t>(_slots[slot]);
        std::size_t hole = slot;
        for (std::size_t next = (slot + 1) & Mask(); _slots[next] >= 0; next = (next + 1) & Mask()) {
            const std::size_t home = Home(_items[static_cast<std::size_t>(_slots[next])]);
            // The entry may move back into the hole when the hole lies between its home and it.
            if (((next - home) & Mask()) >= ((next - hole) & Mask())) {
                _slots[hole] = _slots[next];
                hole = next;
            }
        }
        _slots[hole] = -1;

        const std::size_t last = _items.size() - 1;
        if (index != last) {
            _items[index] = _items[last];
            if constexpr (TracksDestruction) _refs[index] = _refs[last];
            std::size_t moved = Home(_items[index]);
            while (_slots[moved] != static_cast<std::int32_t>(last))
                moved = (moved + 1) & Mask();
            _slots[moved] = static_cast<std::int32_t>(index);
        }
        _items.pop_back();
        if constexpr (TracksDestruction) _refs.pop_back();
    }

    void Rehash(std::size_t capacity) {
        _slots.assign(capacity, -1);
        for (std::size_t i = 0; i < _items.size(); ++i) {
            std::size_t slot = Home(_items[i]);
            while (_slots[slot] >= 0)
                slot = (slot + 1) & Mask();
            _slots[slot] = static_cast<std::int32_t>(i);
        }
    }

    struct NoRefs {};
    using Refs = std::conditional_t<TracksDestruction, std::vector<Engine::Ref<T>>, NoRefs>;

    std::vector<T*> _items;
    [[no_unique_address]] Refs _refs;
    std::vector<std::int32_t> _slots; // index into _items, -1 for a free slot; size a power of two
};

} // namespace Brindle::Pools
