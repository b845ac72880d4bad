#pragma once

#include "engine/core/Inline.h"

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

    ENGINE_INLINE static Object* Find(Handle handle) {
        if (handle.slot >= s_view.size) return nullptr;
        const Entry& e = s_view.entries[handle.slot];
        return e.generation == handle.generation ? e.object : nullptr;
    }

    // Live objects, for leak checks in tests and soak runs.
    static std::size_t LiveCount();

private:
    struct Entry {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    // Never freed: objects held by other statics (the asset database's cache, class-wide values)
    // may go away during exit after the statics of any one file would have.
    static std::vector<Entry>& Entries();
    // Where the entries lie, refreshed whenever the table grows. Find (called for every bound
    // event handler on every raise and every Ref read) reads it with plain loads: through the
    // vector, a build compiled for size keeps a call for each of its size(), operator[] and the
    // guard of its function-local static. Constant-initialised, so it is valid before any
    // object exists and is never destroyed.
    struct View {
        Entry* entries;
        std::uint32_t size;
    };
    static inline View s_view{};
};

} // namespace Engine
