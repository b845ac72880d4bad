/*
 * Hands out equal-sized slots, taking freed ones first and otherwise cutting the next from the
 * current block. Freed slots form a linked list inside their own memory. When the last live slot
 * is freed, carving starts over at the first block and the blocks are kept for reuse.
 */
#include "engine/scene/SlabAllocator.h"

#include <algorithm>
#include <new>

namespace Engine {

namespace {
// Blocks grow from a few slots to 1 MB: a type with a handful of components wastes little, one
// with many gets long runs of neighbouring slots.
constexpr std::size_t kFirstBlockBytes = 4 * 1024;
constexpr std::size_t kLargestBlockBytes = 1024 * 1024;
} // namespace

// A slot must be able to hold a FreeSlot link. Sizes round up: with an alignment of 16, 40 bytes
// become 48.
SlabAllocator::SlabAllocator(std::size_t slotBytes)
    : _slotBytes((std::max(slotBytes, sizeof(FreeSlot)) + kAlignment - 1) / kAlignment * kAlignment) {}

void SlabAllocator::BlockDelete::operator()(std::byte* bytes) const {
    ::operator delete (bytes, std::align_val_t{kBlockAlignment});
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
        const std::size_t previous = _blocks.empty() ? 0 : _blocks.back().size;
        std::size_t bytes = std::clamp(previous * 2, kFirstBlockBytes, kLargestBlockBytes);
        // Trims to whole slots so _next lands exactly on _end: 4096 bytes of 48-byte slots become
        // 85 slots, 4080 bytes.
        bytes = std::max(bytes / _slotBytes, std::size_t{1}) * _slotBytes;
        _blocks.reserve(_blocks.size() + 1);
        Block block{std::unique_ptr<std::byte, BlockDelete>(
                        static_cast<std::byte*>(::operator new (bytes, std::align_val_t{kBlockAlignment}))),
                    bytes};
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
