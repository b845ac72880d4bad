#include "engine/core/ObjectTable.h"

#include <cassert>

namespace Engine {

namespace {
// The table outlives every other static: objects held by other statics (the asset database's
// cache, class-wide values) may go away during exit after this file's statics would have.
std::vector<std::uint32_t>& FreeSlots() {
    static auto* free = new std::vector<std::uint32_t>();
    return *free;
}
std::size_t g_live = 0;
} // namespace

std::vector<ObjectTable::Entry>& ObjectTable::Entries() {
    static auto* entries = new std::vector<Entry>();
    return *entries;
}

ObjectTable::Handle ObjectTable::Add(Object* object) {
    auto& entries = Entries();
    auto& free = FreeSlots();
    std::uint32_t slot;
    if (!free.empty()) {
        slot = free.back();
        free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(entries.size());
        entries.push_back(Entry{});
        s_view = View{entries.data(), static_cast<std::uint32_t>(entries.size())};
    }
    entries[slot].object = object;
    ++g_live;
    return Handle{slot, entries[slot].generation};
}

void ObjectTable::Remove(Handle handle) {
    auto& entries = Entries();
    assert(handle.slot < entries.size() && entries[handle.slot].generation == handle.generation);
    Entry& e = entries[handle.slot];
    e.object = nullptr;
    // Skip 0 on wrap-around: a default Ref must never match a live object.
    if (++e.generation == 0) e.generation = 1;
    FreeSlots().push_back(handle.slot);
    --g_live;
}

std::size_t ObjectTable::LiveCount() {
    return g_live;
}

} // namespace Engine
