#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace Engine {

// Fixed-size slots carved out of large blocks. Slots made one after another sit next to each
// other, so a walk over things created together reads memory in order instead of chasing
// pointers across the heap. Freed slots are reused first; once every slot is free again (a scene
// torn down) the blocks are handed out from the first one in order, so that the next batch is
// laid out in sequence rather than in the order the last one was freed. Blocks are kept until
// the allocator goes away.
class SlabAllocator {
public:
    static constexpr std::size_t kAlignment = 16;
    // Blocks start on a cache line, so a slot of 64 or 128 bytes spans no more lines than it must.
    static constexpr std::size_t kBlockAlignment = 64;

    // `slotBytes` is rounded up to kAlignment.
    explicit SlabAllocator(std::size_t slotBytes);
    SlabAllocator(const SlabAllocator&) = delete;
    SlabAllocator& operator=(const SlabAllocator&) = delete;

    std::size_t slotBytes() const { return _slotBytes; }

    void* Allocate();
    // Takes back a slot from Allocate of this allocator.
    void Free(void* slot);

    // Slots handed out and not freed.
    std::size_t liveCount() const { return _live; }
    std::size_t blockCount() const { return _blocks.size(); }

private:
    struct FreeSlot {
        FreeSlot* next;
    };
    struct BlockDelete {
        std::size_t alignment = kBlockAlignment;
        void operator()(std::byte* bytes) const;
    };
    struct Block {
        std::unique_ptr<std::byte, BlockDelete> bytes;
        std::size_t size;
    };

    std::size_t _slotBytes;
    std::vector<Block> _blocks;
    std::size_t _current = 0;   // the block being carved
    std::byte* _next = nullptr; // its unused tail
    std::byte* _end = nullptr;
    FreeSlot* _free = nullptr;
    std::size_t _live = 0;
};

} // namespace Engine
