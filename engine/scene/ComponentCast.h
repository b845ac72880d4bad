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
template <typename T, typename From>
T* ComponentCast(From* object) {
    static_assert(std::is_polymorphic_v<std::remove_cv_t<From>>, "ComponentCast needs a polymorphic type");
    if (!object) return nullptr;
    constexpr std::ptrdiff_t NONE = std::numeric_limits<std::ptrdiff_t>::min();
    struct Entry {
        const std::type_info* type;
        std::ptrdiff_t offset;
    };
    // Direct-mapped by the type information's address: a collision only costs one real cast.
    thread_local Entry cache[16] = {};
    const std::type_info* type = &typeid(*object);
    Entry& entry = cache[(reinterpret_cast<std::uintptr_t>(type) >> 4) % 16];
    using Byte = std::conditional_t<std::is_const_v<From>, const char, char>;
    if (entry.type != type) {
        T* cast = dynamic_cast<T*>(object);
        entry.type = type;
        entry.offset =
            cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(object) : NONE;
        return cast;
    }
    if (entry.offset == NONE) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<Byte*>(object) + entry.offset);
}

} // namespace Engine
