#pragma once

#include <cstddef>

namespace Engine {

// Where components live. Each size of component gets slots of its own in large blocks, so that
// components made one after another (a scene's, a prefab's copies) lie next to each other in
// memory, away from their objects and strings, and the frame's walk over them streams through
// memory in wake order. Larger components come from the global heap.
// Component's operator new and delete come here; nothing else needs to call it.
class ComponentStorage {
public:
    // Components up to this size get slots; the rest come from the global heap.
    static constexpr std::size_t kLargestSlot = 1024;

    static void* Allocate(std::size_t bytes);
    // `bytes` is the size given to Allocate (the sized delete of the most derived type).
    static void Free(void* memory, std::size_t bytes);

    // Whether components go to slots in this build: the address sanitizer gets the global heap,
    // whose checks of freed memory slots would hide.
    static bool pooled();
};

} // namespace Engine
