#include "engine/scene/SlabAllocator.h"

#include <algorithm>
#include <new>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define WORDRACE_HUGE_PAGES 1
#endif

namespace Engine {

namespace {
// Blocks grow from a few slots, doubling: a type with a handful of components wastes little, one
// with many gets long runs of neighbouring slots.
constexpr std::size_t kFirstBlockBytes = 4 * 1024;
#ifdef WORDRACE_HUGE_PAGES
// Past the first few (124 KB of slots) every block is one huge page, aligned to it and asked to be
// backed by one: a frame over a million components walks a hundred megabytes of slots, and in
// small pages that is a translation miss every few dozen components.
constexpr std::size_t kSmallBlocks = 5;
constexpr std::size_t kLargestBlockBytes = 2 * 1024 * 1024;
constexpr std::size_t kHugePageBytes = kLargestBlockBytes;
// 16 MB of large blocks in small pages first.
constexpr std::size_t kBlocksBeforeHugePages = 8;
#else
// Without huge pages (the browser) a 2 MB alignment would only waste the heap.
constexpr std::size_t kSmallBlocks = 9;
constexpr std::size_t kLargestBlockBytes = 1024 * 1024;
constexpr std::size_t kHugePageBytes = 0;
#endif

std::size_t AlignmentFor(std::size_t bytes) {
    return kHugePageBytes != 0 && bytes >= kHugePageBytes ? kHugePageBytes : SlabAllocator::kBlockAlignment;
}
} // namespace

// A slot must be able to hold a FreeSlot link. Sizes round up: with an alignment of 16, 40 bytes
// become 48.
SlabAllocator::SlabAllocator(std::size_t slotBytes)
    : _slotBytes((std::max(slotBytes, sizeof(FreeSlot)) + kAlignment - 1) / kAlignment * kAlignment) {}

void SlabAllocator::BlockDelete::operator()(std::byte* bytes) const {
    ::operator delete (bytes, std::align_val_t{alignment});
}

void* SlabAllocator::Allocate() {
    if (_free) {
        FreeSlot* slot = _free;
        _free = slot->next;
        ++_live;
        return slot;
    }
    if (_next == _end && _current + 1 < _blocks.size()) {
        // Blocks kept from before a start-over.
        ++_current;
        _next = _blocks[_current].bytes.get();
        _end = _next + _blocks[_current].size;
    } else if (_next == _end) {
        // Each block twice the one before, up to the largest; slots are carved from whole ones.
        const std::size_t asked =
            _blocks.size() < kSmallBlocks ? kFirstBlockBytes << _blocks.size() : kLargestBlockBytes;
        const std::size_t allocated = std::max(asked, _slotBytes);
        const std::size_t bytes = allocated / _slotBytes * _slotBytes;
        _blocks.reserve(_blocks.size() + 1);
        const std::size_t alignment = AlignmentFor(allocated);
        Block block{std::unique_ptr<std::byte, BlockDelete>(
                        static_cast<std::byte*>(::operator new (allocated, std::align_val_t{alignment})),
                        BlockDelete{alignment}),
                    bytes};
#ifdef WORDRACE_HUGE_PAGES
        // Only advice: without huge pages the block works the same. Asked only of a slab already
        // past any game scene's size: the kernel may compact memory to find a huge page, inside
        // the page fault of the first write, and a race that grows a slab mid-frame then stalls
        // for milliseconds (the race bench's mean rose by half in one run of three).
        if (alignment == kHugePageBytes && _blocks.size() >= kSmallBlocks + kBlocksBeforeHugePages)
            madvise(block.bytes.get(), allocated, MADV_HUGEPAGE);
#endif
        _next = block.bytes.get();
        _end = _next + bytes;
        _blocks.push_back(std::move(block));
        _current = _blocks.size() - 1;
    }
    void* slot = _next;
    _next += _slotBytes;
    ++_live;
    return slot;
}

// Runs no destructor; the link overwrites the slot's first bytes.
void SlabAllocator::Free(void* slot) {
    if (!slot) return;
    auto* freed = ::new (slot) FreeSlot{_free};
    _free = freed;
    if (--_live > 0) return;
    // The list must be dropped here, or its slots would be handed out a second time by the fresh
    // carving.
    _free = nullptr;
    _current = 0;
    _next = _blocks.front().bytes.get();
    _end = _next + _blocks.front().size;
}

} // namespace Engine
