#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

class Object;

// Slot table behind Ref<T>: every live Object holds one slot; a slot's generation moves on when
// its object goes away, so an old {slot, generation} pair answers "gone" in O(1).
class ObjectTable {
public:
    struct Handle {
        std::uint32_t slot = 0;
        std::uint32_t generation = 0; // 0 never names a live object
    };

    static Handle Add(Object* object);
    static void Remove(Handle handle);

    static Object* Find(Handle handle) {
        const auto& entries = Entries();
        if (handle.slot >= entries.size()) return nullptr;
        const Entry& e = entries[handle.slot];
        return e.generation == handle.generation ? e.object : nullptr;
    }

    // Live objects, for leak checks in tests and soak runs.
    static std::size_t LiveCount();

private:
    struct Entry {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    // Inline so that Find (called for every bound event handler on every raise) stays a few loads.
    // Never freed: objects held by other statics (the asset database's cache, class-wide values)
    // may go away during exit after the statics of any one file would have.
    static std::vector<Entry>& Entries() {
        static auto* entries = new std::vector<Entry>();
        return *entries;
    }
};

} // namespace Engine
