/*
 * Serves component memory from one slab allocator per size class, made on first use, or from the
 * global heap for zero sizes, sizes above the limit and address sanitizer builds. Allocate and
 * Free each make that choice from the byte count alone, so a block must be freed with the size it
 * was requested with.
 */
#include "engine/scene/ComponentStorage.h"

#include "engine/scene/SlabAllocator.h"

#include <array>
#include <memory>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WORDRACE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define WORDRACE_ASAN 1
#endif

namespace Engine {

namespace {

#ifdef WORDRACE_ASAN
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kClasses = ComponentStorage::kLargestSlot / SlabAllocator::kAlignment;

// Never freed: components held by statics may go away during exit after any file's statics have.
std::array<SlabAllocator*, kClasses>& Slabs() {
    static auto* slabs = new std::array<SlabAllocator*, kClasses>{};
    return *slabs;
}

std::size_t ClassOf(std::size_t bytes) {
    // Rounds up and counts from zero: 1 to kAlignment bytes give class 0, kAlignment + 1 gives
    // class 1. Zero bytes would wrap around, so callers divert them first.
    return (bytes + SlabAllocator::kAlignment - 1) / SlabAllocator::kAlignment - 1;
}

} // namespace

bool ComponentStorage::pooled() {
    return kPooled;
}

void* ComponentStorage::Allocate(std::size_t bytes) {
    if (!kPooled || bytes == 0 || bytes > kLargestSlot) return ::operator new(bytes);
    SlabAllocator*& slab = Slabs()[ClassOf(bytes)];
    if (!slab) slab = new SlabAllocator((ClassOf(bytes) + 1) * SlabAllocator::kAlignment);
    return slab->Allocate();
}

void ComponentStorage::Free(void* memory, std::size_t bytes) {
    if (!memory) return;
    if (!kPooled || bytes == 0 || bytes > kLargestSlot) {
        ::operator delete(memory);
        return;
    }
    Slabs()[ClassOf(bytes)]->Free(memory);
}

} // namespace Engine
