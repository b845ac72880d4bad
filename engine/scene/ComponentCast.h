#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>

namespace Engine {

// dynamic_cast<T*>(object), remembered per dynamic type. A cast through the type information
// walks the class tree and compares type names, some 20 to 60 ns; the frame asks the same few
// questions of the same few types thousands of times (is this component a graphic, is this
// transform a rectangle), so the answer for each dynamic type is kept: where its T part lies
// from the `From` part, or that it has none. The answer is the same for every object of that
// type, as long as `From` occurs once in it, as the engine's component bases do.
//
// The cache is per thread: scenes are run by one thread, and a thread of another use never sees
// or disturbs it.
namespace CastCache {

struct Entry {
    const std::type_info* type;
    std::ptrdiff_t offset;
};
constexpr std::ptrdiff_t NONE = std::numeric_limits<std::ptrdiff_t>::min();

// Shared by every cast, so each kind of cast adds only its hit path and its dynamic_cast.
inline const Entry* FindInSecond(Entry* set, const std::type_info* type) {
    if (set[1].type != type) return nullptr;
    const Entry found = set[1];
    set[1] = set[0];
    set[0] = found;
    return set;
}
inline void Remember(Entry* set, const std::type_info* type, std::ptrdiff_t offset) {
    set[1] = set[0];
    set[0] = Entry{type, offset};
}

} // namespace CastCache

template <typename T, typename From>
T* ComponentCast(From* object) {
    static_assert(std::is_polymorphic_v<std::remove_cv_t<From>>, "ComponentCast needs a polymorphic type");
    if (!object) return nullptr;
    // Sixteen sets of two, the type last found in a set first. The walks of a frame meet a dozen
    // types or more at one call site (every component of an object and of its parents), and with
    // one entry a set shared by two of them would cast for real each time they alternate; the
    // next type to miss evicts the older of the two. The address is mixed by a multiply rather
    // than cut by a shift: type information records lie a few words apart (12 bytes in the
    // browser build), so a shift alone sends neighbours to one set.
    thread_local CastCache::Entry cache[16][2] = {};
    const std::type_info* type = &typeid(*object);
    const auto mixed = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(type) >> 2) * 2654435769u;
    CastCache::Entry* set = cache[mixed >> 28];
    const CastCache::Entry* entry = set;
    if (entry->type != type && !(entry = CastCache::FindInSecond(set, type))) {
        T* cast = dynamic_cast<T*>(object);
        CastCache::Remember(set, type,
                            cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(object)
                                 : CastCache::NONE);
        return cast;
    }
    if (entry->offset == CastCache::NONE) return nullptr;
    using Byte = std::conditional_t<std::is_const_v<From>, const char, char>;
    return reinterpret_cast<T*>(reinterpret_cast<Byte*>(object) + entry->offset);
}

} // namespace Engine
