#pragma once

#include "engine/scene/Object.h"

#include <type_traits>

namespace Engine {

// A weak reference to an Object: reads as empty once its target is destroyed. Copyable, 8 bytes,
// O(1) to read. Settings that name other objects or assets are Refs.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) _handle = static_cast<const Object*>(target)->handle();
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return static_cast<T*>(ObjectTable::Find(_handle)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    void Reset() { _handle = {}; }

    // Two refs are equal when they name the same slot generation (both empty counts as equal).
    friend bool operator==(const Ref& a, const Ref& b) {
        return (a.Get() == nullptr && b.Get() == nullptr) ||
               (a._handle.slot == b._handle.slot && a._handle.generation == b._handle.generation);
    }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    ObjectTable::Handle _handle;
};

} // namespace Engine

// Last, so that the codec sees the whole template it specialises.
#include "engine/scene/RefCodec.h"
